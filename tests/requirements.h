#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

namespace roofspan::testing {

// Whether the tests run under continuous integration: CI set and not empty, as .ci/run
// sets it after installing everything the tests use.
inline bool underContinuousIntegration() {
  const char* ci = std::getenv("CI");
  return ci != nullptr && *ci != '\0';
}

}  // namespace roofspan::testing

// Skips the test, saying why, when this machine lacks what it needs (have is false): a
// tool that .ci/run installs, or the superuser's rights. Under continuous integration
// nothing may be missing, and the test fails instead of passing unseen. A statement for
// a test's body or its fixture's SetUp, where GTEST_SKIP may stand.
#define REQUIRE_OR_SKIP(have, why)                                                  \
  do {                                                                              \
    if (!(have)) {                                                                  \
      if (::roofspan::testing::underContinuousIntegration()) {                      \
        FAIL() << (why) << " (CI is set: everything the tests need must be there)"; \
      }                                                                             \
      GTEST_SKIP() << (why);                                                        \
    }                                                                               \
  } while (false)
