// The command line of morvik-batch: options, then actions separated by ";".
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace morvik::batch {

struct Action {
  std::string name;
  std::vector<std::string> arguments;
};

struct CommandLine {
  std::optional<std::string> home;
  std::optional<char> decimalSeparator;
  bool help = false;
  std::vector<Action> actions;
};

struct CommandLineError {
  std::string message;
};

// Parses and checks every action and its arguments before anything runs.
std::variant<CommandLine, CommandLineError> ParseCommandLine(const std::vector<std::string>& args);

extern const char* const kUsage;

}  // namespace morvik::batch
