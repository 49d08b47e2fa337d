#pragma once

// What ClassWords says of each class value lately read: a page names the same few
// classes on most of its blocks, and reading their words again costs far more than
// finding them here.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/main_content/furniture_signals.h"

namespace plaindoc {

class ClassWordsMemo {
 public:
  std::uint8_t Of(std::string_view value) {
    Entry& entry = entries_[SlotOf(value)];
    if (!entry.filled || entry.value != value) {
      entry.value.assign(value);
      entry.says = ClassWords(value);
      entry.filled = true;
    }
    return entry.says;
  }

 private:
  static constexpr int kSlotBits = 6;

  struct Entry {
    std::string value;
    std::uint8_t says = 0;
    bool filled = false;
  };

  // A slot by the value's size and its first and last bytes.
  static std::size_t SlotOf(std::string_view value) {
    std::uint64_t key = value.size();
    if (!value.empty()) {
      key = key * 0x100 + static_cast<unsigned char>(value.front());
      key = key * 0x100 + static_cast<unsigned char>(value.back());
      key = key * 0x100 + static_cast<unsigned char>(value[value.size() / 2]);
    }
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15) >> (64 - kSlotBits));
  }

  std::array<Entry, std::size_t{1} << kSlotBits> entries_{};
};

}  // namespace plaindoc
