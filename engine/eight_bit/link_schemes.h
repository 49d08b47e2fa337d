#pragma once

#include <array>
#include <cstddef>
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

// The first scheme of `schemes` that `target` starts with; nullptr for none.
template <std::size_t kSize>
const LinkScheme* MatchScheme(std::string_view target,
                              const std::array<LinkScheme, kSize>& schemes) {
  for (const LinkScheme& scheme : schemes) {
    if (target.starts_with(scheme.prefix)) return &scheme;
  }
  return nullptr;
}

// The part of an accepted target that is shown.
inline std::string_view Shown(std::string_view target, const LinkScheme& scheme) {
  switch (scheme.shown) {
    case ShownTarget::kWhole:
      return target;
    case ShownTarget::kAfterScheme:
      return target.substr(scheme.prefix.size());
    case ShownTarget::kAfterSchemeUnless:
      if (target.size() > scheme.prefix.size() && target[scheme.prefix.size()] == '/') {
        return target;
      }
      return target.substr(scheme.prefix.size());
  }
  return target;
}

}  // namespace plaindoc
