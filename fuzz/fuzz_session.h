// A session for fuzz targets: fake seams and a program folder of its own, made once per process.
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

// The folder every fuzz input's files are written to; the process works inside it.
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

}  // namespace morvik::fuzzing
