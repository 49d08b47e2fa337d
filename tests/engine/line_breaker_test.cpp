#include <gtest/gtest.h>

#include "test_host.h"

namespace plaindoc::testing {
namespace {

TEST(LineBreaker, Smoke) {
  EXPECT_EQ(Convert("The quick brown fox jumps over the lazy dog", 32),
            (std::vector<std::string>{"The quick brown fox jumps over", "the lazy dog"}));
}

}  // namespace
}  // namespace plaindoc::testing
