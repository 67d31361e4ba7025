// ProgramFolder: where conf.ini, limits.ini, files.txt, bad_lines.txt and the folder files/ live.
//
// Chosen in this order: --home DIR, the environment variable MORVIK_HOME, the folder of the
// executable when it can be written and is not a system folder of installed programs (/usr/bin
// ...), and otherwise the user's data folder (XDG data home)/morvik-decoder.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace morvik {

struct ProgramPaths {
  std::string programFolder;

  std::string InProgramFolder(std::string_view name) const;
  std::string FilesTxt() const { return InProgramFolder("files.txt"); }
  std::string BadLinesTxt() const { return InProgramFolder("bad_lines.txt"); }
  std::string ConfIni() const { return InProgramFolder("conf.ini"); }
  std::string LimitsIni() const { return InProgramFolder("limits.ini"); }
  // The satellite's element sets as the user set them last.
  std::string TleTxt() const { return InProgramFolder("tle.txt"); }
  // FilesFolder, with its final separator.
  std::string FilesFolder() const { return InProgramFolder("files/"); }
};

struct ProgramFolderSources {
  std::optional<std::string> homeOption;       // --home DIR
  std::optional<std::string> environmentHome;  // MORVIK_HOME
  std::string executableFolder;
  std::optional<std::string> xdgDataHome;  // XDG_DATA_HOME
  std::optional<std::string> userHome;     // HOME
};

// Chooses the folder and creates it when missing; nullopt when none of the candidates can be made.
std::optional<std::string> ResolveProgramFolder(const ProgramFolderSources& sources);

// The sources of the running process (environment and the executable's folder).
ProgramFolderSources ProcessProgramFolderSources(std::optional<std::string> homeOption);

bool FolderIsWritable(const std::string& folder);

}  // namespace morvik
