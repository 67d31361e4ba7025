// The presenter: decoded frames shown in batches exactly as they would have been shown frame by
// frame, the images/files tab after a command, and the bad-lines label.
#include "view/presenter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "decoding/frame_state.h"
#include "support/frame_builder.h"
#include "support/record_builder.h"
#include "support/store_texts.h"
#include "support/test_session.h"

namespace morvik::testing {
namespace {

class PresenterTest : public ::testing::Test {
 protected:
  const WindowModel& Window() const { return presenter.Window(); }
  const DownloadsView& Downloads() const { return presenter.Window().downloads; }

  // A load of count records has ended and the user moved the slider to position.
  void BrowseRecords(std::int64_t count, std::int64_t position) {
    RecordStore records;
    for (std::int64_t n = 1; n <= count; ++n) AppendRecord(records, "t");
    presenter.EndKissFile(records);
    presenter.MoveRecordSlider(position, records);
  }

  void TakeFragment(const Bytes& ax25) {
    FrameState frame;
    frame.TakeAx25Frame(ax25);
    intake.Add(frame);
  }

  // The catalogue as the window lists it.
  std::vector<std::string> Listed() { return CatalogueLines(*Downloads().fileCatalogue); }

  FrameDecoder decoder;
  FragmentIntake intake;
  LimitsTable limits;
  AlarmList alarms;
  Presenter presenter{decoder, intake, limits, alarms, NumberFormat('.')};
};

// ---- Decoded frames ---------------------------------------------------------------------------

struct BatchCase {
  const char* name;
  std::int64_t recordsBefore;  // the slider's maximum before the batch
  std::int64_t position;       // and its position
  std::int64_t first;          // RecordCount after the batch's first record
  std::int64_t last;           // and after its last
  std::int64_t heldPosition;
};

class ShowDecodedFramesTest : public PresenterTest,
                              public ::testing::WithParamInterface<BatchCase> {};

TEST_P(ShowDecodedFramesTest, SliderEndsAsEveryRecordsMaximumWouldHaveLeftIt) {
  const BatchCase& c = GetParam();
  BrowseRecords(c.recordsBefore, c.position);
  ASSERT_EQ(Window().recordSlider.Position(), c.position);

  presenter.ShowDecodedFrames({c.first, c.last, false}, intake);

  // Frame by frame, the slider's maximum followed RecordCount one record at a time.
  RecordSlider frameByFrame;
  frameByFrame.SetMaximum(c.recordsBefore);
  frameByFrame.MoveTo(c.position);
  for (std::int64_t count = c.first; count <= c.last; ++count) frameByFrame.SetMaximum(count);

  EXPECT_EQ(Window().recordSlider.Position(), frameByFrame.Position());
  EXPECT_EQ(Window().recordSlider.Position(), c.heldPosition);
  EXPECT_EQ(Window().recordSlider.Maximum(), c.last);
  EXPECT_EQ(Window().recordCounter, std::to_string(c.last));
}

INSTANTIATE_TEST_SUITE_P(
    Batches, ShowDecodedFramesTest,
    ::testing::Values(BatchCase{"NewLoadHoldsThePositionAtTheFirstRecord", 10, 7, 1, 5, 1},
                      BatchCase{"NewLoadWhoseFirstBatchStartsLater", 10, 7, 3, 50, 3},
                      BatchCase{"LaterBatchOfTheSameLoadKeepsThePosition", 10, 7, 11, 20, 7},
                      BatchCase{"OneRecordAtThePosition", 10, 7, 7, 7, 7},
                      BatchCase{"FirstLoad", 0, 1, 1, 100000, 1},
                      BatchCase{"OneMoreRecord", 10, 10, 11, 11, 10}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PresenterTest, BatchWithoutRecordsLeavesTheSliderAndTheCounter) {
  BrowseRecords(9, 4);
  ASSERT_EQ(Window().recordCounter, "#4 / 9");
  presenter.ShowDecodedFrames({0, 0, false}, intake);
  EXPECT_EQ(Window().recordCounter, "#4 / 9");
  EXPECT_EQ(Window().recordSlider.Position(), 4);
  EXPECT_EQ(Window().recordSlider.Maximum(), 9);
}

TEST_F(PresenterTest, AnnouncementsAreShownOnlyWithTheBatchThatBroughtThem) {
  TakeFragment(HeaderFragment(0x0B00, 192, 10, {}, "b.txt"));
  TakeFragment(HeaderFragment(0x0A1F, 192, 768, {0xAB, 0xCD, 0xEF, 1, 2, 3, 4, 5}, "img/pic.jpg"));

  const std::uint64_t changes = Downloads().catalogueChanges;
  presenter.ShowDecodedFrames({1, 1, false}, intake);
  EXPECT_EQ(Downloads().imageIdBox, "");
  EXPECT_EQ(Downloads().catalogueChanges, changes) << "the list is not drawn again";

  presenter.ShowDecodedFrames({0, 0, true}, intake);
  EXPECT_GT(Downloads().catalogueChanges, changes);
  // The boxes show the latest header, the list every announced file in order of file IDs.
  EXPECT_EQ(Downloads().imageIdBox, "0A1F");
  EXPECT_EQ(Downloads().fragmentSizeBox, "192");
  EXPECT_EQ(Downloads().totalSizeBox, "768");
  EXPECT_EQ(Downloads().md5Box, "abcdef0102030405");
  EXPECT_EQ(Downloads().fileNameBox, "img/pic.jpg");
  EXPECT_EQ(Listed(), (std::vector<std::string>{"0A1F | pic.jpg | 768", "0B00 | b.txt | 10"}));
  EXPECT_EQ(Window().recordCounter, "1");
}

// ---- The images/files tab after a command -----------------------------------------------------

TEST_F(PresenterTest, DownloadsBeforeAnythingWasAnnouncedOrReassembledAreEmpty) {
  const Reassembly reassembly;
  presenter.ShowDownloads(intake, reassembly);
  EXPECT_EQ(Downloads().imageIdBox, "");
  EXPECT_EQ(Downloads().fileNameBox, "");
  EXPECT_TRUE(Listed().empty());
  EXPECT_EQ(Downloads().currentFileId, "");
  EXPECT_EQ(Downloads().fragmentCountStore, "");
  EXPECT_EQ(Downloads().fragmentMap, "");
  EXPECT_TRUE(Downloads().missingFragments.Empty());
  EXPECT_EQ(Downloads().segmentCountLabel, "");
  EXPECT_EQ(Downloads().sizeCheckLabel, "");
}

TEST_F(PresenterTest, DownloadsShowTheAnnouncementTheCatalogueAndTheReassembly) {
  TempDir folder;
  const std::string filesFolder = folder.Path() + "/";
  for (const Bytes& frame : DownloadFrames(0x0A1F, "img/pic.jpg", Bytes(500, 0x41), {1})) {
    TakeFragment(frame);
  }
  Reassembly reassembly;
  const CatalogueEntry entry = intake.Catalogue().Entries().at(0);
  QuietProgress progress;
  reassembly.Assemble(entry, FragmentsByFile(intake.Store()), filesFolder, progress);
  presenter.ShowDownloads(intake, reassembly);
  const std::string kMapOfZeroAndTwo = {kPresentFragmentMark, '.', kPresentFragmentMark, '|'};

  EXPECT_EQ(Downloads().imageIdBox, "0A1F");
  EXPECT_EQ(Listed(), std::vector<std::string>{"0A1F | pic.jpg | 500"});
  EXPECT_EQ(Downloads().currentFileId, "0A1F");
  EXPECT_EQ(Downloads().fragmentCountStore, "2");
  EXPECT_EQ(Downloads().fragmentMap, kMapOfZeroAndTwo);
  EXPECT_EQ(MissingFragmentTexts(Downloads().missingFragments), std::vector<std::string>{"1"});
  EXPECT_EQ(Downloads().segmentCountLabel, "2 segments ok 1 segments missing ");
  EXPECT_EQ(Downloads().sizeCheckLabel, "");  // no size check yet

  reassembly.CheckSize(entry, filesFolder);
  presenter.ShowDownloads(intake, reassembly);
  EXPECT_EQ(Downloads().sizeCheckLabel, "Filesize WRONG :-(  -> 308 bytes <-> 500 bytes");

  // A new load forgets the catalogue and the missing fragments; the boxes and the check stay.
  intake.ClearCatalogue();
  reassembly.ForgetMissingFragments();
  presenter.ShowDownloads(intake, reassembly);
  EXPECT_TRUE(Listed().empty());
  EXPECT_TRUE(Downloads().missingFragments.Empty());
  EXPECT_EQ(Downloads().imageIdBox, "0A1F");
  EXPECT_EQ(Downloads().fragmentMap, kMapOfZeroAndTwo);
  EXPECT_EQ(Downloads().sizeCheckLabel, "Filesize WRONG :-(  -> 308 bytes <-> 500 bytes");
}

// ---- Bad lines --------------------------------------------------------------------------------

struct BadLinesCase {
  std::int64_t rejected;
  std::int64_t total;
  std::string text;
};

class BadLinesTextTest : public ::testing::TestWithParam<BadLinesCase> {};

TEST_P(BadLinesTextTest, GivesTheShareInWholePercentsRoundedHalfToEven) {
  EXPECT_EQ(BadLinesText(GetParam().rejected, GetParam().total), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Tallies, BadLinesTextTest,
    ::testing::Values(
        BadLinesCase{0, 0, "bad lines: 0/0  (0%)"}, BadLinesCase{0, 5, "bad lines: 0/5  (0%)"},
        BadLinesCase{1, 8, "bad lines: 1/8  (12%)"}, BadLinesCase{3, 8, "bad lines: 3/8  (38%)"},
        BadLinesCase{1, 200, "bad lines: 1/200  (0%)"},
        BadLinesCase{3, 200, "bad lines: 3/200  (2%)"}, BadLinesCase{2, 3, "bad lines: 2/3  (67%)"},
        BadLinesCase{5, 5, "bad lines: 5/5  (100%)"},
        BadLinesCase{5000000000, 10000000000, "bad lines: 5000000000/10000000000  (50%)"}));

TEST_F(PresenterTest, BadLinesLabelIsEmptiedWhenASatnogsLoadStarts) {
  presenter.ShowBadLines(1, 3);
  EXPECT_EQ(Window().badLinesLabel, "bad lines: 1/3  (33%)");
  presenter.StartSatnogsLoad();
  EXPECT_EQ(Window().badLinesLabel, "");
}

}  // namespace
}  // namespace morvik::testing
