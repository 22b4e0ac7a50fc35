// Tests that need an outside tool (tmux, dosbox, nasm): skipped with a message when it is
// missing, failed instead when KORMAK_REQUIRE_TOOLS is set (as CI sets it).
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace testing_support {

// The tool's full path, or empty when it is not on PATH.
std::string FindTool(const std::string& name);
bool ToolsRequired();

}  // namespace testing_support

#define KORMAK_REQUIRE_TOOL(name)                                                      \
  do {                                                                                 \
    if (::testing_support::FindTool(name).empty()) {                                   \
      if (::testing_support::ToolsRequired()) FAIL() << (name) << " is not installed"; \
      GTEST_SKIP() << (name) << " is not installed; skipping";                         \
    }                                                                                  \
  } while (false)
