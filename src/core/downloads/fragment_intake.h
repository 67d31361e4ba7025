// Intake of the file fragments the satellite sends: every fragment frame is kept in FragmentStore,
// and a header fragment fills the file-information boxes and announces its file in FileCatalogue.
//
// Fragment frame, by FrameBuffer index: 18-20 the marker FF FF E0, 21-22 the file ID, 23-24 the
// fragment number field (7F FF marks the header fragment), 25-30 unused, 31 on the payload.
// Header fragment: 31-32 fragment size, 33-36 total size, 37-44 digest, 45 on the file name.
#pragma once

#include <string>
#include <vector>

#include "decoding/frame_state.h"
#include "downloads/file_catalogue.h"

namespace morvik {

// The five boxes of the images/files tab; they show the most recent header fragment.
struct AnnouncedFileBoxes {
  std::string imageId;
  std::string fragmentSize;
  std::string totalSize;
  std::string md5;
  std::string fileName;
};

struct FragmentIntake {
  // Each entry is the fragment frame's AX.25 bytes as upper-case hex digits without blanks, so
  // the byte at FrameBuffer index k stands at characters 2k-3 and 2k-2.
  std::vector<std::string> fragmentStore;
  FileCatalogue fileCatalogue;
  AnnouncedFileBoxes boxes;
};

void AddFragment(const FrameState& frame, FragmentIntake& intake);

// The file name of a header fragment: the bytes from index 45 to FrameLength that lie between
// 12 and 122, so a name never holds "|".
std::string AnnouncedFileName(const FrameState& frame);

// The part after the last "/".
std::string BaseName(const std::string& name);

}  // namespace morvik
