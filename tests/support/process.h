// Runs a program directly (no shell) and collects its exit status and output.
#pragma once

#include <string>
#include <vector>

namespace morvik::testing {

struct ProcessResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

ProcessResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::vector<std::string>& extraEnvironment = {});

// morvik-batch of this build.
ProcessResult RunBatch(const std::vector<std::string>& args,
                       const std::vector<std::string>& extraEnvironment = {});

}  // namespace morvik::testing
