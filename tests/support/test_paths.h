// Where the tests find the project's files and programs. The build writes them into one generated
// file of its own, so that no other file's compile command names a folder of the clone: a compiler
// cache then serves every other file to a clone in any folder.
#pragma once

#include <string>

namespace morvik::testing {

std::string SourceDir();
std::string ExamplesDir();  // examples/ of the source tree
std::string MorvikBatchExecutable();
std::string MakeExamplesExecutable();

}  // namespace morvik::testing
