// The fields of a fragment frame, by FrameBuffer index: 18-20 the marker FF FF E0, 21-22 the file
// ID, 23-24 the fragment number field (7F FF marks the header fragment), 25-30 unused, 31 on the
// payload. A header fragment announces its file: 31-32 fragment size, 33-36 total size, 37-44
// digest, 45 on the file name.
//
// A stored fragment keeps its AX.25 frame (FrameBuffer 2 first). Its fragment number is the three
// hex digits that follow the file ID's in the frame's hex text, the low digit of byte 23 and both
// digits of byte 24, read as a decimal number: fragment ten is sent as 00 10, "010". A frame that
// ends before them has fewer digits. Fragments carry 192 bytes each; fragment n belongs at offset
// 192 x n.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "decoding/frame_state.h"
#include "downloads/file_digest.h"
#include "downloads/file_id.h"

namespace morvik {

inline constexpr std::int64_t kFragmentBytes = 192;
inline constexpr std::string_view kHeaderFragmentNumber = "FFF";

// What a header fragment announces.
struct Announcement {
  FileId id;
  std::uint16_t fragmentSize = 0;
  std::uint32_t totalSize = 0;
  AnnouncedDigest digest{};
  std::string fileName;
};

bool IsHeaderFragment(const FrameBuffer& buffer);
Announcement ReadAnnouncement(const FrameState& frame);

// The file name of a header fragment: the bytes from index 45 to FrameLength that lie between
// 12 and 122, so a name never holds "|".
std::string AnnouncedFileName(const FrameState& frame);

// The part after the last "/".
std::string BaseName(const std::string& name);

// Of a stored fragment's AX.25 frame: its file ID (none when the frame ends before it), its
// fragment number text and its payload.
std::optional<FileId> StoredFileId(std::span<const std::uint8_t> frame);
std::string StoredFragmentNumber(std::span<const std::uint8_t> frame);
std::span<const std::uint8_t> StoredPayload(std::span<const std::uint8_t> frame);

}  // namespace morvik
