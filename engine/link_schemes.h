#pragma once

#include <array>
#include <string_view>

namespace plaindoc {

// How much of an accepted link target is shown.
enum class ShownTarget {
  kWhole,
  kAfterScheme,        // the target without the scheme prefix
  kAfterSchemeUnless,  // without the prefix, unless the next character is "/"
};

struct LinkScheme {
  std::string_view prefix;
  ShownTarget shown;
};

// Tested in this order against the lower-cased target; no other target is rendered.
// clang-format off
inline constexpr std::array<LinkScheme, 6> kLinkSchemes = {{
    {"http:",   ShownTarget::kWhole},
    {"ftp:",    ShownTarget::kWhole},
    {"mailto:", ShownTarget::kAfterScheme},
    {"gopher:", ShownTarget::kWhole},
    {"telnet:", ShownTarget::kWhole},
    {"news:",   ShownTarget::kAfterSchemeUnless},
}};
// clang-format on

}  // namespace plaindoc
