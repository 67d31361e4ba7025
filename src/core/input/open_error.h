// The "Open Error" box of the readers: which file, the system's error number and its message.
#pragma once

#include <string>
#include <string_view>

#include "io/io_error.h"
#include "seams/seams.h"

namespace morvik {

inline constexpr std::string_view kOpenErrorTitle = "Open Error";

std::string OpenErrorText(const std::string& path, int number, std::string_view description);

inline void ShowOpenError(const Seams& seams, const std::string& path, const IoError& error) {
  seams.messages.Show(kOpenErrorTitle, OpenErrorText(path, error.number, error.description),
                      MessageIcon::kError);
}

}  // namespace morvik
