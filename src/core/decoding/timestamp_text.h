// The time text of a frame and of the record decoded from it, kept inline in every record.
//
// Both readers bound it: a KISS timestamp frame gives at most 19 characters, a SatNOGS line its
// first 19 characters and " UTC". Longer texts are never produced, so the capacity is a limit of
// the inputs, not a cut.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace morvik {

class TimestampText {
 public:
  static constexpr std::size_t kCapacity = 23;

  TimestampText() = default;
  explicit TimestampText(std::string_view text) { Assign(text); }

  void Assign(std::string_view text) {
    size_ = static_cast<std::uint8_t>(std::min(text.size(), kCapacity));
    std::copy_n(text.data(), size_, chars_.begin());
  }
  std::string_view View() const { return {chars_.data(), size_}; }
  std::string Text() const { return std::string(View()); }
  bool Empty() const { return size_ == 0; }
  std::size_t Size() const { return size_; }

  friend bool operator==(const TimestampText& a, const TimestampText& b) {
    return a.View() == b.View();
  }

 private:
  std::array<char, kCapacity> chars_{};
  std::uint8_t size_ = 0;
};

}  // namespace morvik
