// Tests of the Linux host's own ways, which the Windows build does not share: skipped there,
// with the reason shown in the test's output.
#pragma once

#include <gtest/gtest.h>

#ifdef _WIN32
#define KORMAK_LINUX_ONLY(reason) GTEST_SKIP() << "Linux's own way: " << (reason)
#else
#define KORMAK_LINUX_ONLY(reason) static_cast<void>(0)
#endif
