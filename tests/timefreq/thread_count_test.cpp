/*
 * Checks that the thread-count environment variable sets DefaultThreadCount, that a positive
 * explicit count given to ResolveThreadCount overrides it, and that zero falls back to the
 * default. The variable's earlier value is restored at the end.
 */
#include "timefreq/thread_count.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace vorenta {
namespace {

TEST(ThreadCount, TheVariableSetsTheDefaultAndAnExplicitCountWins) {
  const char* saved = std::getenv(kThreadCountVariable);
  const std::string previous = saved ? saved : "";
  struct Case {
    const char* text;
    bool taken;
  };
  // Only a positive whole number is taken. Zero, a negative, trailing text and empty text leave a
  // default of at least one.
  for (const Case c : {Case{"3", true}, Case{"0", false}, Case{"-2", false}, Case{"4x", false}, Case{"", false}}) {
    setenv(kThreadCountVariable, c.text, 1);
    if (c.taken) {
      EXPECT_EQ(DefaultThreadCount(), 3) << c.text;
    } else {
      EXPECT_GE(DefaultThreadCount(), 1) << c.text;
    }
    EXPECT_EQ(ResolveThreadCount(5), 5);
    EXPECT_EQ(ResolveThreadCount(0), DefaultThreadCount());
  }
  if (saved) {
    setenv(kThreadCountVariable, previous.c_str(), 1);
  } else {
    unsetenv(kThreadCountVariable);
  }
}

}  // namespace
}  // namespace vorenta
