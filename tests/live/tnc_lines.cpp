// Turns the satellite's frames of a KISS capture into what the Dire Wolf link test needs:
// one gen_packets line per frame (the text gen_packets turns into 1200 baud audio) and the
// KISS stream Dire Wolf sends its clients when it hears that audio.
//
// usage: morvik-tnc-lines CAPTURE.kss LINES.txt REFERENCE.kss
//
// Frames of other stations, KISS frames other than data, and frames whose line would not fit
// gen_packets' line buffer are left out (counted on standard error).
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint8_t kFend = 0xC0;
constexpr std::uint8_t kFesc = 0xDB;
constexpr std::uint8_t kTfend = 0xDC;
constexpr std::uint8_t kTfesc = 0xDD;
constexpr std::uint8_t kUiControl = 0x03;
constexpr std::uint8_t kNoLayer3 = 0xF0;

// gen_packets reads a line with fgets into 400 bytes, so 399 characters at most reach it;
// a longer line is cut and its tail read as a second, broken line.
constexpr std::size_t kMaxLine = 399;

const std::string kSource = "QX9ZZ";
const std::string kDestination = "CQ";

// The data frames of a KISS stream, unescaped, command byte first.
std::vector<Bytes> KissFrames(const Bytes& stream) {
  std::vector<Bytes> frames;
  Bytes frame;
  bool inFrame = false;
  bool escaped = false;
  for (const std::uint8_t byte : stream) {
    if (byte == kFend) {
      if (inFrame && !frame.empty()) frames.push_back(frame);
      frame.clear();
      inFrame = true;
      escaped = false;
    } else if (!inFrame) {
      continue;
    } else if (escaped) {
      frame.push_back(byte == kTfend ? kFend : byte == kTfesc ? kFesc : byte);
      escaped = false;
    } else if (byte == kFesc) {
      escaped = true;
    } else {
      frame.push_back(byte);
    }
  }
  return frames;
}

struct UiFrame {
  std::string source;
  Bytes info;
};

// The source callsign and information field of a UI frame without layer 3, or nothing.
std::optional<UiFrame> ParseUi(const Bytes& ax25) {
  std::size_t end = 0;
  while (end + 7 <= ax25.size() && (ax25[end + 6] & 0x01) == 0) end += 7;
  end += 7;
  if (end < 14 || end + 2 > ax25.size()) return std::nullopt;
  if (ax25[end] != kUiControl || ax25[end + 1] != kNoLayer3) return std::nullopt;
  UiFrame frame;
  for (std::size_t i = 7; i < 13; ++i) {
    const char c = static_cast<char>(ax25[i] >> 1);
    if (c != ' ' && c != '\0') frame.source += c;
  }
  frame.info.assign(ax25.begin() + static_cast<std::ptrdiff_t>(end + 2), ax25.end());
  return frame;
}

bool IsHexDigit(std::uint8_t c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The info field as gen_packets' text: it copies every byte as it stands except that "<0xNN>"
// becomes the byte NN. A NUL would end its C string and a line feed the line, so those two are
// written as escapes, and so is a '<' that would otherwise start one. Everything else stays raw:
// escaping all binary bytes would make a telemetry frame's line about 550 characters long.
std::string InfoText(const Bytes& info) {
  std::string text;
  for (std::size_t i = 0; i < info.size(); ++i) {
    const std::uint8_t byte = info[i];
    const bool startsEscape = byte == '<' && i + 5 < info.size() && info[i + 1] == '0' &&
                              info[i + 2] == 'x' && IsHexDigit(info[i + 3]) &&
                              IsHexDigit(info[i + 4]) && info[i + 5] == '>';
    if (byte == 0x00 || byte == '\n' || startsEscape) {
      char escape[7];
      std::snprintf(escape, sizeof escape, "<0x%02x>", byte);
      text += escape;
    } else {
      text += static_cast<char>(byte);
    }
  }
  return text;
}

// An address as Dire Wolf packs the text "CALL>DEST": callsign shifted left and padded with
// shifted spaces; the SSID octet has the reserved bits set and the command/response bit set in
// both addresses (a command frame), the last address marked by its low bit.
void AppendAddress(Bytes& frame, const std::string& call, bool last) {
  for (std::size_t i = 0; i < 6; ++i) {
    frame.push_back(static_cast<std::uint8_t>((i < call.size() ? call[i] : ' ') << 1));
  }
  frame.push_back(static_cast<std::uint8_t>(0xE0 | (last ? 0x01 : 0x00)));
}

void AppendKissFrame(std::string& out, const Bytes& ax25) {
  out += static_cast<char>(kFend);
  out += '\0';  // data frame, port 0
  for (const std::uint8_t byte : ax25) {
    if (byte == kFend) {
      out += static_cast<char>(kFesc);
      out += static_cast<char>(kTfend);
    } else if (byte == kFesc) {
      out += static_cast<char>(kFesc);
      out += static_cast<char>(kTfesc);
    } else {
      out += static_cast<char>(byte);
    }
  }
  out += static_cast<char>(kFend);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: morvik-tnc-lines CAPTURE.kss LINES.txt REFERENCE.kss\n");
    return 2;
  }
  std::ifstream input(argv[1], std::ios::binary);
  if (!input) {
    std::fprintf(stderr, "morvik-tnc-lines: cannot read %s\n", argv[1]);
    return 1;
  }
  const Bytes stream{std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>()};

  std::string lines;
  std::string reference;
  int written = 0;
  int otherStations = 0;
  int tooLong = 0;
  for (const Bytes& kiss : KissFrames(stream)) {
    // Only data frames: the capture's timestamp frames (command 9) carry no AX.25 frame.
    if ((kiss[0] & 0x0F) != 0) continue;
    const std::optional<UiFrame> frame = ParseUi(Bytes(kiss.begin() + 1, kiss.end()));
    if (!frame || frame->source.find(kSource) == std::string::npos) {
      ++otherStations;
      continue;
    }
    const std::string line = kSource + ">" + kDestination + ":" + InfoText(frame->info);
    if (line.size() > kMaxLine) {
      ++tooLong;
      continue;
    }
    lines += line + '\n';
    Bytes ax25;
    AppendAddress(ax25, kDestination, false);
    AppendAddress(ax25, kSource, true);
    ax25.push_back(kUiControl);
    ax25.push_back(kNoLayer3);
    ax25.insert(ax25.end(), frame->info.begin(), frame->info.end());
    AppendKissFrame(reference, ax25);
    ++written;
  }

  std::ofstream linesFile(argv[2], std::ios::binary);
  linesFile << lines;
  std::ofstream referenceFile(argv[3], std::ios::binary);
  referenceFile << reference;
  if (!linesFile.flush() || !referenceFile.flush()) {
    std::fprintf(stderr, "morvik-tnc-lines: cannot write %s or %s\n", argv[2], argv[3]);
    return 1;
  }
  std::fprintf(stderr,
               "morvik-tnc-lines: %d frames written, %d of other stations or not UI, %d too long "
               "for gen_packets\n",
               written, otherStations, tooLong);
  return written > 0 ? 0 : 1;
}
