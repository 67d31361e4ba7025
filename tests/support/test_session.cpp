/*
 * Gives a test a folder of its own and a started session that works in it. TestSession builds the
 * Session from the home folder and the fakes, which are declared before it and so outlive it, and
 * then starts it. The destructors remove the folder and restore the current directory.
 */
#include "support/test_session.h"

#include <filesystem>
#include <random>
#include <stdexcept>

namespace morvik::testing {

TempDir::TempDir() {
  std::random_device random;
  const auto base = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    const auto candidate = base / ("morvik-test-" + std::to_string(random()));
    // False means that the name is taken, so another number is drawn.
    if (std::filesystem::create_directory(candidate)) {
      path_ = candidate.string();
      return;
    }
  }
  throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir() {
  std::error_code ignored;
  // A folder without owner permissions could not be emptied.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

CurrentDirectory::CurrentDirectory(const std::string& path)
    : previous_(std::filesystem::current_path().string()) {
  std::filesystem::current_path(path);
}

CurrentDirectory::~CurrentDirectory() {
  std::error_code ignored;
  std::filesystem::current_path(previous_, ignored);
}

TestSession::TestSession(char decimalSeparator)
    : session(std::make_unique<Session>(seams, ProgramPaths{home.Path()}, decimalSeparator)) {
  session->StartUp();
}

void TestSession::LoadKiss(const std::vector<std::string>& paths) {
  session->LoadKissFiles(paths);
}

}  // namespace morvik::testing
