// Seeds for the fuzz targets, written with the frame builder: valid frames, escapes, timestamps,
// headers and fragments, SatNOGS lines, Continuum lines (among them keys written to collide under
// an unkeyed hash), conf.ini texts, received pictures and TLE files.
//
// usage: make-fuzz-corpus CORPUS_FOLDER (writes kiss/, satnogs/, continuum/, settings/, limits/,
// fragments/, batch/, link/, preview/, capture/, tle/ and journal/ below it)
#include <algorithm>
#include <filesystem>
#include <string>
#include <variant>

#include "influx/point_journal.h"
#include "support/bmp_builder.h"
#include "support/colliding_keys.h"
#include "support/frame_builder.h"
#include "support/test_session.h"

namespace {

using namespace morvik::testing;

std::string AsText(const Bytes& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

Bytes SampleTelemetry(int seed) {
  TelemetryFrame frame;
  for (int c = 0; c < 40; ++c) frame.Raw(c, (seed * 31 + c * 7) % 200);
  frame.Raw(1, 0xC0DBC0DB).Raw(22, -seed).Raw(23, seed);  // bytes that need escaping
  return frame.Ax25();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::filesystem::path root = argv[1];
  for (const char* kind : {"kiss", "satnogs", "continuum", "settings", "fragments", "batch", "link",
                           "preview", "limits", "capture", "tle", "journal"}) {
    std::filesystem::create_directories(root / kind);
  }
  auto write = [&root](const char* kind, const std::string& name, const std::string& content) {
    WriteFile((root / kind / name).string(), content);
  };

  const auto download = DownloadFrames(0x0A1F, "img/pic.jpg", Bytes(700, 0x41), {1});
  KissRecording pass;
  pass.RawBytes({0x00, 0x12}).Timestamp("2026-03-14 10:21:07.250");
  pass.Frame(SampleTelemetry(1)).Frame(BeaconFrame("Morvik-1 hello\r"));
  for (const Bytes& frame : download) pass.Frame(frame);
  pass.Frame(Ax25Header("APRS", "DL1ABC")).RawBytes({0xC0, 0xC0, 0xDB, 0x41, 0xC0});
  write("kiss", "pass.kss", AsText(pass.Data()));
  write("kiss", "telemetry.kss",
        AsText(KissRecording().Timestamp("2026-01-01 00:00:00").Frame(SampleTelemetry(2)).Data()));

  // A link's stream: a first byte choosing KISS (even) or AGWPE (odd) and the length of the
  // pieces it arrives in, then the bytes.
  write("link", "kiss.bin", std::string("\x10", 1) + "cmd:" + AsText(pass.Data()));
  std::string agw("\x07", 1);
  for (const Bytes& frame : download) {
    std::string header(36, '\0');
    header[4] = 'K';
    header[28] = static_cast<char>(frame.size() + 1);
    agw += header + std::string(1, '\0') + AsText(frame);
  }
  std::string other(36, '\0');
  other[4] = 'R';
  other[28] = 3;
  write("link", "agw.bin", agw + other + "2.0");

  // What may lie at the day's capture name: a capture, one torn while a frame was written, one
  // longer than opening looks at, and files of other kinds.
  KissRecording capture;
  for (int i = 0; i < 30; ++i)
    capture.Timestamp("2026-03-14 10:21:0" + std::to_string(i % 10)).Frame(SampleTelemetry(i));
  write("capture", "capture.kss", AsText(capture.Data()));
  write("capture", "torn.kss", AsText(capture.Data()) + std::string("\xC0\x00\x86\xA2", 4));
  write("capture", "torn_stamp.kss", AsText(capture.Data()) + "\xC0\t2026-03-14 10:2");
  write("capture", "earlier_version.kss", "\xC0" + AsText(capture.Data()) + "\xC0");
  write("capture", "kiss_without_stamps.kss",
        AsText(KissRecording().Frame(SampleTelemetry(4)).Data()));
  write("capture", "text.kss", "notes of the pass\r\n");
  write("capture", "zeros.kss", std::string(5000, '\0'));

  // The live push's queue: batches of points, some marked sent, and one torn by a crash.
  {
    TempDir queue;
    std::string journal;
    {
      auto opened = morvik::PointJournal::Open(queue.Path());
      auto& points = std::get<morvik::PointJournal>(opened);
      for (int i = 0; i < 6; ++i) {
        points.Append("telemetry,satellite=Morvik-1,station=local uptime=" + std::to_string(i) +
                      ",nice_battery=8.121 " + std::to_string(1773483660000 + i) + "\n");
      }
      points.MarkSent(2);
      points.Append("beacon,satellite=Morvik-1,station=local text=\"hi \\\"there\\\"\" 1\n");
      journal = ReadFile(points.JournalPath());
    }
    write("journal", "points.journal", journal);
    write("journal", "torn.journal", journal.substr(0, journal.size() - 5));
  }

  std::string satnogs;
  satnogs += SatnogsLine("2026-03-14 10:21:09", SampleTelemetry(3));
  satnogs += SatnogsLine("2026-03-14 10:21:08", BeaconFrame("Morvik-1 hi\r"), "\n");
  for (const Bytes& frame : download) satnogs += SatnogsLine("2026-03-14 10:21:07", frame);
  satnogs += "2026-03-14 10:21:06|86A24040404060A2B072B4B400E103F0FFFFF0|1234|station\r\n";
  satnogs += "not a frame\r\n";
  write("satnogs", "export.csv", satnogs);

  write("continuum", "levels.csv",
        "2026-03-14 10:21:07;-98.5\r\n2026-03-14 10:21:07,-97.5\r2026-03-14 10:21:08;-99;x\n"
        " t ; 1.5\r\nlonely\r\n");
  // Enough keys that an index they could aim at would take minutes over them: the time bound of
  // the run then fails it.
  std::string colliding;
  for (const std::string& key : KeysWithOneStdHash(50000)) colliding += key + ";-98.5\r\n";
  write("continuum", "colliding_keys.csv", colliding);
  write("settings", "conf.ini",
        "# settings\r\nIMAGE_PATH = /pics/\r\nscreenshot=yes\r\nHEXFILE=1\r\n=YES\r\nnoequals\r\n");

  std::string fragments;
  for (const Bytes& frame : download) {
    const Bytes afterMarker(frame.begin() + 19, frame.end());  // FrameBuffer 21 onwards
    fragments += static_cast<char>(std::min<std::size_t>(afterMarker.size(), 255));
    fragments += AsText(afterMarker).substr(0, 255);
  }
  write("fragments", "download.bin", fragments);

  write("batch", "kiss_then_entries.bin",
        std::string("\x00\x00\x0d\x00\x0e\x00\x0f\x00\x0a\x00\x0b\x00\x0c\x00\x10\x00", 16) +
            AsText(pass.Data()));
  write("batch", "satnogs_then_chart.bin",
        std::string("\x01\x00\x02\x00\x07\x00\x09\x1e\x04\x05\x05\x09\x06\x00\x10\x00", 16) +
            satnogs);
  // Received files: announced size, mask of missing fragments (fragment 1 here), content.
  const auto received = [](std::uint32_t size, const std::string& content) {
    std::string head(20, '\0');
    for (int i = 0; i < 4; ++i)
      head[static_cast<std::size_t>(i)] = static_cast<char>(size >> (8 * i));
    head[4] = 0x02;
    return head + content;
  };
  // A 64 x 40 bitmap of 24-bit pixels, and a JPEG whose frame header follows its APP0 segment.
  std::string bitmap(54, '\0');
  for (const auto& [at, value] : std::initializer_list<std::pair<std::size_t, char>>{
           {0, 'B'}, {1, 'M'}, {10, 54}, {14, 40}, {18, 64}, {22, 40}, {26, 1}, {28, 24}})
    bitmap[at] = value;
  bitmap.resize(7734, '\x3C');
  write("preview", "bitmap.bin", received(7734, bitmap));
  const Bytes jpeg{0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 0x4A, 0x46, 0xFF,
                   0xC0, 0x00, 0x11, 0x08, 0x00, 0x28, 0x00, 0x40, 0x03};
  write("preview", "jpeg.bin", received(600, AsText(jpeg) + std::string(582, '\x55')));
  write("preview", "text.bin", received(0xFFFFFFFFu, std::string(500, 'a') + "\r\n\xC3\xA9t\xE9"));
  // BMPs of 1 and 4 bits a pixel without every other of their first 128 fragments, small ones
  // and one of 600 x 600 pixels, whose two decodes differ in scattered pixels. Their middle
  // fragment is missing, so the empty fragment 0 the target adds after it does not come.
  const auto everyOtherMissing = [](const Bytes& content) {
    std::string head(20, '\xAA');
    for (int i = 0; i < 4; ++i)
      head[static_cast<std::size_t>(i)] = static_cast<char>(content.size() >> (8 * i));
    return head + AsText(content);
  };
  const auto grain = [](int x, int y) {
    return static_cast<int>(
        (static_cast<unsigned>(x) * 73856093u ^ static_cast<unsigned>(y) * 19349663u) *
            2654435761u >>
        27);
  };
  write("preview", "bmp-1-bit.bin", everyOtherMissing(IndexedBmp(64, 64, 1, grain)));
  write("preview", "bmp-4-bit.bin", everyOtherMissing(IndexedBmp(64, 80, 4, grain)));
  write("preview", "bmp-1-bit-600.bin", everyOtherMissing(IndexedBmp(600, 600, 1, grain)));

  // TLE files: the sample's three lines, two-line sets of a near-Earth orbit, of a deep-space
  // one and of one that decays within the hour, and an Alpha-5 number.
  write("tle", "morvik1.tle",
        "MORVIK-1\r\n"
        "1 99999U 25217F   26070.36817342  .00001564  00000+0  21574-3 0  9998\r\n"
        "2 99999  97.4012 132.6000 0011427  95.3274 163.9615 15.21947368 30940\r\n");
  write("tle", "catalogue.tle",
        "0 VANGUARD 1\n"
        "1 00005U 58002B   00179.78495062  .00000023  00000-0  28098-4 0  4753\n"
        "2 00005  34.2682 348.7242 1859667 331.7664  19.3264 10.82419157413667\n"
        "1 08195U 75081A   06176.33215444  .00000099  00000-0  11873-3 0   813\n"
        "2 08195  64.1586 279.0717 6877146 264.7651  20.2257  2.00491383225656\n"
        "1 28872U 05037B   05333.02012661  .25992681  00000-0  24476-3 0  1534\n"
        "2 28872  96.4736 157.9986 0303955 244.0492 110.6523 16.46015938 10708\n");
  write("tle", "alpha5.tle",
        "1 A0001U 25217F   26070.36817342  .00001564  00000+0  21574-3 0  9994\n"
        "2 A0001  97.4012 132.6000 0011427  95.3274 163.9615 15.21947368 30946\n");
  return 0;
}
