// Reassembly of announced files: collecting a file's fragments, the check of present and missing
// fragments, the .bin, filled and dump files, the size check and the rename to the announced name.
#include "downloads/reassembly.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "downloads/announced_name.h"
#include "downloads/file_digest.h"
#include "support/frame_builder.h"
#include "support/store_texts.h"
#include "support/test_session.h"
#include "view/downloads_view.h"

namespace morvik::testing {
namespace {

namespace fs = std::filesystem;
using Entries = std::vector<std::string>;

// Shown as "0A1F" in labels and used in that form for the names 0A1F.bin and 0A1F_filled.bin.
constexpr std::uint16_t kFileId = 0x0A1F;

// The part of a fragment map that stands for count present fragments in a row; missing ones are
// dots in the expected maps.
std::string Blocks(std::size_t count) {
  return std::string(count, kPresentFragmentMark);
}

std::string Text(const Bytes& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// What the satellite announces of a file: the first half of its MD5.
AnnouncedDigest DigestOf(const Bytes& file) {
  AnnouncedDigest digest{};
  const auto md5 = Md5Of(file);
  if (md5) std::copy_n(md5->begin(), digest.size(), digest.begin());
  return digest;
}

// A FileFragments entry: the number text, " | " and the payload as hex.
std::string FragmentEntry(std::string_view number, const Bytes& payload) {
  return std::string(number) + " | " + HexText(payload);
}

// The entry of a missing fragment: 384 hex zeros are 192 zero bytes, one full payload.
std::string Placeholder(std::string_view number) {
  return std::string(number) + " | " + std::string(384, '0');
}

// A fragment frame whose 16-bit number field is given as sent (fragment ten is sent as 0x010).
Bytes FragmentWithNumberField(std::uint16_t fileId, std::uint16_t field, const Bytes& payload) {
  // Builds a normal frame with number 0 first and then overwrites its number field, so fields that
  // are no decimal number, such as 0x000A, can be sent too.
  Bytes frame = FragmentFrame(fileId, 0, payload);
  frame[21] = static_cast<std::uint8_t>(field >> 8);  // FrameBuffer index 23
  frame[22] = static_cast<std::uint8_t>(field & 0xFF);
  return frame;
}

// File content in which every fragment differs from the others.
Bytes Content(std::size_t size) {
  Bytes bytes(size);
  // The term i / 192 shifts the pattern from one fragment to the next, and the cast wraps at 256.
  // Fragments 0, 1 and 2 start with 1, 66 and 131, so a fragment written at another's place shows
  // up in a comparison.
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 192 + 1);
  return bytes;
}

Bytes FragmentOf(const Bytes& content, std::size_t number) {
  // The number must lie within the content, or begin would pass end. The last fragment may be
  // short: number 3 of 700 bytes runs from 576 to 700 and has 124 bytes.
  const std::size_t begin = number * 192;
  const std::size_t end = std::min(begin + 192, content.size());
  return Bytes(content.begin() + static_cast<std::ptrdiff_t>(begin),
               content.begin() + static_cast<std::ptrdiff_t>(end));
}

// The MissingFragments entries of the numbers first to last, each below 1000.
Entries Range(std::int64_t first, std::int64_t last) {
  // Stays empty when last is below first, which the size 0 case relies on with Range(0, -1).
  Entries numbers;
  for (std::int64_t n = first; n <= last; ++n) numbers.push_back(std::to_string(n));
  return numbers;
}

// The progress a reassembly shows, and how it stands each time window events may run.
struct ProgressShown {
  bool visible = false;
  std::int64_t maximum = 0;
  std::int64_t value = 0;
};

// Stands in for the window's progress bar. The setters change now, and each chance for window
// events stores a copy of it, so a test can check both the final state and what a user would have
// seen on the way.
class FakeProgress final : public WorkProgress {
 public:
  void SetVisible(bool visible) override { now.visible = visible; }
  void SetMaximum(std::int64_t maximum) override { now.maximum = maximum; }
  void SetValue(std::int64_t value) override { now.value = value; }
  // Copies the state, since later setter calls would otherwise change what was recorded.
  void LetPendingEventsRun() override { pumped.push_back(now); }

  ProgressShown now;
  std::vector<ProgressShown> pumped;
};

// ---- Reassembly on its own, from a fragment store built of frames ------------------------------

class ReassemblyTest : public ::testing::Test {
 protected:
  // Frames go into the store in the order given, so a test controls the order of arrival.
  void Store(const Bytes& frame) { store.Append(frame); }
  void Store(const std::vector<Bytes>& frames) {
    for (const Bytes& frame : frames) Store(frame);
  }

  static CatalogueEntry Entry(std::int64_t size, std::uint16_t id = kFileId,
                              std::string baseName = "pic.jpg", AnnouncedDigest digest = {}) {
    return {FileId{id}, std::move(baseName), static_cast<std::uint32_t>(size), digest};
  }

  // What a double-click does before the size check.
  FileWritten Assemble(std::int64_t size, std::uint16_t id = kFileId) {
    // The fragments are grouped from the store again on each call, so frames stored after one call
    // are seen by the next. Nothing is renamed here; that happens in CheckSize.
    return reassembly.Assemble(Entry(size, id), FragmentsByFile(store), folder, progress);
  }

  // The images/files tab as the window shows the reassembly.
  DownloadsView View() const {
    // Starts from an empty view each time, so what a test reads comes from this ShowReassembly
    // call and not from an earlier one.
    DownloadsView view;
    ShowReassembly(reassembly, view);
    return view;
  }

  // Needs an earlier Assemble, because the optional ID is read without a check. Bin() and Filled()
  // depend on it as well.
  std::string IdText() const { return FileIdText(*reassembly.CurrentFileId()); }
  std::string Bin() const { return ReadFile(folder + IdText() + ".bin"); }
  std::string Filled() const { return ReadFile(folder + IdText() + "_filled.bin"); }

  // Must be declared before folder, whose initial value uses its path. The subfolder "files" is
  // not created here, so Assemble has to cope with its absence.
  TempDir dir;
  std::string folder = dir.Path() + "/files/";
  FragmentStore store;
  Reassembly reassembly;
  FakeProgress progress;
};

// The fragments arrive as 2, 0, 1, 0, 2 with a fragment of another file between them. The list
// must come out as 0, 1, 2, and the .bin must hold each payload once.
TEST_F(ReassemblyTest, CollectsTheFilesFragmentsInTextOrderAndDropsExactDuplicates) {
  const Bytes content = Content(576);
  const Bytes p0 = FragmentOf(content, 0), p1 = FragmentOf(content, 1), p2 = FragmentOf(content, 2);
  // The first frame of a download is its announcement; the fragments are then stored by hand in
  // mixed order.
  Store(DownloadFrames(kFileId, "pic.jpg", content)[0]);
  Store(FragmentFrame(kFileId, 2, p2));
  Store(FragmentFrame(kFileId, 0, p0));
  Store(FragmentFrame(0x0B00, 1, Bytes(192, 0xEE)));  // another file
  Store(FragmentFrame(kFileId, 1, p1));
  Store(FragmentFrame(kFileId, 0, p0));
  Store(FragmentFrame(kFileId, 2, p2));

  const FileWritten written = Assemble(576);

  EXPECT_EQ(reassembly.FileFragments(),
            (std::vector<FileFragment>{{"000", p0}, {"001", p1}, {"002", p2}}));
  EXPECT_EQ(
      FileFragmentTexts(reassembly),
      (Entries{FragmentEntry("000", p0), FragmentEntry("001", p1), FragmentEntry("002", p2)}));
  EXPECT_EQ(reassembly.CurrentFileId(), FileId{kFileId});
  EXPECT_EQ(reassembly.CurrentFileSize(), 576);
  EXPECT_EQ(written.path, folder + "0A1F.bin");
  EXPECT_EQ(written.error, std::nullopt);
  EXPECT_EQ(Bin(), Text(content));
  ASSERT_TRUE(reassembly.LastCheck().has_value());
  EXPECT_EQ(reassembly.LastCheck()->fragmentCount, 3u);
  EXPECT_EQ(reassembly.LastCheck()->checkNumbers, 3);
  EXPECT_EQ(reassembly.LastCheck()->present, std::vector<bool>(3, true));
  EXPECT_EQ(reassembly.LastCheck()->missingCount, 0u);
  EXPECT_TRUE(reassembly.Missing().Empty());
  EXPECT_EQ(View().currentFileId, "0A1F");
  EXPECT_EQ(View().fragmentCountStore, "3");
  EXPECT_EQ(View().fragmentMap, Blocks(3) + "|");
  EXPECT_EQ(View().segmentCountLabel, "3 segments ok 0 segments missing ");
}

// Two payloads under one number cannot be told right from wrong, so both stay. Entries of the same
// number are ordered by payload, which puts the 0x11 bytes first although they arrived last.
TEST_F(ReassemblyTest, SameNumberWithTwoPayloadsGivesTwoEntriesBothWrittenToTheBin) {
  const Bytes later(192, 0x22), earlier(192, 0x11), p1(192, 0x33);
  Store(FragmentFrame(kFileId, 0, later));
  Store(FragmentFrame(kFileId, 1, p1));
  Store(FragmentFrame(kFileId, 0, earlier));

  const CatalogueEntry entry = Entry(384, kFileId, "x.bin");
  reassembly.Assemble(entry, FragmentsByFile(store), folder, progress);
  // No reason is returned here although the size is wrong, so an empty result does not mean that
  // the file was renamed. LastSizeCheck tells the two apart.
  EXPECT_EQ(reassembly.CheckSize(entry, folder), std::nullopt);

  EXPECT_EQ(FileFragmentTexts(reassembly),
            (Entries{FragmentEntry("000", earlier), FragmentEntry("000", later),
                     FragmentEntry("001", p1)}));
  EXPECT_EQ(View().fragmentCountStore, "3");
  EXPECT_EQ(Bin(), Text(earlier) + Text(later) + Text(p1));
  EXPECT_EQ(View().fragmentMap, Blocks(2) + "|");
  // The filled list has one place for each number and takes the first entry in text order, so the
  // 0x22 payload is left out of it.
  EXPECT_EQ(FilledFragmentTexts(reassembly),
            (Entries{FragmentEntry("000", earlier), FragmentEntry("001", p1)}));
  // The ok count is the number of entries, not of distinct numbers: three entries for a file of
  // two fragments.
  EXPECT_EQ(View().segmentCountLabel, "3 segments ok 0 segments missing ");
  ASSERT_TRUE(reassembly.LastSizeCheck().has_value());
  EXPECT_EQ(reassembly.LastSizeCheck()->result, SizeCheck::Result::kWrong);
  EXPECT_EQ(reassembly.LastSizeCheck()->binName, "0A1F.bin");
  // Three payloads of 192 bytes were written against an announced 384, and that surplus makes the
  // size check fail.
  EXPECT_EQ(reassembly.LastSizeCheck()->length, 576);
  EXPECT_EQ(reassembly.LastSizeCheck()->announced, 384);
  EXPECT_EQ(View().sizeCheckLabel, "Filesize WRONG :-(  -> 576 bytes <-> 384 bytes");
  EXPECT_TRUE(fs::exists(folder + "0A1F.bin"));
  EXPECT_FALSE(fs::exists(folder + "x.bin"));
}

TEST_F(ReassemblyTest, SizeAndDigestOfTheRightFileGiveItItsAnnouncedName) {
  const Bytes content = Content(400);
  Store(DownloadFrames(kFileId, "img/pic.jpg", content));
  const CatalogueEntry entry = Entry(400, kFileId, "pic.jpg", DigestOf(content));
  reassembly.Assemble(entry, FragmentsByFile(store), folder, progress);

  EXPECT_EQ(reassembly.CheckSize(entry, folder), std::nullopt);

  ASSERT_TRUE(reassembly.LastSizeCheck().has_value());
  EXPECT_EQ(reassembly.LastSizeCheck()->result, SizeCheck::Result::kRight);
  EXPECT_EQ(reassembly.LastSizeCheck()->length, 400);
  ASSERT_TRUE(reassembly.LastDigestCheck().has_value());
  EXPECT_TRUE(reassembly.LastDigestCheck()->Right());
  EXPECT_TRUE(reassembly.ProvedRight());
  EXPECT_EQ(View().sizeCheckLabel, "Filesize OK :-)");
  EXPECT_EQ(ReadFile(folder + "pic.jpg"), Text(content));
  EXPECT_FALSE(fs::exists(folder + "0A1F.bin"));
}

TEST_F(ReassemblyTest, AFileOfTheRightSizeWhoseDigestIsWrongKeepsItsIdName) {
  const Bytes content = Content(400);
  Store(DownloadFrames(kFileId, "img/pic.jpg", content));
  AnnouncedDigest wrong = DigestOf(content);
  wrong[7] ^= 0x01;
  const CatalogueEntry entry = Entry(400, kFileId, "pic.jpg", wrong);
  reassembly.Assemble(entry, FragmentsByFile(store), folder, progress);

  EXPECT_EQ(reassembly.CheckSize(entry, folder), std::nullopt);

  EXPECT_EQ(reassembly.LastSizeCheck()->result, SizeCheck::Result::kRight);
  ASSERT_TRUE(reassembly.LastDigestCheck().has_value());
  EXPECT_FALSE(reassembly.LastDigestCheck()->Right());
  EXPECT_EQ(reassembly.LastDigestCheck()->announced, wrong);
  EXPECT_EQ(reassembly.LastDigestCheck()->file, Md5Of(content));
  EXPECT_FALSE(reassembly.ProvedRight());
  EXPECT_EQ(ReadFile(folder + "0A1F.bin"), Text(content));
  EXPECT_FALSE(fs::exists(folder + "pic.jpg"));
}

TEST_F(ReassemblyTest, TheDigestIsThatOfTheBinAsWrittenDuplicatesIncluded) {
  const Bytes content = Content(384);
  Store(DownloadFrames(kFileId, "pic.jpg", content));
  Store(FragmentFrame(kFileId, 0, Bytes(192, 0x22)));  // fragment 0 once more, other bytes
  reassembly.Assemble(Entry(384, kFileId, "pic.jpg", DigestOf(content)), FragmentsByFile(store),
                      folder, progress);
  ASSERT_TRUE(reassembly.LastDigestCheck().has_value());
  EXPECT_EQ(reassembly.LastDigestCheck()->file, Md5Of(BytesOf(Bin())));
  EXPECT_FALSE(reassembly.LastDigestCheck()->Right());
}

TEST_F(ReassemblyTest, SizeCheckSaysWhyTheFileKeepsItsName) {
  Store(DownloadFrames(kFileId, "x", Content(300)));
  fs::create_directories(folder);
  WriteFile(folder + "pic.jpg", "an earlier picture");
  const CatalogueEntry taken = Entry(300, kFileId, "pic.jpg", DigestOf(Content(300)));
  reassembly.Assemble(taken, FragmentsByFile(store), folder, progress);
  const auto why = reassembly.CheckSize(taken, folder);
  ASSERT_TRUE(why.has_value());
  EXPECT_FALSE(why->empty());
  EXPECT_EQ(ReadFile(folder + "pic.jpg"), "an earlier picture");
  EXPECT_TRUE(fs::exists(folder + "0A1F.bin"));

  const CatalogueEntry unsafe = Entry(300, kFileId, "..", DigestOf(Content(300)));
  reassembly.Assemble(unsafe, FragmentsByFile(store), folder, progress);
  EXPECT_EQ(reassembly.CheckSize(unsafe, folder), SafeFileName("..").whyNot);
  EXPECT_EQ(View().sizeCheckLabel, "Filesize OK :-)");
}

TEST_F(ReassemblyTest, HeaderFragmentAndAnyNumberTextFFFNeverEnterFileFragments) {
  const Bytes p0(192, 0x01);
  Store(HeaderFragment(kFileId, 192, 192, {}, "pic.jpg"));
  Store(FragmentWithNumberField(kFileId, 0x0FFF, Bytes(192, 0x02)));
  // The number text has three digits, so the top digit F is left out and this field reads "FFF"
  // just like 0x0FFF.
  Store(FragmentWithNumberField(kFileId, 0xFFFF, Bytes(192, 0x03)));
  Store(FragmentFrame(kFileId, 0, p0));

  Assemble(192);

  EXPECT_EQ(FileFragmentTexts(reassembly), Entries{FragmentEntry("000", p0)});
  EXPECT_EQ(View().fragmentCountStore, "1");
  EXPECT_EQ(Bin(), Text(p0));
}

// The number text looks like hex but counts in tens: "010" is fragment ten, not sixteen. "00A"
// reads as 0 and therefore fills place 0, so numbers 1 to 9 are missing out of 0 to 10.
TEST_F(ReassemblyTest, FragmentNumberTextIsReadAsDecimalDigits) {
  const Bytes ten(192, 0x10), hexA(192, 0x0A);
  Store(FragmentWithNumberField(kFileId, 0x0010, ten));   // "010": fragment ten
  Store(FragmentWithNumberField(kFileId, 0x000A, hexA));  // "00A" reads as 0

  Assemble(11 * 192);

  EXPECT_EQ(FileFragmentTexts(reassembly),
            (Entries{FragmentEntry("00A", hexA), FragmentEntry("010", ten)}));
  EXPECT_EQ(View().fragmentMap, Blocks(1) + std::string(9, '.') + Blocks(1) + "|");
  EXPECT_EQ(MissingFragmentTexts(reassembly.Missing()), Range(1, 9));
  const Entries filled = FilledFragmentTexts(reassembly);
  ASSERT_EQ(filled.size(), 11u);
  // The entry keeps its own number text "00A" although it stands at place 0.
  EXPECT_EQ(filled[0], FragmentEntry("00A", hexA));
  EXPECT_EQ(filled[1], Placeholder("001"));
  EXPECT_EQ(filled[10], FragmentEntry("010", ten));
  EXPECT_EQ(View().segmentCountLabel, "2 segments ok 9 segments missing ");
}

// A frame that ends inside its number field has a shorter number text and no payload; its line
// comes before those of longer numbers, and its digits still name a fragment.
TEST_F(ReassemblyTest, FrameEndingInsideTheNumberFieldIsAFragmentOfItsDigits) {
  const Bytes p0(192, 0x01), p1(192, 0x02);
  Bytes endsAtByte23 = FragmentFrame(kFileId, 1, p1);
  endsAtByte23.resize(22);  // the last byte is FrameBuffer 23, the number's first digit is "0"
  Bytes endsAtTheFileId = FragmentFrame(kFileId, 1, p1);
  // FrameBuffer positions are two higher than those in the frame, so 21 bytes end with FrameBuffer
  // byte 22, just before the number.
  endsAtTheFileId.resize(21);  // no number at all
  Bytes endsInsideTheFileId = FragmentFrame(kFileId, 1, p1);
  endsInsideTheFileId.resize(20);  // not of any file
  Store(FragmentFrame(kFileId, 0, p0));
  Store(endsAtByte23);
  Store(FragmentFrame(kFileId, 1, p1));
  Store(endsAtTheFileId);
  Store(endsInsideTheFileId);

  Assemble(3 * 192);

  // A shorter text sorts before a longer one that starts with it, which gives "", "0", "000",
  // "001". The frame cut inside its file ID has no entry.
  EXPECT_EQ(reassembly.FileFragments(),
            (std::vector<FileFragment>{{"", {}}, {"0", {}}, {"000", p0}, {"001", p1}}));
  EXPECT_EQ(FileFragmentTexts(reassembly),
            (Entries{" | ", "0 | ", FragmentEntry("000", p0), FragmentEntry("001", p1)}));
  // Both short ones read as fragment 0, and the first line of number 0 is the empty number's.
  EXPECT_EQ(FilledFragmentTexts(reassembly),
            (Entries{" | ", FragmentEntry("001", p1), Placeholder("002")}));
  EXPECT_EQ(MissingFragmentTexts(reassembly.Missing()), Entries{"2"});
  EXPECT_EQ(View().fragmentMap, Blocks(2) + ".|");
  // The two entries without payload count as ok as well, so the label says 4 although just two
  // numbers are present.
  EXPECT_EQ(View().segmentCountLabel, "4 segments ok 1 segments missing ");
  // Entries without payload add nothing to the .bin, so p0 is still written there.
  EXPECT_EQ(Bin(), Text(p0) + Text(p1));

  reassembly.WriteFilledFile(folder);
  // The filled file follows the filled list, where number 0 belongs to the empty entry. Its 192
  // bytes are therefore zeros even though "000" with p0 was received.
  EXPECT_EQ(Filled(), std::string(192, '\0') + Text(p1) + std::string(192, '\0'));
}

// An announced size and how many fragments a file of that size has.
struct CheckRangeCase {
  std::int64_t size;
  std::size_t checkNumbers;
};

// ReassemblyTest has no parameter of its own, so the parameter interface is added beside it and
// the fixture's helpers stay usable.
class CheckRangeTest : public ReassemblyTest,
                       public ::testing::WithParamInterface<CheckRangeCase> {};

TEST_P(CheckRangeTest, ChecksTheFragmentsTheFileReallyHas) {
  // A fragment of another file makes sure that the store is not empty while this file still has no
  // fragment at all.
  Store(FragmentFrame(0x0B00, 0, Bytes(192, 1)));  // not this file's
  Assemble(GetParam().size);

  // The count is the size divided by 192, rounded up: 480 gives (480 + 191) / 192 = 3.
  const std::size_t count = GetParam().checkNumbers;
  EXPECT_EQ(reassembly.LastCheck()->checkNumbers, static_cast<std::int64_t>(count));
  EXPECT_EQ(View().fragmentMap, std::string(count, '.') + "|");
  EXPECT_EQ(MissingFragmentTexts(reassembly.Missing()),
            Range(0, static_cast<std::int64_t>(count) - 1));
  EXPECT_EQ(reassembly.Filled().Size(), count);
  EXPECT_EQ(View().segmentCountLabel,
            "0 segments ok " + std::to_string(count) + " segments missing ");
  // The bar's maximum is the last check number, one below the count. Size 0 has no check number,
  // so the maximum must be 0 and not -1.
  EXPECT_EQ(progress.now.maximum, count == 0 ? 0 : static_cast<std::int64_t>(count) - 1);
  EXPECT_EQ(progress.pumped.size(), count);
}

// The pairs 192 and 193, and 1920 and 1921, sit on both sides of a fragment border; one byte more
// must add one check number.
INSTANTIATE_TEST_SUITE_P(Sizes, CheckRangeTest,
                         ::testing::Values(CheckRangeCase{0, 0}, CheckRangeCase{1, 1},
                                           CheckRangeCase{192, 1}, CheckRangeCase{193, 2},
                                           CheckRangeCase{480, 3}, CheckRangeCase{1056, 6},
                                           CheckRangeCase{1920, 10}, CheckRangeCase{1921, 11}),
                         [](const auto& info) { return "Size" + std::to_string(info.param.size); });

// A number text has three digits, so fragments from 1000 on cannot be received by number. They are
// held as one range entry, because a list of 22 million entries would cost too much time and
// memory.
TEST_F(ReassemblyTest, LargestAnnouncedSizeKeepsTheUnnumberedCheckNumbersAsOneEntry) {
  Store(FragmentFrame(kFileId, 999, Bytes(192, 0xAB)));

  Assemble(4294967295u);

  // (4294967295 + 191) / 192 is 22369622, so the check numbers run from 0 to 22369621.
  const std::int64_t checkNumbers = (4294967295ll + 191) / 192;
  ASSERT_TRUE(reassembly.LastCheck().has_value());
  EXPECT_EQ(reassembly.LastCheck()->checkNumbers, checkNumbers);
  EXPECT_EQ(reassembly.LastCheck()->present.size(), 1000u);
  EXPECT_EQ(reassembly.LastCheck()->missingCount, static_cast<std::size_t>(checkNumbers) - 1);
  const MissingFragments& missing = reassembly.Missing();
  // Count() tells how many fragments are missing, while Size() tells how many entries list them:
  // 999 single numbers and one range.
  EXPECT_EQ(missing.Count(), static_cast<std::size_t>(checkNumbers) - 1);
  ASSERT_EQ(missing.Size(), 1000u);
  EXPECT_EQ(missing.EntryText(998), "998");
  EXPECT_EQ(missing.EntryText(999), "1000-22369621");
  ASSERT_EQ(reassembly.Filled().Size(), 1001u);
  EXPECT_EQ(reassembly.Filled().EntryText(999), FragmentEntry("999", Bytes(192, 0xAB)));
  EXPECT_EQ(reassembly.Filled().EntryText(1000), "1000-22369621");
  // The plus sign stands for the range beyond 999, in place of millions of dots.
  EXPECT_EQ(View().fragmentMap, std::string(999, '.') + Blocks(1) + "+|");
  EXPECT_EQ(View().segmentCountLabel, "1 segments ok 22369621 segments missing ");
  // One pump per numbered check number, one for all the others.
  EXPECT_EQ(progress.pumped.size(), 1001u);
  EXPECT_EQ(progress.pumped.back().value, checkNumbers - 1);
}

// 1920 is exactly 10 * 192, so there must be no eleventh check number that would be reported
// missing for a complete file.
TEST_F(ReassemblyTest, TenFragmentsOfA1920ByteFileLeaveNothingMissing) {
  const Bytes content = Content(1920);
  Store(DownloadFrames(kFileId, "pic.jpg", content));

  Assemble(1920);

  EXPECT_EQ(View().fragmentMap, Blocks(10) + "|");
  EXPECT_TRUE(reassembly.Missing().Empty());
  EXPECT_EQ(View().segmentCountLabel, "10 segments ok 0 segments missing ");
  EXPECT_EQ(FilledFragmentTexts(reassembly), FileFragmentTexts(reassembly));
  EXPECT_EQ(Bin(), Text(content));
}

// 960 bytes are fragments 0 to 4, and number 7 lies outside them. It does not enter the map but
// still counts as ok and goes into the .bin, so 4 ok and 2 missing add up to more than the file's
// 5 fragments.
TEST_F(ReassemblyTest, MapShowsEachCheckNumberAndFragmentsBeyondTheFileStillCountAsOk) {
  const Bytes content = Content(960);
  const Bytes beyond(192, 0x77);
  Store(DownloadFrames(kFileId, "pic.jpg", content, {1, 4}));
  Store(FragmentFrame(kFileId, 7, beyond));

  Assemble(960);

  EXPECT_EQ(reassembly.LastCheck()->present, (std::vector<bool>{true, false, true, true, false}));
  EXPECT_EQ(View().fragmentMap, Blocks(1) + "." + Blocks(2) + ".|");
  EXPECT_EQ(MissingFragmentTexts(reassembly.Missing()), (Entries{"1", "4"}));
  EXPECT_EQ(View().fragmentCountStore, "4");
  EXPECT_EQ(View().segmentCountLabel, "4 segments ok 2 segments missing ");
  EXPECT_EQ(Bin(), Text(FragmentOf(content, 0)) + Text(FragmentOf(content, 2)) +
                       Text(FragmentOf(content, 3)) + Text(beyond));
}

TEST_F(ReassemblyTest, FilledFragmentsHoldTheFirstEntryOfEachNumberOrAPlaceholder) {
  const Bytes high(192, 0x99), low(192, 0x55), last(192, 0x12);
  Store(FragmentFrame(kFileId, 5, high));
  Store(FragmentFrame(kFileId, 5, low));
  Store(FragmentFrame(kFileId, 999, last));

  // A size of 1001 fragments leaves just number 1000 beyond the three digits, the smallest range
  // there can be; it is still written as "1000-1000".
  Assemble(192 * 1001);  // check numbers 0 to 1000

  const FilledFragments& filled = reassembly.Filled();
  ASSERT_EQ(filled.Size(), 1001u);
  EXPECT_EQ(filled.EntryText(0), Placeholder("000"));
  // A null result marks a place without a received fragment, so it has to be tested before it is
  // followed.
  EXPECT_EQ(filled.Found(0), nullptr);
  EXPECT_EQ(filled.EntryText(5), FragmentEntry("005", low));
  ASSERT_NE(filled.Found(5), nullptr);
  EXPECT_EQ(*filled.Found(5), (FileFragment{"005", low}));
  EXPECT_EQ(filled.EntryText(42), Placeholder("042"));
  EXPECT_EQ(filled.EntryText(999), FragmentEntry("999", last));
  EXPECT_EQ(filled.EntryText(1000), "1000-1000");
  EXPECT_EQ(filled.Found(1000), nullptr);
  // Numbers 0 to 998 without 5 are 998, and number 1000 makes 999. Because 5 is absent, number n
  // above it stands at place n - 1: entry 997 is "998".
  EXPECT_EQ(reassembly.Missing().Count(), 999u);
  ASSERT_EQ(reassembly.Missing().Size(), 999u);
  EXPECT_EQ(reassembly.Missing().EntryText(997), "998");
  EXPECT_EQ(reassembly.Missing().EntryText(998), "1000-1000");
  // One mark for each number from 0 to 999, one plus sign for the range and the closing bar.
  EXPECT_EQ(View().fragmentMap.size(), 1002u);
  EXPECT_EQ(View().segmentCountLabel, "3 segments ok 999 segments missing ");
}

// Unlike the .bin, which joins what arrived, the filled file keeps each fragment at number * 192
// and leaves zeros in the gaps. The last fragment is short, so the file must end at byte 700 and
// not at 768.
TEST_F(ReassemblyTest, FilledFileIsTheAnnouncedSizeWithEveryFragmentAtItsOffset) {
  const Bytes content = Content(700);  // fragments 0 to 3, the last one of 124 bytes
  Store(DownloadFrames(kFileId, "pic.jpg", content, {1, 3}));
  Assemble(700);

  const auto written = reassembly.WriteFilledFile(folder);

  ASSERT_TRUE(written.has_value());
  EXPECT_EQ(written->path, folder + "0A1F_filled.bin");
  EXPECT_EQ(written->error, std::nullopt);
  std::string expected = Text(content);
  // Clears fragment 1, bytes 192 to 383; the next line clears fragment 3 from byte 576 to the end.
  std::fill(expected.begin() + 192, expected.begin() + 384, '\0');
  std::fill(expected.begin() + 576, expected.end(), '\0');
  EXPECT_EQ(Filled(), expected);
}

// Each place in the filled file is 192 bytes wide: 10 bytes are padded with 182 zeros and 200 are
// cut to 192, or the fragments after them would shift. The .bin keeps the payloads as received and
// in full.
TEST_F(ReassemblyTest, FilledFilePadsShortPayloadsAndCutsLongOnes) {
  Store(FragmentFrame(kFileId, 0, Bytes(10, 'A')));
  Store(FragmentFrame(kFileId, 1, Bytes(192, 'D')));
  Store(FragmentFrame(kFileId, 1, Bytes(200, 'B')));  // first of number 1 in text order
  Store(FragmentFrame(kFileId, 2, Bytes(116, 'C')));
  Assemble(500);

  reassembly.WriteFilledFile(folder);

  EXPECT_EQ(Filled(), std::string(10, 'A') + std::string(182, '\0') + std::string(192, 'B') +
                          std::string(116, 'C'));
  EXPECT_EQ(Bin(), std::string(10, 'A') + std::string(200, 'B') + std::string(192, 'D') +
                       std::string(116, 'C'));
}

// The file goes on past the last number that can be received, so its final 10 bytes, from fragment
// 1000, must be there as zeros.
TEST_F(ReassemblyTest, FilledFileReachesBeyondCheckNumber999) {
  Store(FragmentFrame(kFileId, 999, Bytes(192, 0xAB)));
  Assemble(192 * 1000 + 10);

  reassembly.WriteFilledFile(folder);

  const std::string filled = Filled();
  ASSERT_EQ(filled.size(), 192u * 1000 + 10);
  EXPECT_EQ(filled.substr(0, 192 * 999), std::string(192 * 999, '\0'));
  EXPECT_EQ(filled.substr(192 * 999, 192), std::string(192, '\xAB'));
  EXPECT_EQ(filled.substr(192 * 1000), std::string(10, '\0'));
}

// Without a current file there is neither a name nor a size. The empty result says that nothing
// was tried, unlike a result that carries an error, and the folder is not created either.
TEST_F(ReassemblyTest, WriteFilledFileBeforeAnyReassemblyDoesNothing) {
  EXPECT_EQ(reassembly.WriteFilledFile(folder), std::nullopt);
  EXPECT_FALSE(fs::exists(folder));
}

TEST_F(ReassemblyTest, UnwritableFolderIsReportedAndTheCheckStillRuns) {
  // A plain file where the folder should be makes both creating the folder and opening a file in
  // it fail with ENOTDIR.
  WriteFile(dir.Path() + "/files", "not a folder");
  Store(DownloadFrames(kFileId, "pic.jpg", Content(400), {1}));

  const FileWritten written = Assemble(400);

  // The path is filled in on failure too, so that a message can name the file that was not
  // written.
  EXPECT_EQ(written.path, folder + "0A1F.bin");
  ASSERT_TRUE(written.error.has_value());
  EXPECT_EQ(written.error->number, ENOTDIR);
  // The check works on the fragments in memory, so a failed write must not stop it or change its
  // results.
  EXPECT_EQ(View().fragmentMap, Blocks(1) + "." + Blocks(1) + "|");
  EXPECT_EQ(MissingFragmentTexts(reassembly.Missing()), Entries{"1"});
  EXPECT_EQ(View().segmentCountLabel, "2 segments ok 1 segments missing ");

  const auto filled = reassembly.WriteFilledFile(folder);
  ASSERT_TRUE(filled.has_value());
  EXPECT_EQ(filled->path, folder + "0A1F_filled.bin");
  ASSERT_TRUE(filled->error.has_value());
  EXPECT_EQ(filled->error->number, ENOTDIR);
  EXPECT_EQ(ReadFile(dir.Path() + "/files"), "not a folder");
}

TEST_F(ReassemblyTest, CheckLoopLetsEventsRunOncePerCheckNumberAndHidesTheProgressAfterwards) {
  // Forty fragments of another file show that the number of pauses follows this file's check
  // numbers and not the size of the store.
  for (int i = 0; i < 40; ++i) Store(FragmentFrame(0x0B00, i, Bytes(192, 1)));
  Store(DownloadFrames(kFileId, "pic.jpg", Content(1920), {4}));

  Assemble(1920);

  ASSERT_EQ(progress.pumped.size(), 10u);
  for (std::size_t n = 0; n < progress.pumped.size(); ++n) {
    EXPECT_TRUE(progress.pumped[n].visible) << n;
    EXPECT_EQ(progress.pumped[n].maximum, 9) << n;
    // The value is set before the events run, so the bar stands at n while number n is being
    // checked.
    EXPECT_EQ(progress.pumped[n].value, static_cast<std::int64_t>(n)) << n;
  }
  EXPECT_FALSE(progress.now.visible);
  // Hiding the bar leaves its maximum as it was; 9 is the last of ten check numbers.
  EXPECT_EQ(progress.now.maximum, 9);
}

TEST_F(ReassemblyTest, FragmentDumpListsFileFragmentsOnePerLine) {
  const Bytes content = Content(400);
  Store(DownloadFrames(kFileId, "pic.jpg", content, {1}));
  Assemble(400);

  const std::string path = dir.File("dump.txt");
  // An empty result means success here, the reverse of WriteFilledFile, where it means that
  // nothing was written.
  EXPECT_EQ(reassembly.WriteFragmentDump(path), std::nullopt);

  // Each line, the last one included, ends with CR LF. Missing fragments have no line, so 000 is
  // followed by 002.
  EXPECT_EQ(ReadFile(path), FragmentEntry("000", FragmentOf(content, 0)) + "\r\n" +
                                FragmentEntry("002", FragmentOf(content, 2)) + "\r\n");

  const auto error = reassembly.WriteFragmentDump(dir.File("no-such-folder/dump.txt"));
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->number, ENOENT);
}

// The two lists are emptied separately, and neither call may touch the other list or the texts
// already shown.
TEST_F(ReassemblyTest, ForgettingEmptiesOneListAndKeepsTheCheckResults) {
  Store(DownloadFrames(kFileId, "pic.jpg", Content(700), {1}));
  Assemble(700);
  const DownloadsView before = View();
  // Taken as texts before anything is forgotten. The filled list must still give the same payloads
  // once the file fragments are gone.
  const Entries filledBefore = FilledFragmentTexts(reassembly);

  reassembly.ForgetFileFragments();
  EXPECT_TRUE(reassembly.FileFragments().empty());
  EXPECT_EQ(MissingFragmentTexts(reassembly.Missing()), Entries{"1"});

  reassembly.ForgetMissingFragments();
  EXPECT_TRUE(reassembly.Missing().Empty());
  EXPECT_EQ(FilledFragmentTexts(reassembly), filledBefore);
  EXPECT_EQ(reassembly.CurrentFileId(), FileId{kFileId});
  EXPECT_EQ(reassembly.CurrentFileSize(), 700);
  EXPECT_EQ(View().fragmentMap, before.fragmentMap);
  EXPECT_EQ(View().fragmentCountStore, before.fragmentCountStore);
  EXPECT_EQ(View().segmentCountLabel, before.segmentCountLabel);
}

// ---- Reassembly through the session ------------------------------------------------------------

KissRecording Download(std::uint16_t fileId, std::string_view name, const Bytes& content,
                       const std::vector<int>& missing = {}) {
  // The numbers in missing are left out of the recording, while the announcement still gives the
  // full size of the content.
  KissRecording recording;
  for (const Bytes& frame : DownloadFrames(fileId, name, content, missing)) recording.Frame(frame);
  return recording;
}

class SessionReassemblyTest : public ::testing::Test {
 protected:
  void Load(const KissRecording& recording, const std::string& name = "pass.kss") {
    // Recordings are written to a folder of their own, so they do not turn up in HomeContents().
    const std::string path = inputs.File(name);
    recording.WriteTo(path);
    session.LoadKiss({path});
  }
  const SessionState& State() const { return InspectState(session); }
  // Returns a reference to the session's live object. A test that compares before and after has to
  // take a copy first.
  const Reassembly& Result() const { return InspectState(session).reassembly; }
  // The images/files tab as the window shows it.
  const DownloadsView& Shown() const { return InspectState(session).presenter.Window().downloads; }
  std::string FilesFolder() const { return session.home.Path() + "/files/"; }

  // Every file and folder in the program folder, as paths relative to it.
  std::set<std::string> HomeContents() const {
    std::set<std::string> contents;
    // Goes into subfolders and lists folders too, so "files" appears beside "files/pic.jpg".
    // Comparing the whole set also catches files that should not have been left behind.
    for (const auto& item : fs::recursive_directory_iterator(session.home.Path()))
      contents.insert(fs::relative(item.path(), session.home.Path()).string());
    return contents;
  }

  TempDir inputs;
  TestSession session;
};

TEST_F(SessionReassemblyTest, CompleteDownloadPassesTheSizeCheckAndTakesItsAnnouncedName) {
  const Bytes content = Content(700);
  std::vector<Bytes> frames = DownloadFrames(kFileId, "img/pic.jpg", content);
  KissRecording recording;
  recording.Frame(frames[0]);
  // Counts down to 1 because frame 0, the announcement, is already recorded. Stopping there also
  // keeps the unsigned index from wrapping.
  for (std::size_t i = frames.size() - 1; i >= 1; --i) recording.Frame(frames[i]);  // last first
  Load(recording);

  session->OpenCatalogueEntry(FileId{kFileId});

  EXPECT_EQ(Shown().sizeCheckLabel, "Filesize OK :-)");
  EXPECT_EQ(ReadFile(FilesFolder() + "pic.jpg"), Text(content));
  // 0A1F.bin is absent because it was renamed; a copy would have left it in the set.
  EXPECT_EQ(HomeContents(), (std::set<std::string>{"files", "files.txt", "files/pic.jpg"}));
  EXPECT_EQ(Result().CurrentFileId(), FileId{kFileId});
  EXPECT_EQ(Shown().currentFileId, "0A1F");
  EXPECT_EQ(Result().CurrentFileSize(), 700);
  EXPECT_EQ(Shown().fragmentCountStore, "4");
  EXPECT_EQ(Shown().fragmentMap, Blocks(4) + "|");
  EXPECT_EQ(Shown().segmentCountLabel, "4 segments ok 0 segments missing ");
  EXPECT_EQ(CatalogueLines(State().fragments.Catalogue()), Entries{"0A1F | pic.jpg | 700"});
  // The box shows the announced name with its path, while the catalogue line and the file use the
  // part after the last slash.
  EXPECT_EQ(State().presenter.Window().downloads.fileNameBox, "img/pic.jpg");
  EXPECT_EQ(State().presenter.Window().status.statusLine,
            "pass.kss loaded: 0 records, 0 beacon lines, 1 file announced");
}

TEST_F(SessionReassemblyTest, IncompleteDownloadKeepsItsIdNameAndFillsTheGaps) {
  const Bytes content = Content(700);
  Load(Download(kFileId, "img/pic.jpg", content, {3}));

  session->OpenCatalogueEntry(FileId{kFileId});
  // Takes no file ID: it works on the file reassembled last, so an entry has to be opened first.
  session->WriteFilledFile();

  EXPECT_EQ(Shown().sizeCheckLabel, "Filesize WRONG :-(  -> 576 bytes <-> 700 bytes");
  // The missing fragment is the last one, so the .bin is simply the first 3 * 192 = 576 bytes of
  // the content.
  EXPECT_EQ(ReadFile(FilesFolder() + "0A1F.bin"), Text(content).substr(0, 576));
  EXPECT_EQ(ReadFile(FilesFolder() + "0A1F_filled.bin"),
            Text(content).substr(0, 576) + std::string(124, '\0'));
  EXPECT_FALSE(fs::exists(FilesFolder() + "pic.jpg"));
  EXPECT_EQ(MissingFragmentTexts(Result().Missing()), Entries{"3"});
  EXPECT_EQ(RowTexts(*Shown().missingFragments), Entries{"3"});
  EXPECT_EQ(Shown().fragmentMap, Blocks(3) + ".|");
  EXPECT_EQ(Shown().segmentCountLabel, "3 segments ok 1 segments missing ");
}

struct AnnouncedNameCase {
  const char* label;
  std::string announced;  // the name in the header fragment
  std::string baseName;   // as the catalogue shows it
  std::string fileName;   // the name the file takes in the files folder; empty: keeps its ID name
};

class UntrustedNameTest : public SessionReassemblyTest,
                          public ::testing::WithParamInterface<AnnouncedNameCase> {};

// Each case is a complete file of the right size, so the announced name alone decides where it
// ends up. The exact folder listing shows that nothing was written anywhere else in the program
// folder.
TEST_P(UntrustedNameTest, FileStaysInTheFilesFolderUnderASafeName) {
  const AnnouncedNameCase& c = GetParam();
  const Bytes content = Content(300);
  Load(Download(kFileId, c.announced, content));
  // Copied before the entry is opened. A successful rename must leave the message of the load in
  // place.
  const std::string statusOfTheLoad = State().presenter.Window().status.statusLine;

  session->OpenCatalogueEntry(FileId{kFileId});

  EXPECT_EQ(Shown().sizeCheckLabel, "Filesize OK :-)");
  const std::string kept = c.fileName.empty() ? "0A1F.bin" : c.fileName;
  EXPECT_EQ(HomeContents(), (std::set<std::string>{"files", "files.txt", "files/" + kept}));
  EXPECT_EQ(ReadFile(FilesFolder() + kept), Text(content));
  // A name that cannot be used is reported in the status line. The text after the prefix is left
  // open, so just the start is compared.
  if (c.fileName.empty()) {
    EXPECT_EQ(State().presenter.Window().status.statusLine.rfind("0A1F.bin keeps its name: ", 0),
              0u)
        << State().presenter.Window().status.statusLine;
  } else {
    EXPECT_EQ(State().presenter.Window().status.statusLine, statusOfTheLoad);
  }
  EXPECT_EQ(CatalogueLines(State().fragments.Catalogue()),
            Entries{"0A1F | " + c.baseName + " | 300"});
  EXPECT_EQ(State().presenter.Window().downloads.fileNameBox, c.announced);
}

// Characters that cannot stand in a name each become one underscore, so a<b>"c?*.jpg turns into
// a_b__c__.jpg. Dots and blanks at the end are dropped instead. Device names are refused whatever
// their case or ending, yet CONSOLE.txt is fine because the whole part before the dot counts. A
// length of 255 is the longest accepted; a longer name is refused, not cut.
INSTANTIATE_TEST_SUITE_P(
    Names, UntrustedNameTest,
    ::testing::Values(
        AnnouncedNameCase{"DotDotInThePath", "img/../x", "x", "x"},
        AnnouncedNameCase{"Backslashes", "..\\..\\evil.txt", "..\\..\\evil.txt", ".._.._evil.txt"},
        AnnouncedNameCase{"DriveAndBackslash", "C:\\x.txt", "C:\\x.txt", "C__x.txt"},
        AnnouncedNameCase{"ControlBytes",
                          "a\rb\x1B"
                          "c.txt",
                          "a\rb\x1B"
                          "c.txt",
                          "a_b_c.txt"},
        AnnouncedNameCase{"RefusedCharacters", "a<b>\"c?*.jpg", "a<b>\"c?*.jpg", "a_b__c__.jpg"},
        AnnouncedNameCase{"TrailingDotsAndBlanks", "report. . ", "report. . ", "report"},
        AnnouncedNameCase{"DeviceName", "CON.txt", "CON.txt", ""},
        AnnouncedNameCase{"DeviceNameInAnyCase", "img/lpt9.tar.gz", "lpt9.tar.gz", ""},
        AnnouncedNameCase{"NotADeviceName", "CONSOLE.txt", "CONSOLE.txt", "CONSOLE.txt"},
        AnnouncedNameCase{"DotDot", "img/..", "..", ""}, AnnouncedNameCase{"Dot", ".", ".", ""},
        AnnouncedNameCase{"OnlyDots", "...", "...", ""},
        AnnouncedNameCase{"EmptyBaseName", "img/", "", ""},
        AnnouncedNameCase{"LongerThan255", std::string(300, 'a'), std::string(300, 'a'), ""},
        AnnouncedNameCase{"Exactly255", std::string(255, 'b'), std::string(255, 'b'),
                          std::string(255, 'b')}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(SessionReassemblyTest, ExistingFileOfTheAnnouncedNameIsNeverReplaced) {
  const Bytes content = Content(300);
  Load(Download(kFileId, "img/pic.jpg", content));
  // Written after the load but before the entry is opened, so the name is already taken when the
  // rename is tried.
  WriteFile(FilesFolder() + "pic.jpg", "an earlier picture");

  session->OpenCatalogueEntry(FileId{kFileId});

  EXPECT_EQ(Shown().sizeCheckLabel, "Filesize OK :-)");
  EXPECT_EQ(ReadFile(FilesFolder() + "pic.jpg"), "an earlier picture");
  EXPECT_EQ(ReadFile(FilesFolder() + "0A1F.bin"), Text(content));
  EXPECT_EQ(State().presenter.Window().status.statusLine.rfind("0A1F.bin keeps its name: ", 0), 0u)
      << State().presenter.Window().status.statusLine;
  EXPECT_EQ(CatalogueLines(State().fragments.Catalogue()), Entries{"0A1F | pic.jpg | 300"});
  EXPECT_EQ(State().presenter.Window().downloads.fileNameBox, "img/pic.jpg");
}

// A download announced under the name of one of the reassembly's own files would be replaced when
// that file is written again.
class OwnFileNameTest : public SessionReassemblyTest,
                        public ::testing::WithParamInterface<std::string> {};

// The download 0002 announces a name that the reassembly of 0001 writes itself. It must stay at
// 0002.bin.
TEST_P(OwnFileNameTest, DownloadKeepsItsIdNameAndOutlivesTheOtherFilesReassembly) {
  const Bytes first = Content(400), second(300, 0x5A);
  KissRecording recording = Download(0x0001, "a.jpg", first, {1});
  for (const Bytes& frame : DownloadFrames(0x0002, "img/" + GetParam(), second))
    recording.Frame(frame);
  Load(recording);

  // The order matters: 0002 has to be finished first. Had it taken the announced name, the steps
  // for 0001 below would write over it.
  session->OpenCatalogueEntry(FileId{0x0002});  // 0002: complete, of the right size
  EXPECT_EQ(State().presenter.Window().status.statusLine.rfind("0002.bin keeps its name: ", 0), 0u)
      << State().presenter.Window().status.statusLine;
  session->OpenCatalogueEntry(
      FileId{0x0001});  // 0001: incomplete, so its .bin and filled file stay
  session->WriteFilledFile();

  EXPECT_EQ(ReadFile(FilesFolder() + "0002.bin"), Text(second));
  EXPECT_EQ(ReadFile(FilesFolder() + "0001.bin"),
            Text(FragmentOf(first, 0)) + Text(FragmentOf(first, 2)));
  EXPECT_EQ(HomeContents(), (std::set<std::string>{"files", "files.txt", "files/0001.bin",
                                                   "files/0001_filled.bin", "files/0002.bin"}));
}

// The third name differs from 0001_filled.bin just in case, and on a file system that ignores case
// both are the same file.
INSTANTIATE_TEST_SUITE_P(Names, OwnFileNameTest,
                         ::testing::Values("0001.bin", "0001_filled.bin", "0001_FILLED.BIN"),
                         [](const auto& info) {
                           std::string name = info.param;
                           // Test names may not contain dots, so they become underscores; the
                           // three results remain distinct.
                           for (char& c : name) c = c == '.' ? '_' : c;
                           return name;
                         });

TEST_F(SessionReassemblyTest, LinkOfTheAnnouncedNameIsNotWrittenThrough) {
  Load(Download(kFileId, "pic.jpg", Content(300)));
  const std::string outside = inputs.File("outside.jpg");
  // The link's target does not exist, and a plain existence check follows links and would call the
  // name free. The rename must notice the link itself.
  fs::create_symlink(outside, FilesFolder() + "pic.jpg");

  session->OpenCatalogueEntry(FileId{kFileId});

  // The target would appear here if the content had been written through the link.
  EXPECT_FALSE(fs::exists(outside));
  EXPECT_TRUE(fs::is_symlink(FilesFolder() + "pic.jpg"));
  EXPECT_TRUE(fs::exists(FilesFolder() + "0A1F.bin"));
  EXPECT_EQ(State().presenter.Window().status.statusLine.rfind("0A1F.bin keeps its name: ", 0), 0u)
      << State().presenter.Window().status.statusLine;
}

// A double click on the entry of an ID the catalogue does not list.
TEST_F(SessionReassemblyTest, DoubleClickOnAnUnlistedIdChangesNothing) {
  constexpr FileId kUnlistedId{0x7777};
  // First without any reassembly: the texts stay empty and no file is made.
  session->OpenCatalogueEntry(kUnlistedId);
  EXPECT_EQ(Result().CurrentFileId(), std::nullopt);
  EXPECT_EQ(Shown().currentFileId, "");
  EXPECT_EQ(Shown().fragmentMap, "");
  EXPECT_EQ(Shown().sizeCheckLabel, "");
  EXPECT_EQ(HomeContents(), std::set<std::string>{"files"});

  Load(Download(kFileId, "pic.jpg", Content(700), {1}));
  session->OpenCatalogueEntry(FileId{kFileId});
  // A full copy, since Result() refers to the live object and would otherwise be compared with
  // itself.
  const Reassembly before = Result();
  const DownloadsView shownBefore = Shown();
  // The rows are reached through a pointer, so their texts are copied now instead of being read
  // through the copied view afterwards.
  const Entries missingShownBefore = RowTexts(*Shown().missingFragments);
  const std::string statusBefore = State().presenter.Window().status.statusLine;
  const auto contentsBefore = HomeContents();
  const long long eventsBefore = session.events.calls;

  session->OpenCatalogueEntry(kUnlistedId);

  EXPECT_EQ(Result().CurrentFileId(), before.CurrentFileId());
  EXPECT_EQ(Result().CurrentFileSize(), before.CurrentFileSize());
  EXPECT_EQ(Result().FileFragments(), before.FileFragments());
  EXPECT_EQ(MissingFragmentTexts(Result().Missing()), MissingFragmentTexts(before.Missing()));
  EXPECT_EQ(FilledFragmentTexts(Result()), FilledFragmentTexts(before));
  EXPECT_EQ(Shown().currentFileId, shownBefore.currentFileId);
  EXPECT_EQ(Shown().fragmentMap, shownBefore.fragmentMap);
  EXPECT_EQ(RowTexts(*Shown().missingFragments), missingShownBefore);
  EXPECT_EQ(Shown().fragmentCountStore, shownBefore.fragmentCountStore);
  EXPECT_EQ(Shown().segmentCountLabel, shownBefore.segmentCountLabel);
  EXPECT_EQ(Shown().sizeCheckLabel, shownBefore.sizeCheckLabel);
  EXPECT_EQ(State().presenter.Window().status.statusLine, statusBefore);
  EXPECT_EQ(HomeContents(), contentsBefore);
  // No event was let through either, so the check loop did not run at all for the unknown ID.
  EXPECT_EQ(session.events.calls, eventsBefore);
}

TEST_F(SessionReassemblyTest, MissingFilesFolderIsMadeAgain) {
  const Bytes content = Content(300);
  Load(Download(kFileId, "pic.jpg", content));
  // Removes the folder after the load, so opening the entry has to create it and not rely on an
  // earlier step.
  fs::remove_all(FilesFolder());

  session->OpenCatalogueEntry(FileId{kFileId});

  EXPECT_EQ(Shown().sizeCheckLabel, "Filesize OK :-)");
  EXPECT_EQ(ReadFile(FilesFolder() + "pic.jpg"), Text(content));
}

// When the .bin can be neither written nor read, the label must say "unknown" and not "WRONG",
// since no length was measured. The map and the counts still come from memory.
TEST_F(SessionReassemblyTest, FilesFolderThatIsAFileLeavesTheSizeUnknown) {
  Load(Download(kFileId, "pic.jpg", Content(700)));
  fs::remove_all(FilesFolder());
  WriteFile(session.home.File("files"), "not a folder");

  session->OpenCatalogueEntry(FileId{kFileId});

  const std::string& label = Shown().sizeCheckLabel;
  EXPECT_EQ(label.rfind("Filesize unknown: 0A1F.bin cannot be read (", 0), 0u) << label;
  EXPECT_EQ(label.back(), ')') << label;
  const std::string& status = State().presenter.Window().status.statusLine;
  // The status line reports the failed write, while the label reports the failed read.
  EXPECT_EQ(status.rfind("cannot write " + FilesFolder() + "0A1F.bin: ", 0), 0u) << status;
  EXPECT_EQ(Shown().fragmentMap, Blocks(4) + "|");
  EXPECT_EQ(Shown().segmentCountLabel, "4 segments ok 0 segments missing ");

  session->WriteFilledFile();
  const std::string& filledStatus = State().presenter.Window().status.statusLine;
  EXPECT_EQ(filledStatus.rfind("cannot write " + FilesFolder() + "0A1F_filled.bin: ", 0), 0u)
      << filledStatus;
  EXPECT_EQ(ReadFile(session.home.File("files")), "not a folder");
}

TEST_F(SessionReassemblyTest, CheckLoopLetsEventsRunAndHidesTheProgressAfterwards) {
  Load(Download(kFileId, "pic.jpg", Content(700)));
  // Loading may let events run as well, so the count starts again here; the 4 below belong to the
  // fragments of the 700 bytes.
  session.events.calls = 0;

  session->OpenCatalogueEntry(FileId{kFileId});

  EXPECT_EQ(session.events.calls, 4);
  // The reassembly uses the same progress bar as loading, so it has to be hidden again afterwards.
  EXPECT_FALSE(State().presenter.Window().status.loadProgress.visible);
  EXPECT_EQ(State().presenter.Window().status.loadProgress.maximum, 3);
}

TEST_F(SessionReassemblyTest, AssembleAllFilesLeavesTheLastFilesResultsAndRenamesNothing) {
  KissRecording recording = Download(kFileId, "a.jpg", Content(700));
  for (const Bytes& frame : DownloadFrames(0x0B00, "b.jpg", Content(500), {1}))
    recording.Frame(frame);
  Load(recording);
  ASSERT_EQ(CatalogueLines(State().fragments.Catalogue()),
            (Entries{"0A1F | a.jpg | 700", "0B00 | b.jpg | 500"}));
  // Opened first to put a size check on show: fragments 0 and 2 have 192 + 116 = 308 bytes of 500.
  session->OpenCatalogueEntry(FileId{0x0B00});
  ASSERT_EQ(Shown().sizeCheckLabel, "Filesize WRONG :-(  -> 308 bytes <-> 500 bytes");
  session.events.calls = 0;

  session->AssembleAllFiles();

  EXPECT_EQ(Result().CurrentFileId(), FileId{0x0B00});
  EXPECT_EQ(Shown().currentFileId, "0B00");
  EXPECT_EQ(Result().CurrentFileSize(), 500);
  EXPECT_EQ(MissingFragmentTexts(Result().Missing()), Entries{"1"});
  EXPECT_EQ(RowTexts(*Shown().missingFragments), Entries{"1"});
  EXPECT_EQ(Shown().fragmentCountStore, "2");
  EXPECT_EQ(Shown().fragmentMap, Blocks(1) + "." + Blocks(1) + "|");
  EXPECT_EQ(Shown().segmentCountLabel, "2 segments ok 1 segments missing ");
  // Still the text from opening the entry earlier, because assembling all files does not check
  // sizes.
  EXPECT_EQ(Shown().sizeCheckLabel, "Filesize WRONG :-(  -> 308 bytes <-> 500 bytes");
  // The check loop runs for both files: 700 bytes have 4 check numbers and 500 bytes have 3.
  EXPECT_EQ(session.events.calls, 4 + 3);
  // The complete file is written but keeps its ID name: "auto generate" makes no size check.
  EXPECT_EQ(ReadFile(FilesFolder() + "0A1F.bin"), Text(Content(700)));
  EXPECT_TRUE(fs::exists(FilesFolder() + "0B00.bin"));
  EXPECT_FALSE(fs::exists(FilesFolder() + "a.jpg"));
  EXPECT_EQ(CatalogueLines(State().fragments.Catalogue()),
            (Entries{"0A1F | a.jpg | 700", "0B00 | b.jpg | 500"}));
}

TEST_F(SessionReassemblyTest, AssembleAllFilesGathersEveryFilesFragmentsFromOneStore) {
  // Three incomplete files at both ends of the ID range, their frames interleaved, one twice.
  const std::vector<std::uint16_t> ids = {0xFFFF, 0x0000, 0x0A1F};
  // Each content has its own bytes and length, so a fragment gathered for the wrong file changes
  // that file's .bin.
  const std::vector<Bytes> contents = {Content(500), Bytes(450, 0x11), Bytes(550, 0x22)};
  std::vector<std::vector<Bytes>> frames;
  for (std::size_t f = 0; f < ids.size(); ++f)
    frames.push_back(DownloadFrames(ids[f], "f.bin", contents[f], {1}));
  KissRecording recording;
  for (std::size_t i = 0; i < 4; ++i) {
    for (const auto& file : frames) {
      // Each file has three frames: its announcement and fragments 0 and 2. The test on i stops
      // the loop from reading past them.
      if (i < file.size()) recording.Frame(file[i]);
    }
  }
  // Fragment 0 of file 0000 once more; an exact duplicate must not be written twice.
  recording.Frame(frames[1][1]);
  Load(recording);

  session->AssembleAllFiles();

  const std::vector<std::string> bins = {"FFFF.bin", "0000.bin", "0A1F.bin"};
  for (std::size_t f = 0; f < ids.size(); ++f) {
    EXPECT_EQ(ReadFile(FilesFolder() + bins[f]),
              Text(FragmentOf(contents[f], 0)) + Text(FragmentOf(contents[f], 2)))
        << bins[f];
  }
  // FFFF was announced first but is shown last, so the files are not taken in the order of their
  // announcement.
  EXPECT_EQ(Shown().currentFileId, "FFFF");
  EXPECT_EQ(FileFragmentTexts(Result()),
            (Entries{FragmentEntry("000", FragmentOf(contents[0], 0)),
                     FragmentEntry("002", FragmentOf(contents[0], 2))}));
  EXPECT_EQ(MissingFragmentTexts(Result().Missing()), Entries{"1"});
  EXPECT_EQ(Shown().fragmentMap, Blocks(1) + "." + Blocks(1) + "|");
}

// Loading a recording makes the fragment lists out of date, so they are emptied. The filled list,
// the map and the labels still describe the last file and stay until another one is opened.
TEST_F(SessionReassemblyTest, KissLoadEmptiesFileAndMissingFragmentsButKeepsTheCheckResults) {
  Load(Download(kFileId, "pic.jpg", Content(700), {1}));
  session->OpenCatalogueEntry(FileId{kFileId});
  const Reassembly before = Result();
  const DownloadsView shownBefore = Shown();
  ASSERT_FALSE(before.FileFragments().empty());
  ASSERT_FALSE(before.Missing().Empty());
  ASSERT_FALSE(RowTexts(*shownBefore.missingFragments).empty());

  // A recording with just a beacon and no file frames is enough to empty the lists.
  Load(KissRecording().Frame(BeaconFrame("Morvik-1 beacon")), "beacon.kss");

  EXPECT_TRUE(Result().FileFragments().empty());
  EXPECT_TRUE(Result().Missing().Empty());
  EXPECT_TRUE(RowTexts(*Shown().missingFragments).empty());
  EXPECT_EQ(FilledFragmentTexts(Result()), FilledFragmentTexts(before));
  EXPECT_EQ(Shown().fragmentMap, shownBefore.fragmentMap);
  EXPECT_EQ(Shown().fragmentCountStore, shownBefore.fragmentCountStore);
  EXPECT_EQ(Shown().segmentCountLabel, shownBefore.segmentCountLabel);
  EXPECT_EQ(Shown().sizeCheckLabel, shownBefore.sizeCheckLabel);
  EXPECT_EQ(Result().CurrentFileId(), FileId{kFileId});
  EXPECT_EQ(Shown().currentFileId, "0A1F");
}

TEST_F(SessionReassemblyTest, FragmentDumpGoesToTheCurrentDirectory) {
  const Bytes content = Content(400);
  Load(Download(kFileId, "pic.jpg", content, {0}));
  session->OpenCatalogueEntry(FileId{kFileId});
  TempDir current;
  {
    // WriteFragmentDump takes no path, so the current directory decides where test_morvik_sw.txt
    // is made.
    CurrentDirectory inCurrent(current.Path());
    session->WriteFragmentDump();
  }
  EXPECT_EQ(ReadFile(current.File("test_morvik_sw.txt")),
            FragmentEntry("001", FragmentOf(content, 1)) + "\r\n" +
                FragmentEntry("002", FragmentOf(content, 2)) + "\r\n");
}

TEST_F(SessionReassemblyTest, FragmentDumpThatCannotBeWrittenSaysSo) {
  Load(Download(kFileId, "pic.jpg", Content(400)));
  session->OpenCatalogueEntry(FileId{kFileId});
  TempDir current;
  // A folder with the dump's name makes the write fail whatever rights the user running the test
  // has.
  fs::create_directory(current.File("test_morvik_sw.txt"));
  {
    CurrentDirectory inCurrent(current.Path());
    session->WriteFragmentDump();
  }
  const std::string& status = State().presenter.Window().status.statusLine;
  EXPECT_EQ(status.rfind("cannot write test_morvik_sw.txt: ", 0), 0u) << status;
  // The message must go on after the prefix, so that a reason for the failure is given.
  EXPECT_GT(status.size(), std::string("cannot write test_morvik_sw.txt: ").size()) << status;
  EXPECT_TRUE(fs::is_empty(current.File("test_morvik_sw.txt")));
}

}  // namespace
}  // namespace morvik::testing
