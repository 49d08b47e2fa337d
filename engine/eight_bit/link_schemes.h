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

// The UTF-8 mode's schemes: those above and the ones that pages link to today.
inline constexpr std::array<LinkScheme, 16> kTextLinkSchemes = {{
    {"http:",   ShownTarget::kWhole},
    {"https:",  ShownTarget::kWhole},
    {"ftp:",    ShownTarget::kWhole},
    {"ftps:",   ShownTarget::kWhole},
    {"sftp:",   ShownTarget::kWhole},
    {"mailto:", ShownTarget::kAfterScheme},
    {"news:",   ShownTarget::kAfterSchemeUnless},
    {"nntp:",   ShownTarget::kWhole},
    {"gopher:", ShownTarget::kWhole},
    {"telnet:", ShownTarget::kWhole},
    {"irc:",    ShownTarget::kWhole},
    {"ircs:",   ShownTarget::kWhole},
    {"git:",    ShownTarget::kWhole},
    {"ssh:",    ShownTarget::kWhole},
    {"tel:",    ShownTarget::kAfterScheme},
    {"xmpp:",   ShownTarget::kAfterScheme},
}};
// clang-format on

}  // namespace plaindoc
