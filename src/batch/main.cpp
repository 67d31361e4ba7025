// morvik-batch: the decoder's window commands without a window.
#include <clocale>
#include <csignal>
#include <iostream>
#include <string>
#include <variant>
#include <vector>

#include "app/session.h"
#include "batch/bash_completion.h"
#include "batch/batch_actions.h"
#include "batch/batch_run.h"
#include "batch/batch_seams.h"
#include "batch/command_line.h"
#include "text/program_info.h"

namespace {

// Gives ',' when the environment's numeric locale uses it and '.' for anything else.
char ProcessDecimalSeparator() {
  std::setlocale(LC_NUMERIC, "");
  const std::lconv* conventions = std::localeconv();
  const char separator = (conventions != nullptr && conventions->decimal_point != nullptr &&
                          *conventions->decimal_point == ',')
                             ? ','
                             : '.';
  // The separator is copied before this call, which may overwrite what conventions points to; back
  // in "C", later number conversions of the C library use '.' again.
  std::setlocale(LC_NUMERIC, "C");
  return separator;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace morvik;
  using namespace morvik::batch;
  const std::vector<std::string> args(argv + 1, argv + argc);
  const auto parsed = ParseCommandLine(args);
  if (const auto* error = std::get_if<CommandLineError>(&parsed)) {
    std::cerr << "morvik-batch: " << error->message << "\nsee morvik-batch --help\n";
    return 2;
  }
  // The error case has returned, so get cannot throw; line refers into parsed, which has to
  // outlive it.
  const auto& line = std::get<CommandLine>(parsed);
  // When several of these options are given, the first test that matches wins, and none of them
  // needs a program folder.
  if (line.help) {
    std::cout << Usage();
    return 0;
  }
  if (line.version) {
    std::cout << VersionText("morvik-batch") << '\n';
    return 0;
  }
  if (line.bashCompletion) {
    std::cout << BashCompletion();
    return 0;
  }
  if (line.markdownActions) {
    std::cout << ActionsMarkdown();
    return 0;
  }

  const auto folder = ResolveProgramFolder(ProcessProgramFolderSources(line.home));
  if (!folder) {
    std::cerr << "morvik-batch: no program folder can be used"
              << (line.home ? " (cannot create " + *line.home + ")" : std::string()) << '\n';
    return 2;
  }

  // A FIFO named by `state FILE` whose reader has gone fails the write (EPIPE), said like any
  // other failed write, instead of ending the process.
  std::signal(SIGPIPE, SIG_IGN);

  // The session is given these objects, so they are declared before it and destroyed after it.
  BatchMessages messages(std::cerr);
  NoFileDialogs dialogs;
  NoEventPump events;
  const Seams seams{messages, events, dialogs};
  Session session(seams, ProgramPaths{*folder},
                  line.decimalSeparator.value_or(ProcessDecimalSeparator()));
  session.StartUp();

  BatchRun run(session, messages, std::cout, std::cerr);
  bool failed = false;
  for (const Action& action : line.actions) {
    // A failed action does not stop the ones after it.
    if (!run.Run(action)) failed = true;
  }
  // AnyError also counts error boxes shown during StartUp, since messages was in place by then.
  return (failed || messages.AnyError()) ? 1 : 0;
}
