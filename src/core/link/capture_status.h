// What the link reports of its capture file.
#pragma once

#include <cstdint>
#include <string>

namespace morvik {

struct CaptureStatus {
  // The file the frames are appended to; while none can be, the name that was tried last.
  std::string file;
  // Why frames are not being kept in the capture file; empty while they are.
  std::string problem;
  // Times the file was found moved, replaced or removed and opened anew.
  std::int64_t reopens = 0;
  friend bool operator==(const CaptureStatus&, const CaptureStatus&) = default;
};

}  // namespace morvik
