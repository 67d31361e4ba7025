/*
 * Builds the message text of a failed open from path, error number and description, with CRLF line
 * breaks.
 */
#include "input/open_error.h"

namespace morvik {

std::string OpenErrorText(const std::string& path, int number, std::string_view description) {
  std::string text = "The following error with " + path + " occured: \r\nError # ";
  text += std::to_string(number);
  text += "\r\n";
  text += description;
  return text;
}

}  // namespace morvik
