/*
 * Prints each message box as "title: text" at once and keeps it, so that the exit status and the
 * state output can consult it later.
 */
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

}  // namespace morvik::batch
