/*
 * Turns each read problem into an error box whose text gives path, number and description on lines
 * parted by CR LF; an empty list shows no box, so callers pass their problems unchecked.
 */
#include "app/open_error.h"

namespace morvik {

std::string OpenErrorText(const std::string& path, int number, std::string_view description) {
  std::string text = "The following error with " + path + " occured: \r\nError # ";
  text += std::to_string(number);
  text += "\r\n";
  text += description;
  return text;
}

void ShowOpenErrors(MessageBoxes& messages, const ReadProblems& problems) {
  for (const ReadProblem& problem : problems) {
    messages.Show(kOpenErrorTitle,
                  OpenErrorText(problem.path, problem.error.number, problem.error.description),
                  MessageIcon::kError);
  }
}

}  // namespace morvik
