#include "support/frame_builder.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "decoding/channel_table.h"
#include "downloads/file_digest.h"

namespace morvik::testing {

namespace {

constexpr int kFirstFrameBufferIndex = 2;  // element 0 of an AX.25 frame

// Writes the low width bytes of value, highest first. A frame that is too short grows with zeros:
// index 21 with width 2 fills elements 19 and 20, right behind the 16 header bytes and a
// three-byte marker.
void PutBigEndian(Bytes& frame, int frameBufferIndex, std::uint64_t value, int width) {
  const auto at = static_cast<std::size_t>(frameBufferIndex - kFirstFrameBufferIndex);
  if (frame.size() < at + static_cast<std::size_t>(width))
    frame.resize(at + static_cast<std::size_t>(width));
  for (int i = 0; i < width; ++i) {
    frame[at + static_cast<std::size_t>(i)] =
        static_cast<std::uint8_t>(value >> (8 * (width - 1 - i)));
  }
}

// AX.25 sends address characters shifted left by one bit: C, 0x43, becomes 0x86 and a blank, 0x20,
// becomes 0x40. A longer callsign is cut to six characters, which keeps the address at seven bytes
// with its SSID.
void AppendAddress(Bytes& out, std::string_view callsign, std::uint8_t ssid) {
  std::string padded(callsign.substr(0, 6));
  padded.resize(6, ' ');
  for (const char c : padded)
    out.push_back(static_cast<std::uint8_t>(static_cast<unsigned char>(c) << 1));
  out.push_back(ssid);
}

Bytes Info(std::initializer_list<std::uint8_t> marker) {
  Bytes frame = SatelliteHeader();
  frame.insert(frame.end(), marker);
  return frame;
}

}  // namespace

Bytes BytesOf(std::string_view text) {
  return Bytes(text.begin(), text.end());
}

Bytes Ax25Header(std::string_view destination, std::string_view source,
                 std::uint8_t destinationSsid, std::uint8_t sourceSsid) {
  Bytes header;
  AppendAddress(header, destination, destinationSsid);
  AppendAddress(header, source, sourceSsid);
  header.push_back(0x03);
  header.push_back(0xF0);
  return header;
}

Bytes SatelliteHeader() {
  Bytes header = Ax25Header("CQ", "QX9ZZ");
  // The destination address takes elements 0 to 6, so the sixth source character is at 7 + 5 = 12.
  header[12] = 0x00;  // the sixth source callsign byte is zero, not a shifted blank
  return header;
}

TelemetryFrame& TelemetryFrame::Raw(int channel, std::int64_t raw) {
  if (channel < 0 || channel >= 40) throw std::out_of_range("telemetry channels are 0 to 39");
  raw_[static_cast<std::size_t>(channel)] = raw;
  return *this;
}

Bytes TelemetryFrame::Ax25() const {
  Bytes frame = Info({0xFF, 0xFF, 0xF0});
  // Index 130 is element 128, hence 129 bytes.
  frame.resize(130 - 1, 0);  // the last field ends at FrameBuffer index 130
  for (int c = 0; c < 40; ++c) {
    const ChannelDefinition& channel = kChannelTable[static_cast<std::size_t>(c)];
    // A negative raw value goes in as two's complement, cut to the width of the field.
    PutBigEndian(frame, channel.index,
                 static_cast<std::uint64_t>(raw_[static_cast<std::size_t>(c)]),
                 FieldWidth(channel.source));
  }
  return frame;
}

Bytes BeaconFrame(std::string_view textFromM) {
  Bytes frame = Info({':', 'E'});
  frame.insert(frame.end(), textFromM.begin(), textFromM.end());
  return frame;
}

Bytes FragmentFrame(std::uint16_t fileId, int number, const Bytes& payload) {
  if (number < 0 || number > 999) throw std::out_of_range("fragment numbers are 0 to 999");
  // One decimal digit per four bits: 345 becomes 0x345.
  const auto bcd =
      static_cast<std::uint16_t>((number / 100) << 8 | (number / 10 % 10) << 4 | number % 10);
  Bytes frame = Info({0xFF, 0xFF, 0xE0});
  PutBigEndian(frame, 21, fileId, 2);
  PutBigEndian(frame, 23, bcd, 2);
  // Zeros fill indices 25 to 30, so the payload begins at 31.
  PutBigEndian(frame, 25, 0, 6);
  frame.insert(frame.end(), payload.begin(), payload.end());
  return frame;
}

Bytes HeaderFragment(std::uint16_t fileId, std::uint16_t fragmentSize, std::uint32_t totalSize,
                     const std::array<std::uint8_t, 8>& digest, std::string_view name) {
  Bytes frame = Info({0xFF, 0xFF, 0xE0});
  PutBigEndian(frame, 21, fileId, 2);
  // 0x7FFF in the number's place marks the header. Data fragments reach 0x999 at most, so the two
  // cannot be confused.
  PutBigEndian(frame, 23, 0x7FFF, 2);
  PutBigEndian(frame, 25, 0, 6);
  PutBigEndian(frame, 31, fragmentSize, 2);
  PutBigEndian(frame, 33, totalSize, 4);
  // The numbered fields end at index 36, so the digest fills 37 to 44 and the name runs from 45 to
  // the end of the frame.
  frame.insert(frame.end(), digest.begin(), digest.end());
  frame.insert(frame.end(), name.begin(), name.end());
  return frame;
}

std::vector<Bytes> DownloadFrames(std::uint16_t fileId, std::string_view name, const Bytes& content,
                                  const std::vector<int>& missing) {
  constexpr std::size_t kFragment = 192;
  // The satellite announces the first half of the file's MD5.
  std::array<std::uint8_t, 8> digest{};
  if (const auto md5 = Md5Of(content)) std::copy_n(md5->begin(), digest.size(), digest.begin());
  std::vector<Bytes> frames{
      HeaderFragment(fileId, kFragment, static_cast<std::uint32_t>(content.size()), digest, name)};
  for (std::size_t offset = 0, number = 0; offset < content.size(); offset += kFragment, ++number) {
    if (std::find(missing.begin(), missing.end(), static_cast<int>(number)) != missing.end())
      continue;
    const auto end =
        content.begin() + static_cast<std::ptrdiff_t>(std::min(offset + kFragment, content.size()));
    frames.push_back(
        FragmentFrame(fileId, static_cast<int>(number),
                      Bytes(content.begin() + static_cast<std::ptrdiff_t>(offset), end)));
  }
  return frames;
}

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// DB must be escaped as well as C0, since it opens each escape pair: C0 DB becomes DB DC DB DD.
Bytes KissEscape(const Bytes& bytes) {
  Bytes out;
  for (const std::uint8_t byte : bytes) {
    if (byte == 0xC0) {
      out.insert(out.end(), {0xDB, 0xDC});
    } else if (byte == 0xDB) {
      out.insert(out.end(), {0xDB, 0xDD});
    } else {
      out.push_back(byte);
    }
  }
  return out;
}

// The command byte is escaped together with the frame, while the C0 marks at both ends are added
// unescaped, so a C0 inside the data cannot end the frame early.
KissRecording& KissRecording::Frame(const Bytes& ax25, std::uint8_t command) {
  Bytes frame{command};
  frame.insert(frame.end(), ax25.begin(), ax25.end());
  data_.push_back(0xC0);
  const Bytes escaped = KissEscape(frame);
  data_.insert(data_.end(), escaped.begin(), escaped.end());
  data_.push_back(0xC0);
  return *this;
}

KissRecording& KissRecording::Timestamp(std::string_view text) {
  return Frame(BytesOf(text), 9);
}

KissRecording& KissRecording::RawBytes(const Bytes& bytes) {
  data_.insert(data_.end(), bytes.begin(), bytes.end());
  return *this;
}

void KissRecording::WriteTo(const std::string& path) const {
  WriteFile(path, std::string_view(reinterpret_cast<const char*>(data_.data()), data_.size()));
}

std::string HexText(const Bytes& bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (const std::uint8_t byte : bytes) {
    text += kDigits[byte >> 4];
    text += kDigits[byte & 15];
  }
  return text;
}

std::string HexLine(const Bytes& ax25) {
  std::string text;
  for (const char c : HexText(ax25)) {
    // A blank and two digits make three characters, so the length is a multiple of 3 just before
    // each byte's first digit.
    if (text.size() % 3 == 0) text += ' ';
    text += c;
  }
  return text + " ";
}

std::string DumpHeadingText() {
  // Column 03 stands twice in the ruler, so it ends with 77.
  return " 01 02 03 03 04 05 06 07 08 09 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 "
         "29"
         " 30 31 32 33 34 35 36 37 38 39 40 41 42 43 44 45 46 47 48 49 50 51 52 53 54 55 56 57 58 "
         "59"
         " 60 61 62 63 64 65 66 67 68 69 70 71 72 73 74 75 76 77\r\n" +
         std::string(238, '-') + "\r\n";
}

std::string OpenErrorPrefix(const std::string& path) {
  return "The following error with " + path + " occured: \r\nError # ";
}

std::string SatnogsLine(std::string_view time, const Bytes& ax25, std::string_view lineEnd) {
  std::string line(time);
  line += '|';
  line += HexText(ax25);
  line += lineEnd;
  return line;
}

void WriteFile(const std::string& path, std::string_view content) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(content.data(), static_cast<std::streamsize>(content.size()));
  // Also catches a file that could not be opened, since the open error stays in the stream.
  if (!file) throw std::runtime_error("cannot write " + path);
}

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + path);
  std::ostringstream content;
  // An empty file sets the fail state of content, yet str() still returns the empty text.
  content << file.rdbuf();
  return content.str();
}

}  // namespace morvik::testing
