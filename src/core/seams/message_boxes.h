// Message boxes the commands show: a title, a text and an icon, with one OK button.
#pragma once

#include <string_view>

namespace morvik {

enum class MessageIcon { kNone, kInformation, kWarning, kError };

class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  virtual void Show(std::string_view title, std::string_view text, MessageIcon icon) = 0;
};

}  // namespace morvik
