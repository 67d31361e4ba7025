/*
 * Reads the fields of a fragment frame in two forms: the announcement readers work on the current
 * FrameBuffer, the Stored ones on a kept AX.25 frame, where each position is two lower. A kept
 * frame may be short, so the latter check its length before each field and give no ID, fewer
 * digits or an empty payload.
 */
#include "downloads/fragment_frame.h"

#include "text/hex_text.h"

namespace morvik {

namespace {

constexpr int kFileIdIndex = 21;
constexpr int kNumberFieldIndex = 23;
constexpr int kFragmentSizeIndex = 31;
constexpr int kTotalSizeIndex = 33;
constexpr int kDigestIndex = 37;
constexpr int kFileNameIndex = 45;
constexpr int kPayloadIndex = 31;
constexpr std::uint8_t kLowestNameByte = 12;
constexpr std::uint8_t kHighestNameByte = 122;

// Where FrameBuffer index i stands in a stored AX.25 frame.
constexpr std::size_t Stored(int index) {
  // The file ID at 21 and 22 is thus found at 19 and 20.
  return static_cast<std::size_t>(index - 2);
}

}  // namespace

bool IsHeaderFragment(const FrameBuffer& buffer) {
  return buffer[kNumberFieldIndex] == 0x7F && buffer[kNumberFieldIndex + 1] == 0xFF;
}

Announcement ReadAnnouncement(const FrameState& frame) {
  const FrameBuffer& buffer = frame.Buffer();
  Announcement announced;
  announced.id = FileId{static_cast<std::uint16_t>(GetU16(buffer, kFileIdIndex))};
  announced.fragmentSize = static_cast<std::uint16_t>(GetU16(buffer, kFragmentSizeIndex));
  announced.totalSize = GetU32(buffer, kTotalSizeIndex);
  for (std::size_t i = 0; i < kDigestBytes; ++i) {
    announced.digest[i] = buffer[kDigestIndex + static_cast<int>(i)];
  }
  announced.fileName = AnnouncedFileName(frame);
  return announced;
}

std::string AnnouncedFileName(const FrameState& frame) {
  std::string name;
  // Length() is the index of the last byte, so it is included. Bytes outside the range are left
  // out without ending the name.
  for (int i = kFileNameIndex; i <= frame.Length(); ++i) {
    const std::uint8_t byte = frame.Buffer()[i];
    if (byte >= kLowestNameByte && byte <= kHighestNameByte) name += static_cast<char>(byte);
  }
  return name;
}

std::string BaseName(const std::string& name) {
  const std::size_t slash = name.rfind('/');
  // "dir/pic.jpg" gives "pic.jpg", and a name that ends in "/" gives an empty one.
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

std::optional<FileId> StoredFileId(std::span<const std::uint8_t> frame) {
  // Both bytes are needed: a frame of 20 bytes has no ID, one of 21 has.
  if (frame.size() <= Stored(kFileIdIndex + 1)) return std::nullopt;
  return FileId{static_cast<std::uint16_t>(frame[Stored(kFileIdIndex)] << 8 |
                                           frame[Stored(kFileIdIndex + 1)])};
}

std::string StoredFragmentNumber(std::span<const std::uint8_t> frame) {
  std::string number;
  if (frame.size() > Stored(kNumberFieldIndex)) {
    // The high digit of byte 23 is dropped, so the 7F FF of a header fragment becomes "FFF".
    number += kUpperHexDigits[frame[Stored(kNumberFieldIndex)] & 0x0F];
  }
  if (frame.size() > Stored(kNumberFieldIndex + 1)) {
    AppendHexByte(number, frame[Stored(kNumberFieldIndex + 1)]);
  }
  return number;
}

std::span<const std::uint8_t> StoredPayload(std::span<const std::uint8_t> frame) {
  // Taking a subspan from beyond the end would be undefined, so short frames are answered first.
  if (frame.size() <= Stored(kPayloadIndex)) return {};
  return frame.subspan(Stored(kPayloadIndex));
}

}  // namespace morvik
