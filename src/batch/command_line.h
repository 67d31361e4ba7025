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
  bool version = false;
  // Not in the usage: prints the README's table of actions, which a test holds to the table.
  bool markdownActions = false;
  // Not in the usage: prints the bash completion script, which the package installs.
  bool bashCompletion = false;
  std::vector<Action> actions;
};

struct CommandLineError {
  std::string message;
};

// Parses and checks every action and its arguments before anything runs.
std::variant<CommandLine, CommandLineError> ParseCommandLine(const std::vector<std::string>& args);

// The text of --help, with the actions of the table of actions.
std::string Usage();

}  // namespace morvik::batch
