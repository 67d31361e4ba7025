// The two ways a file dialog closes without a choice, as test parameters.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "seams/seams.h"

namespace morvik::testing {

inline auto DialogClosings() {
  return ::testing::Values(FileChoice::Outcome::kCancelled, FileChoice::Outcome::kFailed);
}

inline std::string DialogClosingName(const ::testing::TestParamInfo<FileChoice::Outcome>& info) {
  return info.param == FileChoice::Outcome::kCancelled ? "Cancelled" : "Failed";
}

}  // namespace morvik::testing
