// The presenter: decoded frames shown in batches exactly as they would have been shown frame by
// frame, the images/files tab after a command, and the bad-lines label.
#include "view/presenter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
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
    // A local store is enough, since the tests that use this helper go on only with the slider and
    // the counter left in the window. With a count of 0 the loop does not run and the store stays
    // empty.
    RecordStore records;
    for (std::int64_t n = 1; n <= count; ++n) AppendRecord(records, "t");
    // The end of the load gives the slider its maximum, so it has to come before the move to a
    // position within that range.
    presenter.EndKissFile(records);
    presenter.MoveRecordSlider(position, records);
  }

  // Passes one AX.25 frame through a fresh FrameState into the intake. The presenter is not told,
  // so a test must call ShowDecodedFrames or ShowDownloads before it looks at the tab.
  void TakeFragment(const Bytes& ax25) {
    FrameState frame;
    frame.TakeAx25Frame(ax25);
    intake.Add(frame);
  }

  // The catalogue as the window lists it.
  std::vector<std::string> Listed() {
    // Reads the list through Count and Row, as a window does, and copies the lines, so the result
    // can be compared after the source has changed.
    std::vector<std::string> lines;
    const RowSource<CatalogueRow>& rows = *Downloads().catalogue;
    for (std::int64_t i = 0; i < rows.Count(); ++i) lines.push_back(rows.Row(i).line);
    return lines;
  }

  FrameDecoder decoder;
  FragmentIntake intake;
  LimitsTable limits;
  AlarmList alarms;
  Reassembly reassembly;
  FilePreview preview;
  OrbitTrack track;
  SatelliteElements elements;
  Presenter presenter{decoder,           intake, reassembly, limits, alarms, preview,
                      NumberFormat('.'), track,  elements};
};

// ---- Decoded frames ---------------------------------------------------------------------------

struct BatchCase {
  const char* name;
  std::int64_t recordsBefore;  // the slider's maximum before the batch
  std::int64_t position;       // and its position
  std::int64_t first;          // RecordCount after the batch's first record
  std::int64_t last;           // and after its last
  // The smaller of the old position and the first count: from position 7, a batch of 1 to 5 gives
  // 1 and a batch of 11 to 20 gives 7.
  std::int64_t heldPosition;
};

class ShowDecodedFramesTest : public PresenterTest,
                              public ::testing::WithParamInterface<BatchCase> {};

// A batch tells the slider only its first and last count, yet the position must end where single
// steps would have left it. From position 7 of 10, a batch of 1 to 5 pulls the slider down to 1
// with the first record, and the later maxima do not push it back up. Setting the maximum to 5
// alone would leave it at 5.
TEST_P(ShowDecodedFramesTest, SliderEndsAsEveryRecordsMaximumWouldHaveLeftIt) {
  const BatchCase& c = GetParam();
  BrowseRecords(c.recordsBefore, c.position);
  ASSERT_EQ(Window().record.slider.Position(), c.position);

  // The three values are the first count, the last count and whether the batch brought a file
  // announcement.
  presenter.ShowDecodedFrames({c.first, c.last, false}, intake);

  // Frame by frame, the slider's maximum followed RecordCount one record at a time.
  RecordSlider frameByFrame;
  // The maximum goes first here as well, so that this slider starts from the same position as the
  // one in the window.
  frameByFrame.SetMaximum(c.recordsBefore);
  frameByFrame.MoveTo(c.position);
  for (std::int64_t count = c.first; count <= c.last; ++count) frameByFrame.SetMaximum(count);

  EXPECT_EQ(Window().record.slider.Position(), frameByFrame.Position());
  EXPECT_EQ(Window().record.slider.Position(), c.heldPosition);
  EXPECT_EQ(Window().record.slider.Maximum(), c.last);
  // While frames arrive the counter shows the bare count; the form "#4 / 9" belongs to browsing.
  EXPECT_EQ(Window().record.counter, std::to_string(c.last));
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

// A first and last count of 0 mean that the batch held no record. Taken as a maximum, that 0 would
// spoil the range of the nine loaded records.
TEST_F(PresenterTest, BatchWithoutRecordsLeavesTheSliderAndTheCounter) {
  BrowseRecords(9, 4);
  ASSERT_EQ(Window().record.counter, "#4 / 9");
  presenter.ShowDecodedFrames({0, 0, false}, intake);
  EXPECT_EQ(Window().record.counter, "#4 / 9");
  EXPECT_EQ(Window().record.slider.Position(), 4);
  EXPECT_EQ(Window().record.slider.Maximum(), 9);
}

TEST_F(PresenterTest, AnnouncementsAreShownOnlyWithTheBatchThatBroughtThem) {
  TakeFragment(HeaderFragment(0x0B00, 192, 10, {}, "b.txt"));
  // Taken last but lowest in ID, this file tells the two orders apart: the boxes follow arrival,
  // the list follows the file IDs.
  TakeFragment(HeaderFragment(0x0A1F, 192, 768, {0xAB, 0xCD, 0xEF, 1, 2, 3, 4, 5}, "img/pic.jpg"));

  // Both revisions are noted before the first batch, because an unchanged number is how a window
  // knows that it need not render the tab again.
  const std::uint64_t listed = Downloads().catalogue->Revision();
  const std::uint64_t shown = Downloads().revision;
  // The intake already holds both headers, but the flag is false, so the tab must stay untouched.
  // The flag decides, not the content of the intake.
  presenter.ShowDecodedFrames({1, 1, false}, intake);
  EXPECT_EQ(Downloads().imageIdBox, "");
  EXPECT_EQ(Downloads().catalogue->Revision(), listed) << "the list is not drawn again";
  EXPECT_EQ(Downloads().revision, shown);

  // The opposite case: no record, only an announcement. The tab is now written, while the counter
  // keeps the "1" from the batch before.
  presenter.ShowDecodedFrames({0, 0, true}, intake);
  EXPECT_GT(Downloads().catalogue->Revision(), listed);
  EXPECT_GT(Downloads().revision, shown);
  EXPECT_EQ(Downloads().catalogue->Row(0).id, FileId{0x0A1F});
  // The boxes show the latest header, the list every announced file in order of file IDs.
  EXPECT_EQ(Downloads().imageIdBox, "0A1F");
  EXPECT_EQ(Downloads().fragmentSizeBox, "192");
  EXPECT_EQ(Downloads().totalSizeBox, "768");
  EXPECT_EQ(Downloads().md5Box, "abcdef0102030405");
  EXPECT_EQ(Downloads().fileNameBox, "img/pic.jpg");
  EXPECT_EQ(Listed(), (std::vector<std::string>{"0A1F | pic.jpg | 768", "0B00 | b.txt | 10"}));
  EXPECT_EQ(Window().record.counter, "1");
}

// ---- The images/files tab after a command -----------------------------------------------------

TEST_F(PresenterTest, DownloadsBeforeAnythingWasAnnouncedOrReassembledAreEmpty) {
  // With an empty intake and no reassembly, every box, list and label must come out empty, without
  // zeros or a file ID of 0000.
  presenter.ShowDownloads(intake, reassembly);
  EXPECT_EQ(Downloads().imageIdBox, "");
  EXPECT_EQ(Downloads().fileNameBox, "");
  EXPECT_TRUE(Listed().empty());
  EXPECT_EQ(Downloads().currentFileId, "");
  EXPECT_EQ(Downloads().fragmentCountStore, "");
  EXPECT_EQ(Downloads().fragmentMap, "");
  EXPECT_TRUE(RowTexts(*Downloads().missingFragments).empty());
  EXPECT_EQ(Downloads().segmentCountLabel, "");
  EXPECT_EQ(Downloads().sizeCheckLabel, "");
}

TEST_F(PresenterTest, DownloadsShowTheAnnouncementTheCatalogueAndTheReassembly) {
  TempDir folder;
  const std::string filesFolder = folder.Path() + "/";
  // 500 bytes make fragments of 192, 192 and 116 bytes. Fragment 1 is left out, so 192 + 116 = 308
  // bytes arrive, the number the size check reports further down.
  for (const Bytes& frame : DownloadFrames(0x0A1F, "img/pic.jpg", Bytes(500, 0x41), {1})) {
    TakeFragment(frame);
  }
  // Held by value, so the entry does not depend on the catalogue that is cleared later. An empty
  // catalogue would make at() throw and fail the test here.
  const CatalogueEntry entry = intake.Catalogue().Entries().at(0);
  QuietProgress progress;
  // Assembling has to come before CheckSize, which looks in the same folder for the file. It also
  // yields the fragment map, the count of present fragments and the list of missing ones.
  reassembly.Assemble(entry, FragmentsByFile(intake.Store()), filesFolder, progress);
  presenter.ShowDownloads(intake, reassembly);
  const std::string kMapOfZeroAndTwo = {kPresentFragmentMark, '.', kPresentFragmentMark, '|'};

  EXPECT_EQ(Downloads().imageIdBox, "0A1F");
  EXPECT_EQ(Listed(), std::vector<std::string>{"0A1F | pic.jpg | 500"});
  EXPECT_EQ(Downloads().currentFileId, "0A1F");
  EXPECT_EQ(Downloads().fragmentCountStore, "2");
  EXPECT_EQ(Downloads().fragmentMap, kMapOfZeroAndTwo);
  EXPECT_EQ(RowTexts(*Downloads().missingFragments), std::vector<std::string>{"1"});
  EXPECT_EQ(Downloads().segmentCountLabel, "2 segments ok 1 segments missing ");
  EXPECT_EQ(Downloads().sizeCheckLabel, "");  // no size check yet

  reassembly.CheckSize(entry, filesFolder);
  // The result of the check reaches its label only through another ShowDownloads, as the presenter
  // is not involved in the check itself.
  presenter.ShowDownloads(intake, reassembly);
  EXPECT_EQ(Downloads().sizeCheckLabel, "Filesize WRONG :-(  -> 308 bytes <-> 500 bytes");

  // A new load forgets the catalogue and the missing fragments; the boxes and the check stay.
  intake.ClearCatalogue();
  // Only the list of missing fragments is dropped. The map and the result of the size check belong
  // to the last reassembly and are still shown afterwards.
  reassembly.ForgetMissingFragments();
  presenter.ShowDownloads(intake, reassembly);
  EXPECT_TRUE(Listed().empty());
  EXPECT_TRUE(RowTexts(*Downloads().missingFragments).empty());
  EXPECT_EQ(Downloads().imageIdBox, "0A1F");
  EXPECT_EQ(Downloads().fragmentMap, kMapOfZeroAndTwo);
  EXPECT_EQ(Downloads().sizeCheckLabel, "Filesize WRONG :-(  -> 308 bytes <-> 500 bytes");
}

// ---- Bad lines --------------------------------------------------------------------------------

struct BadLinesCase {
  // Both tallies have 64 bits; the last case, with ten thousand million lines, would not fit into
  // 32.
  std::int64_t rejected;
  std::int64_t total;
  std::string text;
};

class BadLinesTextTest : public ::testing::TestWithParam<BadLinesCase> {};

// Halves go to the even number: 1 of 8 is 12.5 and gives 12, 3 of 8 is 37.5 and gives 38, 1 of 200
// is 0.5 and gives 0. With no lines at all the share is 0%, so the division by the total has to be
// avoided.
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
  // A tally is shown first, since otherwise the label would be empty from the start and the test
  // would prove nothing.
  presenter.ShowBadLines(1, 3);
  EXPECT_EQ(Window().dump.badLinesLabel, "bad lines: 1/3  (33%)");
  presenter.StartSatnogsLoad();
  EXPECT_EQ(Window().dump.badLinesLabel, "");
}

// ---- Revisions: a window renders a part again only when the presenter wrote it -----------------

// The revisions of the parts of the model, in one comparable row.
std::vector<std::uint64_t> Revisions(const WindowModel& window) {
  return {window.channels.revision, window.record.revision,    window.channelChart.revision,
          window.signal.revision,   window.status.revision,    window.recordings.revision,
          window.dump.revision,     window.downloads.revision, window.downloads.preview.revision,
          window.link.revision,     window.alarms.revision};
}

struct RevisionCase {
  const char* name;
  std::function<void(Presenter&, const RecordStore&)> act;
  // Which parts it writes, in the order of Revisions().
  std::vector<bool> written;
};

class RevisionTest : public PresenterTest, public ::testing::WithParamInterface<RevisionCase> {};

// The test works both ways: a part marked true must get another revision, and one marked false
// must keep its own. A command that stamps too much fails just like one that forgets a stamp.
TEST_P(RevisionTest, OnlyThePartsItWritesGetANewRevision) {
  RecordStore records;
  for (int n = 1; n <= 5; ++n) AppendRecord(records, "t");
  // Loading writes several parts itself, so the revisions are taken only after it. It leaves the
  // slider at 1, which is why the case SliderStays moves to 1 and expects no change.
  presenter.EndKissFile(records);
  const std::vector<std::uint64_t> before = Revisions(Window());

  GetParam().act(presenter, records);

  const std::vector<std::uint64_t> after = Revisions(Window());
  for (std::size_t part = 0; part < before.size(); ++part) {
    // The index into written is not checked, so each case needs one entry for every revision in
    // the row.
    EXPECT_EQ(after[part] != before[part], GetParam().written[part]) << "part " << part;
  }
}

// Several commands come in pairs, once with a new value and once with the value already shown. The
// second of a pair must stamp nothing: progress 0 on a fresh presenter, for example, or a default
// LinkView.
INSTANTIATE_TEST_SUITE_P(
    Commands, RevisionTest,
    ::
        testing::
            Values(
                RevisionCase{
                    "SliderMoves",
                    [](Presenter& p, const RecordStore& r) { p.MoveRecordSlider(3, r); },
                    {true, true, false, false, false, false, false, false, false, false, false}},
                RevisionCase{
                    "SliderStays",
                    [](Presenter& p, const RecordStore& r) { p.MoveRecordSlider(1, r); },
                    {false, false, false, false, false, false, false, false, false, false, false}},
                RevisionCase{
                    "BarBox",
                    [](Presenter& p, const RecordStore& r) { p.ShowChannelAsBars(false, r); },
                    {false, false, true, false, false, false, false, false, false, false, false}},
                RevisionCase{
                    "SignalOffset",
                    [](Presenter& p, const RecordStore& r) {
                      // Empty samples will do, as only the stamp of the signal part is compared
                      // and not what is drawn.
                      p.MoveSignalOffset(30, SignalSamples(), r);
                    },
                    {false, false, false, true, false, false, false, false, false, false, false}},
                RevisionCase{
                    "ProgressUnchanged",
                    [](Presenter& p, const RecordStore&) { p.SetProgressValue(0); },
                    {false, false, false, false, false, false, false, false, false, false, false}},
                RevisionCase{
                    "Progress",
                    [](Presenter& p, const RecordStore&) { p.SetProgressValue(7); },
                    {false, false, false, false, true, false, false, false, false, false, false}},
                RevisionCase{
                    "Status",
                    [](Presenter& p, const RecordStore&) { p.ShowStatus("written"); },
                    {false, false, false, false, true, false, false, false, false, false, false}},
                RevisionCase{
                    "RecentFiles",
                    [](Presenter& p, const RecordStore&) { p.ShowRecentFiles({"/a.kss"}); },
                    {false, false, false, false, false, true, false, false, false, false, false}},
                RevisionCase{
                    "BadLines",
                    [](Presenter& p, const RecordStore&) { p.ShowBadLines(1, 2); },
                    {false, false, false, false, false, false, true, false, false, false, false}},
                RevisionCase{
                    "LinkChanged",
                    [](Presenter& p, const RecordStore&) {
                      // Two fields differ from the default view, which is enough to count as a
                      // change; the next case passes the default itself and expects none.
                      LinkView link;
                      link.url = "kiss-tcp://localhost:8001";
                      link.phase = LinkPhase::kConnecting;
                      p.ShowLink(link);
                    },
                    {false, false, false, false, false, false, false, false, false, true, false}},
                RevisionCase{
                    "LinkAsItWas",
                    [](Presenter& p, const RecordStore&) { p.ShowLink({}); },
                    {false, false, false, false, false, false, false, false, false, false, false}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PresenterTest, LogsAndAlarmsAreStampedWhenTheyMayHaveChanged) {
  const std::uint64_t beacons = Window().beaconLog->Revision();
  const std::uint64_t dump = Window().dump.rows->Revision();
  // Even a batch without records or announcements stamps the beacon log and the dump. The stamp
  // means that they may have changed, so a window can draw them once too often but does not miss a
  // growth.
  presenter.ShowDecodedFrames({0, 0, false}, intake);
  EXPECT_GT(Window().beaconLog->Revision(), beacons);
  EXPECT_GT(Window().dump.rows->Revision(), dump);

  const std::uint64_t starts = Window().alarms.starts;
  const std::uint64_t alarmRows = Window().alarms.rows->Revision();
  // The alarm list is empty in both calls, so the presenter has to go by the argument. Growth
  // stamps the rows and keeps the number of starts; starting over raises that number by one, which
  // tells a window that the rows it has are no longer the beginning of the list.
  presenter.ShowAlarms(alarms, Presenter::AlarmChange::kGrew);
  EXPECT_EQ(Window().alarms.starts, starts);
  EXPECT_GT(Window().alarms.rows->Revision(), alarmRows);
  presenter.ShowAlarms(alarms, Presenter::AlarmChange::kStartedOver);
  EXPECT_EQ(Window().alarms.starts, starts + 1);
}

}  // namespace
}  // namespace morvik::testing
