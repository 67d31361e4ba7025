#include "batch/batch_seams.h"

#include <algorithm>

namespace morvik::batch {

void BatchMessages::Show(std::string_view title, std::string_view text, MessageIcon icon) {
  err_ << title << ": " << text << '\n';
  err_.flush();
  shown_.push_back({std::string(title), std::string(text), icon});
}

bool BatchMessages::AnyError() const {
  return std::any_of(shown_.begin(), shown_.end(),
                     [](const ShownMessage& m) { return m.icon == MessageIcon::kError; });
}

FileChoice BatchDialogs::ChooseFiles(const OpenDialogSettings& settings) {
  FileChoice choice;
  if (next_.empty()) {
    choice.outcome = FileChoice::Outcome::kCancelled;
  } else {
    choice.outcome = FileChoice::Outcome::kChosen;
    choice.paths = std::move(next_);
    if (!settings.multipleSelection && choice.paths.size() > 1) choice.paths.resize(1);
  }
  next_.clear();
  return choice;
}

}  // namespace morvik::batch
