// The capture file of the live link: what it keeps, a torn end, and what it refuses to write to.
#include "link/capture_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "input/kiss_framer.h"
#include "support/frame_builder.h"
#include "support/test_session.h"

namespace morvik::testing {
namespace {

// Collects copies of the frames the framer hands over, so they can be compared after the file's
// content is gone.
class KeptFrames final : public KissFrameSink {
 public:
  void TakeFrame(std::span<const std::uint8_t> kept, std::size_t) override {
    frames.emplace_back(kept.begin(), kept.end());
  }
  std::vector<Bytes> frames;
};

// Reads a capture back through the program's own KissFramer, so the tests compare frames as a
// reader of the file gets them, with escapes undone. Finish has to follow Feed to tell the framer
// that no more bytes come.
std::vector<Bytes> FramesIn(const std::string& path) {
  const std::string content = ReadFile(path);
  KissFramer framer;
  KeptFrames kept;
  framer.Feed(std::span(reinterpret_cast<const std::uint8_t*>(content.data()), content.size()),
              kept);
  framer.Finish(kept);
  return kept.frames;
}

// The timestamp frame expected before each kept frame: the type byte 0x09, then the time as text.
Bytes Stamp(std::string_view time) {
  Bytes frame{0x09};
  const Bytes text = BytesOf(time);
  frame.insert(frame.end(), text.begin(), text.end());
  return frame;
}

// For tests in which opening must succeed. ADD_FAILURE only records the failure and does not leave
// the function, and without a file there is nothing to return, so the run is aborted.
CaptureFile Opened(const std::string& path) {
  auto opened = CaptureFile::Open(path);
  if (auto* error = std::get_if<IoError>(&opened)) {
    ADD_FAILURE() << error->description;
    std::abort();
  }
  return std::move(std::get<CaptureFile>(opened));
}

TEST(CaptureFileName, IsTheUtcDateInTheCapturesFolder) {
  // 21:01:01 UTC. The last two times are one second apart on either side of midnight UTC, so a
  // name made from local time would fail in most zones.
  EXPECT_EQ(CaptureFileName(1765659661), "captures/2025-12-13.kss");
  EXPECT_EQ(CaptureFileName(1765670399), "captures/2025-12-13.kss");  // 23:59:59
  EXPECT_EQ(CaptureFileName(1765670400), "captures/2025-12-14.kss");
}

TEST(CaptureFile, KeepsEachFrameAfterATimestampFrameOfItsTime) {
  TempDir dir;
  const std::string path = dir.File("captures/2026-03-14.kss");
  {
    CaptureFile file = Opened(path);
    // 0xC0 and 0xDB are the frame end and the escape byte of KISS. They have to be escaped in the
    // file, or this frame would come back cut or changed.
    EXPECT_FALSE(file.Append(TimestampText("2026-03-14 10:21:00"), Bytes{0x00, 0xC0, 0xDB, 0x41}));
    EXPECT_FALSE(file.Append(TimestampText("10:22"), Bytes{0x10, 0x42}));
  }
  EXPECT_EQ(
      FramesIn(path),
      (std::vector<Bytes>{
          Stamp("2026-03-14 10:21:00"), {0x00, 0xC0, 0xDB, 0x41}, Stamp("10:22"), {0x10, 0x42}}));
  // Opened again, the file grows at its end.
  EXPECT_FALSE(Opened(path).Append(TimestampText("10:23"), Bytes{0x00, 0x43}));
  // Four frames from before and two more, as each Append writes a timestamp frame and then the
  // frame itself.
  EXPECT_EQ(FramesIn(path).size(), 6u);
  EXPECT_EQ(FramesIn(path).back(), (Bytes{0x00, 0x43}));
}

// The bytes of the file before it is opened, and those that must be left afterwards.
struct TornCase {
  const char* name;
  std::string before;
  std::string after;
};

class TornCaptureTest : public ::testing::TestWithParam<TornCase> {};

// A frame that was being written when the program stopped is cut away, never read as a frame.
TEST_P(TornCaptureTest, TornEndIsCutWhenOpened) {
  TempDir dir;
  const std::string path = dir.File("c.kss");
  // Opening alone has to cut the file; nothing is appended.
  WriteFile(path, GetParam().before);
  { Opened(path); }
  EXPECT_EQ(ReadFile(path), GetParam().after);
}

// All that follows the last FEND is cut. In TornFrame that FEND is the fifth of 7 bytes, so 5
// stay; without any FEND nothing stays. In LongTornFrame it lies 200000 bytes before the end, so
// the search has to go back that far.
INSTANTIATE_TEST_SUITE_P(
    Ends, TornCaptureTest,
    ::testing::Values(TornCase{"Empty", "", ""},
                      TornCase{"WholeFrames", "\xC0\x00\x41\xC0", "\xC0\x00\x41\xC0"},
                      // The torn frame's opening FEND stays: FEND FEND is no frame.
                      TornCase{"TornFrame", std::string("\xC0\x00\x41\xC0\xC0\x00\x42", 7),
                               std::string("\xC0\x00\x41\xC0\xC0", 5)},
                      TornCase{"OnlyTorn", std::string("\xC0\x00\x42", 3), std::string("\xC0", 1)},
                      TornCase{"NoFendAtAll", "noise", ""},
                      // The FEND that ends a whole frame lies far before the end.
                      TornCase{"LongTornFrame",
                               std::string("\xC0\x00\x41\xC0", 4) + std::string(200000, 'x'),
                               std::string("\xC0\x00\x41\xC0", 4)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CaptureFile, RefusesALinkOrAFifoInItsPlace) {
  TempDir dir;
  const std::string elsewhere = dir.File("elsewhere.kss");
  // The target is an ordinary empty file that could be opened itself, so the refusal is due to the
  // link, and the target must stay empty.
  WriteFile(elsewhere, "");
  std::filesystem::create_symlink(elsewhere, dir.File("link.kss"));
  EXPECT_TRUE(std::holds_alternative<IoError>(CaptureFile::Open(dir.File("link.kss"))));
  EXPECT_EQ(ReadFile(elsewhere), "");
  // A plain open of a FIFO for writing waits until a reader comes. Here there is none, so Open
  // must return with an error instead of waiting.
  ASSERT_EQ(::mkfifo(dir.File("fifo.kss").c_str(), 0600), 0);
  const auto fifo = CaptureFile::Open(dir.File("fifo.kss"));
  ASSERT_TRUE(std::holds_alternative<IoError>(fifo));
  EXPECT_EQ(std::get<IoError>(fifo).description, "not a regular file");
}

}  // namespace
}  // namespace morvik::testing
