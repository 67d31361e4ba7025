// Writes the satellite's frames and recordings from domain values, so that tests and the sample
// recordings state their input as raw channel values, beacon texts, file fragments, KISS files
// and SatNOGS lines instead of byte offsets.
//
// AX.25 frames are given without the KISS command byte: element i of a frame stands at
// FrameBuffer index i + 2.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace morvik::testing {

using Bytes = std::vector<std::uint8_t>;

Bytes BytesOf(std::string_view text);

// An AX.25 UI-frame header: destination and source callsigns (up to six characters, padded with
// blanks), SSID bytes as given, control 03 and protocol identifier F0.
Bytes Ax25Header(std::string_view destination, std::string_view source,
                 std::uint8_t destinationSsid = 0x60, std::uint8_t sourceSsid = 0xE1);

// The 16 header bytes of every frame of Morvik-1: 86A24040404060A2B072B4B400E103F0 (CQ from QX9ZZ
// with a zero sixth callsign byte).
Bytes SatelliteHeader();

// A telemetry frame from raw field values (channels 0 to 39); unset channels are 0.
class TelemetryFrame {
 public:
  TelemetryFrame& Raw(int channel, std::int64_t raw);
  Bytes Ax25() const;

 private:
  std::array<std::int64_t, 40> raw_{};
};

// A beacon: the information field is ":E" followed by text, so the text begins with the marker's M.
Bytes BeaconFrame(std::string_view textFromM);

// A data fragment of a file; the fragment number is sent as three decimal digits in the low 12
// bits of its field (fragment 12 as 0x012).
Bytes FragmentFrame(std::uint16_t fileId, int number, const Bytes& payload);

// The header fragment that announces a file.
Bytes HeaderFragment(std::uint16_t fileId, std::uint16_t fragmentSize, std::uint32_t totalSize,
                     const std::array<std::uint8_t, 8>& digest, std::string_view name);

// Every fragment of a file of 192-byte fragments, header first, which announces the first half of
// the file's MD5; numbers listed in missing are left out.
std::vector<Bytes> DownloadFrames(std::uint16_t fileId, std::string_view name, const Bytes& content,
                                  const std::vector<int>& missing = {});

// The parts one after the other.
Bytes Concat(std::initializer_list<Bytes> parts);

// KISS escaping of a frame's bytes (command byte included).
Bytes KissEscape(const Bytes& bytes);

// A KISS capture: each frame between its own FENDs.
class KissRecording {
 public:
  KissRecording& Frame(const Bytes& ax25, std::uint8_t command = 0);
  KissRecording& Timestamp(std::string_view text);
  KissRecording& RawBytes(const Bytes& bytes);
  const Bytes& Data() const { return data_; }
  void WriteTo(const std::string& path) const;

 private:
  Bytes data_;
};

// A SatNOGS export line: time (19 characters), "|", the frame as upper-case hex, CR LF.
std::string SatnogsLine(std::string_view time, const Bytes& ax25,
                        std::string_view lineEnd = "\r\n");

std::string HexText(const Bytes& bytes);

// FrameHexText of a frame: a blank before every byte's two hex digits and one blank at the end.
std::string HexLine(const Bytes& ax25);

// The two heading lines of the telemetry dump, written out as the window shows them.
std::string DumpHeadingText();

// The start of an "Open Error" box's text for a file, up to its error number.
std::string OpenErrorPrefix(const std::string& path);

void WriteFile(const std::string& path, std::string_view content);
std::string ReadFile(const std::string& path);

}  // namespace morvik::testing
