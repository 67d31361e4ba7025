#include "downloads/fragment_intake.h"

#include "text/hex_text.h"
#include "text/number_format.h"

namespace morvik {

namespace {

constexpr int kFileIdIndex = 21;
constexpr int kNumberFieldIndex = 23;
constexpr int kFragmentSizeIndex = 31;
constexpr int kTotalSizeIndex = 33;
constexpr int kDigestIndex = 37;
constexpr int kDigestLength = 8;
constexpr int kFileNameIndex = 45;

std::string StoreEntry(const FrameState& frame) {
  std::string entry;
  entry.reserve(static_cast<std::size_t>(frame.frameLength > 1 ? 2 * (frame.frameLength - 1) : 0));
  for (int i = 2; i <= frame.frameLength; ++i) AppendHexByte(entry, frame.frameBuffer[i]);
  return entry;
}

bool IsHeaderFragment(const FrameBuffer& buffer) {
  return buffer[kNumberFieldIndex] == 0x7F && buffer[kNumberFieldIndex + 1] == 0xFF;
}

}  // namespace

std::string AnnouncedFileName(const FrameState& frame) {
  std::string name;
  for (int i = kFileNameIndex; i <= frame.frameLength; ++i) {
    const std::uint8_t byte = frame.frameBuffer[i];
    if (byte >= 12 && byte <= 122) name += static_cast<char>(byte);
  }
  return name;
}

std::string BaseName(const std::string& name) {
  const std::size_t slash = name.rfind('/');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

void AddFragment(const FrameState& frame, FragmentIntake& intake) {
  intake.fragmentStore.push_back(StoreEntry(frame));
  const FrameBuffer& buffer = frame.frameBuffer;
  if (!IsHeaderFragment(buffer)) return;

  AnnouncedFileBoxes& boxes = intake.boxes;
  boxes.imageId = HexByte(buffer[kFileIdIndex]) + HexByte(buffer[kFileIdIndex + 1]);
  boxes.fragmentSize = IntegerText(GetU16(buffer, kFragmentSizeIndex));
  boxes.totalSize = IntegerText(GetU32(buffer, kTotalSizeIndex));
  boxes.md5.clear();
  for (int i = kDigestIndex; i < kDigestIndex + kDigestLength; ++i) {
    AppendHexByte(boxes.md5, buffer[i]);
  }
  for (char& c : boxes.md5) {
    if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
  }
  boxes.fileName = AnnouncedFileName(frame);
  intake.fileCatalogue.Announce(boxes.imageId, BaseName(boxes.fileName), boxes.totalSize);
}

}  // namespace morvik
