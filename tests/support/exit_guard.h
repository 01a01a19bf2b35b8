// Makes an unexpected exit() inside a test fail it. CTest judges a test by its
// exit status alone, so a process that calls exit(0) half-way through a test
// would otherwise count as passed.
//
// Arm in SetUp, disarm in TearDown, and disarm at the start of every
// EXPECT_EXIT statement that is meant to end the process.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

inline bool exit_guard_armed = false;

inline void exit_guard_arm()
{
    static const bool registered = [] {
        std::atexit([] {
            if (exit_guard_armed) {
                std::fputs("exit() called in the middle of a test\n", stdout);
                std::fflush(stdout);
                _exit(99);
            }
        });
        return true;
    }();
    (void)registered;
    exit_guard_armed = true;
}

inline void exit_guard_disarm()
{
    exit_guard_armed = false;
}
