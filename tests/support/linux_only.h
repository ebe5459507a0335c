// Tests that need what only the Linux test machine gives (/dev/full, unreadable /proc files, symbolic
// links, the C library's exact message texts) are skipped on Windows; the Windows half of the file layer
// has tests of its own (tests/os/file_system_test.cpp).
#pragma once

#include <gtest/gtest.h>

#ifdef _WIN32
#define KELVARA_LINUX_ONLY(why) GTEST_SKIP() << "Linux only: " << (why)
#else
#define KELVARA_LINUX_ONLY(why) static_cast<void>(0)
#endif
