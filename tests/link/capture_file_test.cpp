// The capture file of the live link: what it keeps, a torn end, what it refuses to cut or write
// to, a write that fails, and the names it moves to.
#include "link/capture_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "input/kiss_framer.h"
#include "support/frame_builder.h"
#include "support/full_disk.h"
#include "support/test_session.h"

namespace morvik::testing {
namespace {

using Kind = CaptureRefusal::Kind;
using namespace std::string_literals;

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

std::string Text(const Bytes& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// What this program writes for one frame: its timestamp frame and the frame.
std::string Written(std::string_view time, const Bytes& payload) {
  return Text(KissRecording().Timestamp(time).Frame(payload).Data());
}

CaptureFile Opened(const std::string& path) {
  auto opened = CaptureFile::Open(path);
  if (auto* refusal = std::get_if<CaptureRefusal>(&opened)) {
    ADD_FAILURE() << RefusalText(path, *refusal);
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

// A frame that was being written when the program stopped is cut away, never read as a frame,
// and nothing else is.
TEST_P(TornCaptureTest, OnlyTheTornEndIsCutWhenOpened) {
  TempDir dir;
  const std::string path = dir.File("c.kss");
  WriteFile(path, GetParam().before);
  { Opened(path); }
  EXPECT_EQ(ReadFile(path), GetParam().after);
}

// "\t" below is byte 9, the command of a timestamp frame.
const std::string kWhole = Written("2026-03-14 10:21:00", {0x41, 0xC0}) + Written("10:22", {0x42});
// A day of frames: the whole frame before a torn end lies far behind the file's first bytes.
const std::string kLongDay = [] {
  std::string day;
  for (int i = 0; i < 2000; ++i) day += Written("2026-03-14 10:21:00", Bytes(200, 0x41));
  return day;
}();

INSTANTIATE_TEST_SUITE_P(
    Ends, TornCaptureTest,
    ::testing::Values(
        TornCase{"Empty", "", ""}, TornCase{"WholeFrames", kWhole, kWhole},
        TornCase{"TornFrame", kWhole + "\xC0\x00\x43\xDB"s, kWhole},
        TornCase{"TornTimestampFrame", kWhole + "\xC0\t10:2", kWhole},
        // The timestamp frame whole, its frame not begun or just begun.
        TornCase{"TimestampFrameAlone", kWhole + "\xC0\t10:23\xC0", kWhole + "\xC0\t10:23\xC0"},
        TornCase{"FrameJustBegun", kWhole + "\xC0", kWhole},
        TornCase{"TornFirstFrame", "\xC0\t2026-03-14 10:2", ""}, TornCase{"OnlyAFend", "\xC0", ""},
        // Earlier versions kept the FEND that opened a torn frame.
        TornCase{"EarlierVersionsFends", "\xC0" + kWhole + "\xC0" + kWhole + "\xC0\xC0\t1",
                 "\xC0" + kWhole + "\xC0" + kWhole},
        TornCase{"LongDayTornFrame", kLongDay + "\xC0\x00"s + std::string(1000, 'x'), kLongDay},
        TornCase{"LongDayWhole", kLongDay, kLongDay}),
    [](const auto& info) { return std::string(info.param.name); });

struct NotACaptureCase {
  const char* name;
  std::string content;
};

class NotACaptureTest : public ::testing::TestWithParam<NotACaptureCase> {};

// A file that this program did not write is neither cut nor written to, whatever its size.
TEST_P(NotACaptureTest, IsRefusedAndLeftAsItIs) {
  TempDir dir;
  const std::string path = dir.File("c.kss");
  WriteFile(path, GetParam().content);
  const auto opened = CaptureFile::Open(path);
  ASSERT_TRUE(std::holds_alternative<CaptureRefusal>(opened));
  EXPECT_EQ(std::get<CaptureRefusal>(opened).kind, Kind::kNotACapture);
  EXPECT_EQ(ReadFile(path), GetParam().content);
}

INSTANTIATE_TEST_SUITE_P(
    Files, NotACaptureTest,
    ::testing::Values(
        NotACaptureCase{"Text", "notes of the pass\r\n"},
        NotACaptureCase{"ZeroBytesWithoutFend", std::string(300000, '\0')},
        NotACaptureCase{"KissWithoutTimestampFrames", "\xC0\x00\x41\xC0\xC0\x00\x42"s},
        NotACaptureCase{"TimeLongerThanAnyWritten", "\xC0\x09" + std::string(30, '1') + "\xC0"},
        NotACaptureCase{"BrokenEscapeInTheTime", "\xC0\x09\x31\xDB\x41\xC0"s},
        NotACaptureCase{"CaptureWithTextAfterIt", kWhole + "the end\r\n"},
        NotACaptureCase{"CaptureWithALongTailWithoutFend",
                        kWhole + "\xC0" + std::string(5000, 'x')},
        NotACaptureCase{"LongFileWithoutFendAtItsEnd",
                        kWhole + std::string(10000, 'x') + "\xC0" + std::string(3000, 'y')}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CaptureFile, RefusesALinkAFolderOrAFifoInItsPlace) {
  TempDir dir;
  const std::string elsewhere = dir.File("elsewhere.kss");
  WriteFile(elsewhere, kWhole + "\xC0\x00"s);
  std::filesystem::create_symlink(elsewhere, dir.File("link.kss"));
  std::filesystem::create_directory(dir.File("folder.kss"));
  ASSERT_EQ(::mkfifo(dir.File("fifo.kss").c_str(), 0600), 0);
  const std::pair<const char*, Kind> cases[] = {{"link.kss", Kind::kSymbolicLink},
                                                {"folder.kss", Kind::kFolder},
                                                {"fifo.kss", Kind::kNotARegularFile}};
  for (const auto& [name, kind] : cases) {
    const auto opened = CaptureFile::Open(dir.File(name));
    ASSERT_TRUE(std::holds_alternative<CaptureRefusal>(opened)) << name;
    EXPECT_EQ(std::get<CaptureRefusal>(opened).kind, kind) << name;
  }
  EXPECT_EQ(ReadFile(elsewhere), kWhole + "\xC0\x00"s);
  EXPECT_EQ(RefusalText("/c/link.kss", {Kind::kSymbolicLink, {}}),
            "/c/link.kss is a symbolic link");
}

// A second program finds the file locked: it neither writes it nor cuts the frame that the first
// may be writing.
TEST(CaptureFile, IsRefusedToASecondOpenWhileTheFirstHoldsIt) {
  TempDir dir;
  const std::string path = dir.File("c.kss");
  WriteFile(path, kWhole);
  std::optional<CaptureFile> first = Opened(path);
  const std::string beingWritten = kWhole + "\xC0\t10:2";
  WriteFile(path, beingWritten);
  const auto second = CaptureFile::Open(path);
  ASSERT_TRUE(std::holds_alternative<CaptureRefusal>(second));
  EXPECT_EQ(std::get<CaptureRefusal>(second).kind, Kind::kWrittenElsewhere);
  EXPECT_EQ(RefusalText(path, std::get<CaptureRefusal>(second)),
            path + " is written by another program");
  EXPECT_EQ(ReadFile(path), beingWritten);
  first.reset();
  EXPECT_TRUE(std::holds_alternative<CaptureFile>(CaptureFile::Open(path)));
}

// A write that fails on a full disk leaves no part of its frame; the next one, with room again,
// follows the last whole frame.
TEST(CaptureFile, AFailedWriteLeavesOnlyWholeFrames) {
  TempDir dir;
  const std::string path = dir.File("c.kss");
  CaptureFile file = Opened(path);
  ASSERT_FALSE(file.Append(TimestampText("10:21"), Bytes{0x00, 0x41}));
  const std::string kept = ReadFile(path);
  {
    FullDiskAfter full(kept.size() + 5);
    const auto error = file.Append(TimestampText("10:22"), Bytes{0x00, 0x42});
    ASSERT_TRUE(error);
    EXPECT_EQ(error->number, EFBIG);
    EXPECT_EQ(ReadFile(path), kept);
  }
  ASSERT_FALSE(file.Append(TimestampText("10:23"), Bytes{0x00, 0x43}));
  EXPECT_EQ(ReadFile(path), kept + Written("10:23", {0x43}));
}

TEST(CaptureFile, KnowsWhenItIsNoLongerAtItsPath) {
  TempDir dir;
  const std::string path = dir.File("c.kss");
  CaptureFile moved = Opened(path);
  EXPECT_TRUE(moved.StillAtItsPath());
  std::filesystem::rename(path, dir.File("elsewhere.kss"));
  EXPECT_FALSE(moved.StillAtItsPath());

  CaptureFile replaced = Opened(path);
  WriteFile(dir.File("new.kss"), "");
  std::filesystem::rename(dir.File("new.kss"), path);
  EXPECT_FALSE(replaced.StillAtItsPath());

  CaptureFile removed = Opened(dir.File("d.kss"));
  std::filesystem::remove(dir.File("d.kss"));
  EXPECT_FALSE(removed.StillAtItsPath());
}

struct DaysCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> files;  // name in captures/, content
  std::string opened;                                      // the name opened
  std::optional<Kind> passedOver;
};

class DaysCaptureTest : public ::testing::TestWithParam<DaysCase> {};

TEST_P(DaysCaptureTest, GoesToTheFirstNameThatIsFreeOrACapture) {
  TempDir dir;
  std::filesystem::create_directory(dir.File("captures"));
  for (const auto& [name, content] : GetParam().files)
    WriteFile(dir.File("captures/" + name), content);
  const std::string day = dir.File("captures/2026-12-14.kss");
  const DaysCapture days = OpenDaysCapture(day);
  ASSERT_TRUE(days.file);
  EXPECT_FALSE(days.refused);
  EXPECT_EQ(days.path, dir.File("captures/" + GetParam().opened));
  EXPECT_EQ(days.file->Path(), days.path);
  EXPECT_EQ(days.passedOver ? std::optional(days.passedOver->kind) : std::nullopt,
            GetParam().passedOver);
  for (const auto& [name, content] : GetParam().files) {
    if (name != GetParam().opened) {
      EXPECT_EQ(ReadFile(dir.File("captures/" + name)), content);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Names, DaysCaptureTest,
    ::testing::Values(
        DaysCase{"Nothing", {}, "2026-12-14.kss", std::nullopt},
        DaysCase{"ACapture", {{"2026-12-14.kss", kWhole}}, "2026-12-14.kss", {}},
        DaysCase{"Text", {{"2026-12-14.kss", "text"}}, "2026-12-14_2.kss", Kind::kNotACapture},
        DaysCase{"TextAndACaptureAfterIt",
                 {{"2026-12-14.kss", "text"}, {"2026-12-14_2.kss", kWhole}},
                 "2026-12-14_2.kss",
                 Kind::kNotACapture},
        DaysCase{"TwoTexts",
                 {{"2026-12-14.kss", "text"}, {"2026-12-14_2.kss", "more text"}},
                 "2026-12-14_3.kss",
                 Kind::kNotACapture}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DaysCapture, ALinkOrAFolderAtTheDaysNameIsPassedOver) {
  TempDir dir;
  const std::string day = dir.File("captures/2026-12-14.kss");
  std::filesystem::create_directories(day);
  EXPECT_EQ(OpenDaysCapture(day).passedOver->kind, Kind::kFolder);
  std::filesystem::remove(day);
  WriteFile(dir.File("other.kss"), kWhole);
  std::filesystem::create_symlink(dir.File("other.kss"), day);
  const DaysCapture days = OpenDaysCapture(day);
  EXPECT_EQ(days.passedOver->kind, Kind::kSymbolicLink);
  EXPECT_EQ(days.path, dir.File("captures/2026-12-14_2.kss"));
}

// A name that another program writes or that cannot be written is not passed over: the frames
// would go to a name that no one looks for.
TEST(DaysCapture, ANameThatCannotBeWrittenIsNotPassedOver) {
  TempDir dir;
  const std::string day = dir.File("captures/2026-12-14.kss");
  {
    const DaysCapture first = OpenDaysCapture(day);
    const DaysCapture second = OpenDaysCapture(day);
    EXPECT_FALSE(second.file);
    EXPECT_EQ(second.path, day);
    EXPECT_EQ(second.refused->kind, Kind::kWrittenElsewhere);
    EXPECT_FALSE(second.passedOver);
  }
  std::filesystem::remove_all(dir.File("captures"));
  WriteFile(dir.File("captures"), "a file where the folder would be");
  const DaysCapture days = OpenDaysCapture(day);
  EXPECT_FALSE(days.file);
  EXPECT_EQ(days.refused->kind, Kind::kCannotWrite);
  EXPECT_EQ(RefusalText(day, *days.refused), "cannot write " + day + ": Not a directory");
  EXPECT_FALSE(std::filesystem::exists(dir.File("captures_2")));
}

}  // namespace
}  // namespace morvik::testing
