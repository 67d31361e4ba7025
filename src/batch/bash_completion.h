// The bash completion of morvik-batch, made from the table of actions so that it never lags behind
// it: the options first, then action names at the start and after every ";", and for each action
// what its arguments are (files, or the words it takes).
#pragma once

#include <string>

namespace morvik::batch {

// The script, as `morvik-batch --bash-completion` prints it and the package installs it.
std::string BashCompletion();

}  // namespace morvik::batch
