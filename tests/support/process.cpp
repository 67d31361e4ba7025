/*
 * Runs a program as a child process and collects its exit code and both output streams. The
 * streams go to files in a temporary folder instead of pipes, so the child cannot stall on a full
 * pipe while the parent waits. The files are read only after the wait, and the folder has to last
 * until then.
 */
#include "support/process.h"

#include "support/test_paths.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

#include "support/frame_builder.h"
#include "support/test_session.h"

// POSIX leaves this declaration to the program.
extern char** environ;

namespace morvik::testing {

ProcessResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::vector<std::string>& extraEnvironment) {
  TempDir outputs;
  const std::string outPath = outputs.File("out");
  const std::string errPath = outputs.File("err");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);

  std::vector<std::string> argvText{program};
  argvText.insert(argvText.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers lead into argvText, which must not grow or go away before the spawn.
  for (auto& arg : argvText) argv.push_back(arg.data());
  argv.push_back(nullptr);
  // The extra entries come first, so they win over the inherited ones of the same name.
  std::vector<std::string> envText(extraEnvironment);
  for (char** e = environ; *e != nullptr; ++e) envText.emplace_back(*e);
  std::vector<char*> envp;
  for (auto& entry : envText) envp.push_back(entry.data());
  envp.push_back(nullptr);

  pid_t pid = 0;
  const int spawned =
      posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::runtime_error("cannot start " + program);
  int status = 0;
  waitpid(pid, &status, 0);
  ProcessResult result;
  // A child ended by a signal has no exit code and is reported as -1.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.out = ReadFile(outPath);
  result.err = ReadFile(errPath);
  return result;
}

ProcessResult RunBatch(const std::vector<std::string>& args,
                       const std::vector<std::string>& extraEnvironment) {
  return RunProgram(MorvikBatchExecutable(), args, extraEnvironment);
}

}  // namespace morvik::testing
