#pragma once
// In address-sanitizer builds, a scope whose heap allocations the leak check leaves out.
// SDL 2.26 and Mesa keep some state for the whole process (SDL's D-Bus link, which cannot be
// shut down safely while other libraries may use it; the driver's caches of compiled draw
// state); the calls into them that allocate it run inside such a scope. Nothing else does.
// In every other build it is an empty object.

#if defined(__SANITIZE_ADDRESS__)
#define HM_LEAK_CHECKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HM_LEAK_CHECKS 1
#endif
#endif

#if defined(HM_LEAK_CHECKS)
#include <sanitizer/lsan_interface.h>
#endif

namespace platform::framework {

#if defined(HM_LEAK_CHECKS)
using LeakCheckPause = __lsan::ScopedDisabler;
#else
struct LeakCheckPause {
    LeakCheckPause() {}  // user-provided: a scope object, not an unused variable
};
#endif

}  // namespace platform::framework
