#include "batch/command_line.h"

#include "batch/batch_actions.h"

namespace morvik::batch {

std::string Usage() {
  return "usage: morvik-batch [--home DIR] [--decimal-separator C] [ACTION [ARG...]] [';' ACTION "
         "[ARG...]]...\n"
         "\n"
         "Runs the decoder's start-up, then the window actions in order, without a window.\n"
         "\n"
         "options:\n"
         "  --home DIR               the program folder (conf.ini, limits.ini, files.txt, "
         "bad_lines.txt,\n"
         "                           files/)\n"
         "  --decimal-separator C    the decimal separator of shown numbers: '.' or ','\n"
         "  --help                   this text\n"
         "  --version                the program's version\n"
         "\n"
         "actions (separate them with an argument that is exactly ';'):\n" +
         ActionsUsage() +
         "\n"
         "exit status: 0 no error, 1 an action showed an error box, could not write a file or\n"
         "             had nothing to write, 2 a command line that cannot be understood\n";
}

std::variant<CommandLine, CommandLineError> ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  std::size_t i = 0;
  for (; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      line.help = true;
    } else if (arg == "--version") {
      line.version = true;
    } else if (arg == "--bash-completion") {
      line.bashCompletion = true;
    } else if (arg == "--markdown-actions") {
      line.markdownActions = true;
    } else if (arg == "--home") {
      if (i + 1 >= args.size()) return CommandLineError{"--home needs a folder"};
      line.home = args[++i];
    } else if (arg == "--decimal-separator") {
      if (i + 1 >= args.size() || (args[i + 1] != "." && args[i + 1] != ",")) {
        return CommandLineError{"--decimal-separator needs '.' or ','"};
      }
      // The test above let through just "." or ",", so the first character is the whole argument.
      line.decimalSeparator = args[++i][0];
    } else if (arg.rfind("--", 0) == 0) {
      return CommandLineError{"unknown option " + arg};
    } else {
      // i stays on this argument, the first action's name; a "--help" after it is read as an
      // argument or a name.
      break;
    }
  }
  while (i < args.size()) {
    // Every ";" stands between two actions: an empty group is a slip that would otherwise run
    // the actions around it as something else.
    if (args[i] == ";") return CommandLineError{"an empty action before a ';'"};
    Action action;
    action.name = args[i++];
    while (i < args.size() && args[i] != ";") action.arguments.push_back(args[i++]);
    // Steps over the ';' and finds whether anything follows: in "open-kiss a ;" the ';' has index
    // 2, i becomes 3, and that equals the size.
    if (i < args.size() && ++i == args.size()) {
      return CommandLineError{"an empty action after the last ';'"};
    }
    const ActionEntry* known = FindAction(action.name);
    if (known == nullptr) return CommandLineError{"unknown action " + action.name};
    if (auto problem = ArgumentProblem(known->arguments, action.arguments)) {
      return CommandLineError{action.name + " " + *problem};
    }
    line.actions.push_back(std::move(action));
  }
  return line;
}

}  // namespace morvik::batch
