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
  // The command the dialog is for, as its title.
  std::string_view title;
  // One choice, in the same form, of every kind of file the command reads; a dialog shows it
  // before the others. Empty: the filter's first choice is that already.
  std::string_view readable;
  // Where the dialog starts; empty: where the dialog decides.
  std::string_view startFolder;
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
