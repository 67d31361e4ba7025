// The window state that a morvik-batch run printed on its standard output.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/process.h"

namespace morvik::testing {

inline nlohmann::json StateOf(const ProcessResult& result) {
  try {
    return nlohmann::json::parse(result.out);
  } catch (const nlohmann::json::exception& e) {
    ADD_FAILURE() << "no JSON on standard output: " << e.what() << "\n" << result.err;
    return nlohmann::json::object();
  }
}

}  // namespace morvik::testing
