/*
 * Tests that platform::fatal writes its message to stderr, followed by ": " and the error's debug
 * form when an error is given, then a newline, and exits the process with code 101, even when it
 * is called from a worker thread.
 */
#include "platform/fatal.hpp"

#include <gtest/gtest.h>

#include <thread>

#include "platform/io_error.hpp"

using platform::fatal;

TEST(FatalDeathTest, MessageAloneExitsWith101) {
    EXPECT_EXIT(fatal("error creating store"), testing::ExitedWithCode(101),
                "^error creating store\n$");
}

TEST(FatalDeathTest, MessageWithErrorShowsItsDebugForm) {
    EXPECT_EXIT(fatal("error loading wa1", platform::IoError::unexpected_eof()),
                testing::ExitedWithCode(101),
                "^error loading wa1: Error \\{ kind: UnexpectedEof, message: \"failed to fill "
                "whole buffer\" \\}\n$");
}

TEST(FatalDeathTest, FromAnotherThread) {
    EXPECT_EXIT(
        {
            std::thread t([] { fatal("from a worker"); });
            t.join();
        },
        testing::ExitedWithCode(101), "from a worker");
}
