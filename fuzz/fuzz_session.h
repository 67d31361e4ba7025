// What the fuzz targets share: one folder for the process (its program folder and current
// directory, so that everything a run writes stays inside it) and a fresh session per input.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "app/session.h"
#include "support/frame_builder.h"
#include "support/test_session.h"

namespace morvik::fuzzing {

// Made once per process; the process works inside it.
inline const testing::TempDir& Workspace() {
  static const testing::TempDir* workspace = [] {
    auto* dir = new testing::TempDir();
    std::filesystem::current_path(dir->Path());
    return dir;
  }();
  return *workspace;
}

inline std::string WriteInput(const std::string& name, const std::uint8_t* data, std::size_t size) {
  const std::string path = Workspace().File(name);
  testing::WriteFile(path, std::string_view(reinterpret_cast<const char*>(data), size));
  return path;
}

// A started session on the workspace with fake seams.
struct FuzzSession {
  explicit FuzzSession(char decimalSeparator = '.')
      : session(seams, ProgramPaths{Workspace().Path()}, decimalSeparator) {
    session.StartUp();
  }

  testing::FakeMessages messages;
  testing::FakeDialogs dialogs;
  testing::CountingPump events;
  Seams seams{messages, events, dialogs};
  Session session;
};

}  // namespace morvik::fuzzing
