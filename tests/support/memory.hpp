#pragma once
// Memory in the tests that bound it: which sanitizer a test was built with (the address and
// thread checkers reserve far more address space than a plain build and hold freed memory
// back, so limits on memory and address space mean something only without them), and the
// address space this process holds now.

#include <unistd.h>

#include <cstdint>
#include <fstream>

namespace test_support {

// g++ says which sanitizer it builds with by a macro, clang by __has_feature.
#if defined(__has_feature)
#define TEST_SUPPORT_HAS_FEATURE(feature) __has_feature(feature)
#else
#define TEST_SUPPORT_HAS_FEATURE(feature) 0
#endif

#if defined(__SANITIZE_ADDRESS__) || TEST_SUPPORT_HAS_FEATURE(address_sanitizer)
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif

#if defined(__SANITIZE_THREAD__) || TEST_SUPPORT_HAS_FEATURE(thread_sanitizer)
inline constexpr bool kThreadSanitizer = true;
#else
inline constexpr bool kThreadSanitizer = false;
#endif

inline constexpr bool kSanitized = kAddressSanitizer || kThreadSanitizer;

// The bytes of address space this process holds (/proc/self/statm).
inline std::uint64_t address_space_bytes() {
    std::ifstream statm("/proc/self/statm");
    std::uint64_t pages = 0;
    statm >> pages;
    return pages * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
}

}  // namespace test_support
