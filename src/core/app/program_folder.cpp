/*
 * Decides which folder holds the program's files and builds the paths inside it.
 * ProcessProgramFolderSources gathers the candidates from the running process, and
 * ResolveProgramFolder tries them in order of precedence. Keeping the two apart lets the choice
 * run on any given set of sources.
 */
#include "app/program_folder.h"

#include <cstdlib>
#include <filesystem>
#include <random>

#include "io/output_file.h"

namespace morvik {

namespace fs = std::filesystem;

namespace {

std::optional<std::string> NonEmpty(const char* value) {
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

// create_directories also returns false for a folder that already exists, so the answer comes from
// is_directory.
bool EnsureFolder(const std::string& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  return fs::is_directory(folder, ec);
}

// The folders installed programs live in. The program's files never go there, even for a user
// who can write them (root): an installed program keeps them in the data home.
bool IsSystemProgramFolder(const std::string& folder) {
  // Normalising is purely textual and may leave a final slash: "/usr/local/../bin/" becomes
  // "/usr/bin/", then "/usr/bin" after the loop, which matches the list.
  std::string normal = fs::path(folder).lexically_normal().string();
  while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
  for (const std::string_view system : {"/usr/bin", "/usr/local/bin", "/bin", "/usr/sbin",
                                        "/usr/local/sbin", "/sbin", "/usr/games"}) {
    if (normal == system) return true;
  }
  return false;
}

}  // namespace

std::string ProgramPaths::InProgramFolder(std::string_view name) const {
  std::string path = programFolder;
  if (path.empty() || path.back() != '/') path += '/';
  path += name;
  return path;
}

bool FolderIsWritable(const std::string& folder) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return false;
  std::random_device random;
  const std::string probe =
      ProgramPaths{folder}.InProgramFolder(".morvik-write-test-" + std::to_string(random()));
  // The "x" makes fopen fail on an existing name, so the probe can neither empty nor remove a file
  // that was there before.
  std::FILE* file = std::fopen(probe.c_str(), "wbx");
  if (file == nullptr) return false;
  std::fclose(file);
  fs::remove(probe, ec);
  return true;
}

std::optional<std::string> ResolveProgramFolder(const ProgramFolderSources& sources) {
  // The first source that is set settles the matter, whether or not its folder can be made.
  for (const auto& chosen : {sources.homeOption, sources.environmentHome}) {
    if (chosen) {
      if (EnsureFolder(*chosen)) return *chosen;
      return std::nullopt;  // a folder the user named is never silently replaced by another
    }
  }
  if (!sources.executableFolder.empty() && !IsSystemProgramFolder(sources.executableFolder) &&
      FolderIsWritable(sources.executableFolder)) {
    return sources.executableFolder;
  }
  std::string dataHome;
  // NonEmpty has turned empty variables into nullopt, so an empty XDG_DATA_HOME falls through to
  // HOME.
  if (sources.xdgDataHome) {
    dataHome = *sources.xdgDataHome;
  } else if (sources.userHome) {
    dataHome = *sources.userHome + "/.local/share";
  } else {
    return std::nullopt;
  }
  const std::string folder = ProgramPaths{dataHome}.InProgramFolder("morvik-decoder");
  if (EnsureFolder(folder)) return folder;
  return std::nullopt;
}

ProgramFolderSources ProcessProgramFolderSources(std::optional<std::string> homeOption) {
  ProgramFolderSources sources;
  sources.homeOption = std::move(homeOption);
  sources.environmentHome = NonEmpty(std::getenv("MORVIK_HOME"));
  sources.xdgDataHome = NonEmpty(std::getenv("XDG_DATA_HOME"));
  sources.userHome = NonEmpty(std::getenv("HOME"));
  std::error_code ec;
  // If the link cannot be read, executableFolder stays empty and ResolveProgramFolder passes over
  // it.
  const fs::path executable = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) sources.executableFolder = executable.parent_path().string();
  return sources;
}

}  // namespace morvik
