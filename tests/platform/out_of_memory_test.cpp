#include "platform/out_of_memory.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdint>
#include <functional>
#include <new>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/memory.hpp"

namespace oom = platform::out_of_memory;

namespace {

using test_support::kSanitized;

// Caps the address space at what the process holds now and 64 MiB more, then allocates until
// an allocation fails.
void exhaust() {
    const std::uint64_t bound = test_support::address_space_bytes() + (std::uint64_t{64} << 20);
    const rlimit limit{bound, bound};
    ::setrlimit(RLIMIT_AS, &limit);
    std::vector<std::vector<char>> hog;
    for (;;) hog.emplace_back(std::size_t{16} << 20);
}

std::string line_now() {
    char buffer[256];
    return std::string(oom::describe(buffer, sizeof buffer));
}

}  // namespace

TEST(OutOfMemory, TheLineNamesTheActivitiesUpToTheirPhase) {
    EXPECT_EQ(line_now(), "out of memory");
    const oom::Activity startup("during start-up");
    EXPECT_EQ(line_now(), "out of memory during start-up");
    {
        const oom::Activity frames("in the frame loop");
        const oom::Activity load("while loading", "sel.cel");
        const oom::Activity inner("while loading", "/dos_files.ron");
        EXPECT_EQ(line_now(),
                  "out of memory while loading \"/dos_files.ron\", while loading \"sel.cel\", in "
                  "the frame loop");
    }
    {
        const oom::Activity odd("while loading", "a\"b\\c\nd");
        EXPECT_EQ(line_now(), "out of memory while loading \"a\\\"b\\\\c\\nd\", during start-up");
        char small[20];
        EXPECT_EQ(oom::describe(small, sizeof small), "out of memory while ");
    }
    const std::string long_name(300, 'n');
    const oom::Activity named("while loading", long_name);
    char buffer[400];
    EXPECT_EQ(oom::describe(buffer, sizeof buffer),
              "out of memory while loading \"" + std::string(200, 'n') + "\"..., during start-up");
}

TEST(OutOfMemoryDeathTest, AFailedAllocationIsAnOrderlyFatalStop) {
    struct Case {
        const char* name;
        std::function<void()> run;
        const char* line;
        bool exhausts;
    };
    const std::vector<Case> cases = {
        {"a load in the frame loop",
         [] {
             const oom::Activity frames("in the frame loop");
             const oom::Activity load("while loading", "sel.cel");
             exhaust();
         },
         "^out of memory while loading \"sel.cel\", in the frame loop\n$", true},
        {"a worker thread while the main thread is in the frame loop",
         [] {
             const oom::Activity frames("in the frame loop");
             std::thread worker(exhaust);
             worker.join();
         },
         "^out of memory in the frame loop\n$", true},
        {"a std::bad_alloc that nothing catches, on a thread",
         [] {
             const oom::Activity startup("during start-up");
             std::thread worker([] { throw std::bad_alloc(); });
             worker.join();
         },
         "^out of memory during start-up\n$", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without an address-space limit (the sanitizers reserve far more) nothing runs out.
        if (kSanitized && c.exhausts) continue;
        EXPECT_EXIT(
            {
                oom::install();
                c.run();
            },
            testing::ExitedWithCode(101), c.line);
    }
}

// new[] of a count that cannot be throws std::bad_array_new_length, a std::bad_alloc, before
// anything is allocated: the fault is the program's, and the library's terminate handler names
// it, never the out-of-memory line.
TEST(OutOfMemoryDeathTest, AnImpossibleArraySizeIsNotReportedAsOutOfMemory) {
    static volatile int count = -1;  // known only at run time
    // Nothing catches it, as in main or on a thread of its own (a death test's statement
    // would catch it itself).
    static const auto allocate = []() noexcept {
        int* p = new int[count];
        delete[] p;
    };
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"on the main thread", allocate},
        {"on a thread", [] { std::thread(allocate).join(); }},
    };
    for (const auto& [name, run] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EXIT(
            {
                oom::install();
                const oom::Activity startup("during start-up");
                run();
            },
            testing::KilledBySignal(SIGABRT),
            "^terminate called after throwing an instance of 'std::bad_array_new_length'\n");
    }
}
