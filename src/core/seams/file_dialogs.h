// The file-open dialogs of the File menu.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace morvik {

struct OpenDialogSettings {
  // Choices as "description|pattern|description|pattern...".
  std::string_view filter;
  bool multipleSelection = false;
};

struct FileChoice {
  enum class Outcome { kChosen, kCancelled, kFailed };
  Outcome outcome = Outcome::kCancelled;
  std::vector<std::string> paths;  // full paths, in the order the dialog gave them
};

class FileDialogs {
 public:
  virtual ~FileDialogs() = default;
  virtual FileChoice ChooseFiles(const OpenDialogSettings& settings) = 0;
};

}  // namespace morvik
