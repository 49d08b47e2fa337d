#include "engine/integer_text.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>

#include "test_host.h"

namespace plaindoc::testing {
namespace {

struct IntegerCase {
  std::string_view text;
  std::optional<std::int32_t> value;
};

constexpr IntegerCase kIntegerCases[] = {
    {"0", 0},
    {"65", 65},
    {"+50", 50},
    {"-191", -191},
    {"00065", 65},
    {"  65", 65},  // leading spaces only
    {" -5", -5},
    {"2147483647", INT_MAX},
    {"-2147483648", INT_MIN},
    {"2147483648", std::nullopt},  // one past either end of the range
    {"-2147483649", std::nullopt},
    {"99999999999999999999999", std::nullopt},
    {"$41", 65},  // "$" and hexadecimal digits, either case
    {"$ff", 255},
    {"$FF", 255},
    {" $41", 65},
    {"$7FFFFFFF", INT_MAX},
    {"$80000000", INT_MIN},  // 32 bits taken as their two's-complement value
    {"$FFFFFFFF", -1},
    {"$000000041", 65},            // leading zeros do not count against the width
    {"$100000000", std::nullopt},  // more than 32 bits
    {"", std::nullopt},
    {" ", std::nullopt},
    {"+", std::nullopt},
    {"-", std::nullopt},
    {"$", std::nullopt},
    {"65 ", std::nullopt},  // nothing may follow the digits
    {"6 5", std::nullopt},
    {"\t5", std::nullopt},  // a tab is not a leading space
    {"+-1", std::nullopt},
    {"--1", std::nullopt},
    {"-$41", std::nullopt},  // no sign before "$"
    {"$-1", std::nullopt},
    {"$ 41", std::nullopt},
    {"$4G", std::nullopt},
    {"x41", std::nullopt},
    {"0x41", std::nullopt},
    {"1e3", std::nullopt},
    {"12a", std::nullopt},
    {std::string_view("1\0", 2), std::nullopt},
};

TEST(IntegerText, ParsesSignedDecimalOrDollarHexadecimalAndNothingElse) {
  for (const IntegerCase& c : kIntegerCases) {
    EXPECT_EQ(ParseInteger(c.text), c.value) << "\"" << Visible(c.text) << "\"";
  }
}

TEST(IntegerText, ParsesBareHexadecimalDigits) {
  constexpr IntegerCase cases[] = {
      {"41", 65},
      {"e9", 233},
      {"E9", 233},
      {"FFFFFFFF", -1},
      {"0000000041", 65},
      {"100000000", std::nullopt},
      {"", std::nullopt},
      {"g", std::nullopt},
      {"$41", std::nullopt},
      {" 41", std::nullopt},
      {"41 ", std::nullopt},
      {"-1", std::nullopt},
      {"+1", std::nullopt},
  };
  for (const IntegerCase& c : cases) {
    EXPECT_EQ(ParseHexDigits(c.text), c.value) << "\"" << Visible(c.text) << "\"";
  }
}

}  // namespace
}  // namespace plaindoc::testing
