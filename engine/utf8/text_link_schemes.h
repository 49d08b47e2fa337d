#pragma once

#include <array>

#include "engine/eight_bit/link_schemes.h"

namespace plaindoc {

// The UTF-8 mode's schemes: the 8-bit mode's and those that pages link to today.
// clang-format off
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
