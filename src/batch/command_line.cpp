#include "batch/command_line.h"

#include <charconv>
#include <functional>
#include <map>

namespace morvik::batch {

const char* const kUsage =
    "usage: morvik-batch [--home DIR] [--decimal-separator C] [ACTION [ARG...]] [';' ACTION "
    "[ARG...]]...\n"
    "\n"
    "Runs the decoder's start-up, then the window actions in order, without a window.\n"
    "\n"
    "options:\n"
    "  --home DIR               the program folder (conf.ini, files.txt, bad_lines.txt, files/)\n"
    "  --decimal-separator C    the decimal separator of shown numbers: '.' or ','\n"
    "  --help                   this text\n"
    "\n"
    "actions (separate them with an argument that is exactly ';'):\n"
    "  open-kiss [FILE...]      File, \"Open Kiss File\"; no FILE cancels the dialog\n"
    "  open-satnogs [FILE...]   File, \"Open SatNOGS CSV\"; no FILE cancels the dialog\n"
    "  open-continuum [FILE]    File, \"Open Continuum file\"; no FILE cancels the dialog\n"
    "  slider N                 moves the RecordSlider to position N\n"
    "  channel N                clicks ChannelOption N (0 to 44)\n"
    "  click BOX                clicks the check box ChannelBarBox, CompletePassBox or\n"
    "                           SignalBarBox\n"
    "  offset N                 moves SignalOffset to N (0 to 100)\n"
    "  write-csv, write-tlm, write-mag\n"
    "                           the exports of the \"TLM File\" menu, beside the input file\n"
    "  open-entry ID            double-clicks the FileCatalogue entry of file ID (4 hex digits)\n"
    "  assemble-all             reassembles every announced file (\"auto generate\")\n"
    "  write-filled             writes the filled file of the file reassembled last\n"
    "  write-fragment-dump      writes test_morvik_sw.txt in the current directory\n"
    "  state [FILE]             writes the window state as JSON to FILE or standard output\n"
    "\n"
    "exit status: 0 no error, 1 an action showed an error box, 2 a command line that cannot be "
    "understood\n";

namespace {

bool IsInteger(const std::string& text, long long low, long long high) {
  long long value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return result.ec == std::errc() && result.ptr == text.data() + text.size() && value >= low &&
         value <= high;
}

using ArgumentCheck = std::function<std::optional<std::string>(const std::vector<std::string>&)>;

std::optional<std::string> ExactlyOneInteger(const std::vector<std::string>& args, long long low,
                                             long long high, const char* what) {
  if (args.size() != 1 || !IsInteger(args[0], low, high)) {
    return std::string("takes one ") + what;
  }
  return std::nullopt;
}

std::optional<std::string> NoArguments(const std::vector<std::string>& args) {
  if (args.empty()) return std::nullopt;
  return std::string("takes no arguments");
}

const std::map<std::string, ArgumentCheck>& Actions() {
  static const std::map<std::string, ArgumentCheck> actions = {
      {"open-kiss", [](const auto&) { return std::optional<std::string>(); }},
      {"open-satnogs", [](const auto&) { return std::optional<std::string>(); }},
      {"open-continuum",
       [](const auto& args) -> std::optional<std::string> {
         if (args.size() <= 1) return std::nullopt;
         return "takes at most one FILE";
       }},
      {"offset",
       [](const auto& args) {
         return ExactlyOneInteger(args, INT64_MIN, INT64_MAX, "whole number N (0 to 100)");
       }},
      {"slider",
       [](const auto& args) {
         return ExactlyOneInteger(args, INT64_MIN, INT64_MAX, "whole number N");
       }},
      {"channel",
       [](const auto& args) { return ExactlyOneInteger(args, 0, 44, "channel number 0 to 44"); }},
      {"click",
       [](const auto& args) -> std::optional<std::string> {
         if (args.size() == 1 && (args[0] == "ChannelBarBox" || args[0] == "CompletePassBox" ||
                                  args[0] == "SignalBarBox")) {
           return std::nullopt;
         }
         return "takes one check box: ChannelBarBox, CompletePassBox or SignalBarBox";
       }},
      {"open-entry",
       [](const auto& args) -> std::optional<std::string> {
         if (args.size() == 1 && args[0].size() == 4 &&
             args[0].find_first_not_of("0123456789abcdefABCDEF") == std::string::npos) {
           return std::nullopt;
         }
         return "takes one file ID of four hex digits";
       }},
      {"write-csv", NoArguments},
      {"write-tlm", NoArguments},
      {"write-mag", NoArguments},
      {"assemble-all", NoArguments},
      {"write-filled", NoArguments},
      {"write-fragment-dump", NoArguments},
      {"state",
       [](const auto& args) -> std::optional<std::string> {
         if (args.size() <= 1) return std::nullopt;
         return "takes at most one FILE";
       }},
  };
  return actions;
}

}  // namespace

std::variant<CommandLine, CommandLineError> ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  std::size_t i = 0;
  for (; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      line.help = true;
    } else if (arg == "--home") {
      if (i + 1 >= args.size()) return CommandLineError{"--home needs a folder"};
      line.home = args[++i];
    } else if (arg == "--decimal-separator") {
      if (i + 1 >= args.size() || (args[i + 1] != "." && args[i + 1] != ",")) {
        return CommandLineError{"--decimal-separator needs '.' or ','"};
      }
      line.decimalSeparator = args[++i][0];
    } else if (arg.rfind("--", 0) == 0) {
      return CommandLineError{"unknown option " + arg};
    } else {
      break;
    }
  }
  while (i < args.size()) {
    Action action;
    action.name = args[i++];
    while (i < args.size() && args[i] != ";") action.arguments.push_back(args[i++]);
    if (i < args.size()) ++i;  // the ";"
    if (action.name == ";") continue;
    const auto known = Actions().find(action.name);
    if (known == Actions().end()) return CommandLineError{"unknown action " + action.name};
    if (auto problem = known->second(action.arguments)) {
      return CommandLineError{action.name + " " + *problem};
    }
    line.actions.push_back(std::move(action));
  }
  return line;
}

}  // namespace morvik::batch
