// "Open Continuum file": line ends, fields, the merge into SignalSamples, the decimal separator of
// the session, the dialog, files that cannot be read, short lines and the chart drawn at the end.
#include "input/continuum_reader.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "input/reader_fakes.h"
#include "support/colliding_keys.h"
#include "support/frame_builder.h"
#include "support/test_paths.h"
#include "support/test_session.h"

namespace morvik::testing {
namespace {

using Entries = std::vector<std::string>;

// Feeds small files to the Continuum reader and checks what reaches SignalSamples, whose entries
// are "key;level" texts in order of first arrival. Most tests go through a session, where samples,
// status line, chart and messages can be inspected together. Others call ReadContinuumFile
// directly and get the error, the skipped lines and the progress as data. Samples outlive a single
// read, so the files of one test build on each other and their order matters.
const std::string kExamples = ExamplesDir();

class ContinuumReaderTest : public ::testing::Test {
 protected:
  // Returns the full path, so the call can stand inside Read(). The file lands in this test's own
  // temporary folder.
  std::string Write(const std::string& name, std::string_view content) {
    const std::string path = inputs.File(name);
    WriteFile(path, content);
    return path;
  }
  void Read(TestSession& s, const std::string& path) { s->ReadContinuumFile(path); }
  void Read(const std::string& path) { Read(session, path); }
  const SessionState& State() const { return InspectState(session); }
  // Refers to the live samples of the session. A test comparing before and after has to copy them
  // first, or it would compare the list with itself.
  const Entries& Samples() const { return State().signalSamples.Entries(); }

  // Declared ahead of the session and so destroyed after it: the folder exists for as long as the
  // session does.
  TempDir inputs;
  TestSession session;
};

// ---- Lines ------------------------------------------------------------------------------------

struct LineEndCase {
  const char* name;
  std::string content;
  // Counts empty lines too, so it can exceed the number of samples.
  std::int64_t lines;
  // Only zero or more than zero matters here: it decides between no message and a single one.
  std::int64_t skipped;
};

class ContinuumLineEndsTest : public ContinuumReaderTest,
                              public ::testing::WithParamInterface<LineEndCase> {};

TEST_P(ContinuumLineEndsTest, CrLfCrAndLfEachEndALine) {
  const LineEndCase& c = GetParam();
  const std::string path = Write("ends.csv", c.content);
  Read(path);

  // The samples are the same for each case, so a line end that leaked into a level or joined two
  // lines would show here.
  EXPECT_EQ(Samples(), (Entries{"k1;-1", "k2;-2", "k3;-3"}));
  const LoadProgress& progress = State().presenter.Window().status.loadProgress;
  // The progress counts lines, not bytes, and keeps its final value after the bar is hidden.
  EXPECT_EQ(progress.maximum, c.lines);
  EXPECT_EQ(progress.value, c.lines);
  EXPECT_FALSE(progress.visible);
  EXPECT_EQ(session.messages.shown.size(), c.skipped > 0 ? 1u : 0u);
}

// The last line needs no line end: in the mixed case CR ends k1, LF ends k2 and k3 runs to the end
// of the file, which still makes 3 lines.
INSTANTIATE_TEST_SUITE_P(
    Ends, ContinuumLineEndsTest,
    ::testing::Values(LineEndCase{"CrLf", "k1;-1\r\nk2;-2\r\nk3;-3\r\n", 3, 0},
                      LineEndCase{"Lf", "k1;-1\nk2;-2\nk3;-3\n", 3, 0},
                      LineEndCase{"Cr", "k1;-1\rk2;-2\rk3;-3\r", 3, 0},
                      LineEndCase{"MixedAndLastLineWithoutEnd", "k1;-1\rk2;-2\nk3;-3", 3, 0},
                      // LF then CR are two line ends with an empty line between them.
                      LineEndCase{"LfCrIsTwoLineEnds", "k1;-1\n\rk2;-2\r\nk3;-3\r\n", 4, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Merging ----------------------------------------------------------------------------------

struct MergeStep {
  std::string content;
  // The whole list after this file, not just what the file added.
  Entries after;
};

struct MergeCase {
  const char* name;
  std::vector<MergeStep> steps;  // one file each, read in order
};

class ContinuumMergeTest : public ContinuumReaderTest,
                           public ::testing::WithParamInterface<MergeCase> {};

TEST_P(ContinuumMergeTest, LargerLevelStaysPerKey) {
  int n = 0;
  for (const MergeStep& step : GetParam().steps) {
    // The session is not reset between steps, so each file merges into what the earlier ones left.
    Read(Write("step" + std::to_string(++n) + ".csv", step.content));
    EXPECT_EQ(Samples(), step.after) << "after file " << n;
  }
  // The cases hold no line with fewer than two fields, so there is nothing to report.
  EXPECT_TRUE(session.messages.shown.empty());
}

// Only a strictly larger level replaces an entry. "u; -97.0" keeps its blank and its zero when -97
// arrives, as the two are equal, while -97.500 beats -98.50 and is stored as -97.5. A level
// without a number counts as 0: "none" beats -5 and is stored as 0, but as a first arrival it
// stays "none" and then holds against -3. A replaced entry keeps its place in the list, so c is
// still first after rising from -3 to 6.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContinuumMergeTest,
    ::testing::Values(
        // Appended as written; a larger level is written from its number; a smaller one is left.
        MergeCase{"LargerReplacesSmallerIsIgnored",
                  {{"t,-98.5\r\n", {"t;-98.5"}},
                   {"t;-97.5\r\n", {"t;-97.5"}},
                   {"t,-99\r\n", {"t;-97.5"}}}},
        MergeCase{"AppendedAsWrittenReplacedAsNumber",
                  {{"t;-98.50\r\nu; -97.0\r\n", {"t;-98.50", "u; -97.0"}},
                   {"t;-97.500\r\nu;-97\r\n", {"t;-97.5", "u; -97.0"}}}},
        MergeCase{"SameKeyTwiceInOneFile", {{"t;-99\r\nt;-90.25\r\nt;-95\r\n", {"t;-90.25"}}}},
        MergeCase{
            "KeysDifferInCaseAndBlanks",
            {{"t;-5\r\nT;-4\r\nt ;-3\r\n t;-2\r\nt;-1\r\n", {"t;-1", "T;-4", "t ;-3", " t;-2"}}}},
        MergeCase{"FieldsAfterTheSecondAreIgnored",
                  {{"t;-90;-10;x\r\nu,-80,5\r\nt,-95,-1\r\n", {"t;-90", "u;-80"}}}},
        // The comma becomes a separator: the level is -97 and the field 5 is dropped.
        MergeCase{"DecimalCommaCutsTheLevel",
                  {{"t;-98\r\nt;-97,5\r\n", {"t;-97"}}, {"t;-97.2\r\n", {"t;-97"}}}},
        MergeCase{"LevelWithoutNumberCountsAsZero",
                  {{"t;-5\r\nt;none\r\nu;none\r\nu;-3\r\n", {"t;0", "u;none"}}}},
        MergeCase{"OrderOfFirstArrivalIsKept",
                  {{"c;-3\r\na;-1\r\nb;-2\r\n", {"c;-3", "a;-1", "b;-2"}},
                   {"b;5\r\nd;-4\r\nc;6\r\n", {"c;6", "a;-1", "b;5", "d;-4"}}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContinuumReaderTest, SameFileTwiceLeavesTheSamplesUnchanged) {
  const std::string path = Write("twice.csv",
                                 "2026-03-14 10:21:00;-98.50\r\n2026-03-14 10:21:01;-97.0\r\n"
                                 "2026-03-14 10:21:00;-97.25\r\n2026-03-14 10:21:02, -96\r\n");
  Read(path);
  // Copied before the second read. That read offers -98.50 and -97.25 for 10:21:00 again, and
  // neither is larger than the stored -97.25. The blank in " -96" also survives, because an equal
  // level does not rewrite the entry.
  const Entries first = Samples();
  ASSERT_EQ(first, (Entries{"2026-03-14 10:21:00;-97.25", "2026-03-14 10:21:01;-97.0",
                            "2026-03-14 10:21:02; -96"}));
  Read(path);
  EXPECT_EQ(Samples(), first);
}

TEST_F(ContinuumReaderTest, CommittedExampleGivesOneSamplePerSecondOfThePass) {
  const std::string path = kExamples + "/pass_continuum.csv";
  Read(path);
  // From 10:21:00 to 10:30:59, both included, is ten minutes, or 600 seconds with one sample each.
  ASSERT_EQ(Samples().size(), 600u);
  // A date and time take 19 characters, so 20 also cover the separator and show that the key ends
  // there.
  EXPECT_EQ(Samples().front().substr(0, 20), "2026-03-14 10:21:00;");
  EXPECT_EQ(Samples().back().substr(0, 20), "2026-03-14 10:30:59;");
  EXPECT_TRUE(session.messages.shown.empty());
  EXPECT_EQ(State().presenter.Window().status.loadProgress.maximum, 600);
}

TEST(ContinuumCommaSessionTest, ReplacedLevelIsWrittenWithTheCommaAndReadBackUpToIt) {
  TempDir dir;
  // The comma applies to levels the session writes. The files below still use a point, because a
  // comma in a file separates fields.
  TestSession session(',');
  auto read = [&](const std::string& name, std::string_view content) {
    const std::string path = dir.File(name);
    WriteFile(path, content);
    session->ReadContinuumFile(path);
    // The deduced return type makes this a copy, so a result is not changed by a later read.
    return InspectState(session).signalSamples.Entries();
  };

  EXPECT_EQ(read("1.csv", "t;-98.5\r\nt;-97.25\r\n"), Entries{"t;-97,25"});
  // The chart reads the level up to its comma.
  EXPECT_EQ(InspectState(session).presenter.Window().signal.chart.rows,
            (std::vector<std::optional<double>>{-97.0}));
  // -97.1 is larger than -97.25, but the entry reads as -97.
  EXPECT_EQ(read("2.csv", "t;-97.1\r\n"), Entries{"t;-97,25"});
  // -96.5 is larger even than the -97 that the stored text reads as, so this time the entry is
  // replaced.
  EXPECT_EQ(read("3.csv", "t;-96.5\r\n"), Entries{"t;-96,5"});
}

// ---- The reader alone: samples, skipped lines and problems as data ----------------------------

struct DirectCase {
  const char* name;
  std::string content;
  Entries samples;
  // Lines with fewer than two fields, empty ones included.
  std::int64_t skipped;
  std::int64_t lines;
};

class ContinuumReaderDirectTest : public ContinuumReaderTest,
                                  public ::testing::WithParamInterface<DirectCase> {};

TEST_P(ContinuumReaderDirectTest, MergesTheLinesAndCountsTheShortOnes) {
  const DirectCase& c = GetParam();
  SignalSamples samples;
  // RecordingProgress takes a frame sink, but this reader yields samples and no frames, so nothing
  // is expected to arrive in it.
  RecordingSink noFrames;
  RecordingProgress progress(noFrames);
  const ContinuumRead read =
      ReadContinuumFile(Write("c.csv", c.content), samples, NumberFormat('.'), progress);
  EXPECT_FALSE(read.error.has_value());
  EXPECT_EQ(read.skipped, c.skipped);
  // A list of one: the maximum is set exactly once, even to 0 for the empty file.
  EXPECT_EQ(samples.Entries(), c.samples);
  // The progress runs over the lines; a file without lines leaves the value as it was.
  EXPECT_EQ(progress.maximum, std::vector<std::int64_t>{c.lines});
  // For so few lines the value is reported once, at the end, and not line by line.
  EXPECT_EQ(progress.values,
            c.lines > 0 ? std::vector<std::int64_t>{c.lines} : std::vector<std::int64_t>{});
  EXPECT_TRUE(progress.framesAtPump.empty());
}

// "b,2;x" shows that both separators may occur in one line: it gives b;2 and drops x. The empty
// line and "no fields" have no second field, which makes 2 skipped out of 4.
INSTANTIATE_TEST_SUITE_P(Files, ContinuumReaderDirectTest,
                         ::testing::Values(DirectCase{"ShortLines",
                                                      "a;1\r\n\r\nb,2;x\r\nno fields\r\n",
                                                      Entries{"a;1", "b;2"}, 2, 4},
                                           DirectCase{"Empty", "", Entries{}, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContinuumReaderTest, ReaderReturnsTheErrorAndMergesNothing) {
  SignalSamples samples;
  // An entry is put in beforehand, so a failed read that cleared the samples would be noticed.
  samples.Merge("t", "-1", NumberFormat('.'));
  RecordingSink noFrames;
  RecordingProgress progress(noFrames);
  const ContinuumRead read =
      ReadContinuumFile(inputs.File("missing.csv"), samples, NumberFormat('.'), progress);
  EXPECT_EQ(read.error, (IoError{ENOENT, std::strerror(ENOENT)}));
  EXPECT_EQ(read.skipped, 0);
  EXPECT_EQ(samples.Entries(), Entries{"t;-1"});
  // The error comes back before the progress is touched, unlike an empty file, which does set its
  // maximum.
  EXPECT_TRUE(progress.maximum.empty());
  EXPECT_TRUE(progress.values.empty());
}

// The reader streams: a line may be longer than what it reads at once, and a CR LF may be cut
// between two reads; neither changes the lines.
TEST_F(ContinuumReaderTest, LinesLongerThanOneReadAndLineEndsCutBetweenReadsAreKeptWhole) {
  // Has to match the amount the reader takes at once. With another size there the test could still
  // pass, but CR and LF would no longer fall into different reads.
  constexpr std::size_t kRead = 1 << 18;
  const std::string longKey(300000, 'k');
  // The key alone is longer than the 262144 bytes of one read, and the third field carries the
  // line into the next. The line ends with a lone CR followed by "b", so that CR must count as a
  // complete end.
  std::string content = longKey + ",-1;" + std::string(300000, 'x') + "\r";
  content += "b;2;";
  // Pads the second line until the content is one byte short of three reads: 786431 bytes, of
  // which 600009 are already there and 186422 are filled with y. The next byte added is then the
  // last one of the third read.
  content += std::string(3 * kRead - 1 - content.size(), 'y');
  ASSERT_EQ(content.size(), 3 * kRead - 1);
  content += "\r\nc;3";  // the CR ends the third read, its LF begins the fourth

  SignalSamples samples;
  RecordingSink noFrames;
  RecordingProgress progress(noFrames);
  const ContinuumRead read =
      ReadContinuumFile(Write("c.csv", content), samples, NumberFormat('.'), progress);
  EXPECT_FALSE(read.error.has_value());
  EXPECT_EQ(read.skipped, 0);
  EXPECT_EQ(samples.Entries(), (Entries{longKey + ";-1", "b;2", "c;3"}));
  // Were the cut CR LF taken for two line ends, there would be 4 lines and one of them skipped.
  EXPECT_EQ(progress.maximum, std::vector<std::int64_t>{3});
  // Only the last value is fixed, as a long file may report steps on the way.
  EXPECT_EQ(progress.values.back(), 3);
}

// Keys written to collide under an unkeyed hash merge as any others do.
TEST_F(ContinuumReaderTest, KeysBuiltToCollideMergeAsAnyOthers) {
  const auto keys = KeysWithOneStdHash(3000);
  std::string first;
  std::string second;
  Entries expected;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    first += keys[i] + ";-90\r\n";
    // The second file lists the keys backwards, so a lookup that relied on the order of arrival
    // would fail. Its even lines bring -80, which beats the stored -90, and its odd lines bring
    // -95, which does not.
    second += keys[keys.size() - 1 - i] + (i % 2 == 0 ? ";-80\r\n" : ";-95\r\n");
  }
  for (std::size_t i = 0; i < keys.size(); ++i) {
    expected.push_back(keys[i] + ((keys.size() - 1 - i) % 2 == 0 ? ";-80" : ";-90"));
  }
  SignalSamples samples;
  RecordingSink noFrames;
  RecordingProgress progress(noFrames);
  ReadContinuumFile(Write("1.csv", first), samples, NumberFormat('.'), progress);
  ReadContinuumFile(Write("2.csv", second), samples, NumberFormat('.'), progress);
  EXPECT_EQ(samples.Entries(), expected);
}

// ---- The command ------------------------------------------------------------------------------

TEST_F(ContinuumReaderTest, DialogAsksForOneCsvFile) {
  // The answer is scripted first, because the command asks for its file while it runs.
  session.dialogs.Choose({Write("a.csv", "t;-1\r\n")});
  session->ChooseContinuumFile();
  ASSERT_EQ(session.dialogs.asked.size(), 1u);
  EXPECT_EQ(session.dialogs.asked[0].filter, "CSV Files (*.csv)|*.csv|All Files (*.*)|*.*");
  EXPECT_FALSE(session.dialogs.asked[0].multipleSelection);
}

TEST_F(ContinuumReaderTest, FileNameGoesToStatusLineAndCurrentInputFileAndTheChartIsDrawn) {
  // Set before the load, so the chart drawn at its end must already include it: -98.5 + 5 gives
  // -93.5 and -97 + 5 gives -92.
  session->MoveSignalOffset(5);
  const std::string path =
      Write("pass.csv", "2026-03-14 10:21:00;-98.5\r\n2026-03-14 10:22:00;-97\r\n");
  Read(path);

  EXPECT_EQ(State().inputs.currentInputFile, path);
  EXPECT_EQ(State().presenter.Window().status.statusLine, path);
  const ChartModel& chart = State().presenter.Window().signal.chart;
  EXPECT_EQ(chart.legend, "RF");
  EXPECT_EQ(chart.type, ChartType::kBar);
  EXPECT_EQ(chart.rows, (std::vector<std::optional<double>>{-93.5, -92.0}));
  EXPECT_EQ(chart.labels, (std::vector<std::string>{"10:21", "10:22"}));
  // The load commands' file list is not touched.
  EXPECT_TRUE(State().inputs.inputFileList.empty());
}

TEST_F(ContinuumReaderTest, ChartIsDrawnInRecordModeWhenCompletePassIsUnticked) {
  KissRecording recording;
  recording.Timestamp("2026-03-14 10:21:00.250")
      .Frame(TelemetryFrame().Raw(6, 1).Ax25())
      .Timestamp("2026-03-14 10:21:02.000")
      .Frame(TelemetryFrame().Raw(6, 2).Ax25());
  const std::string kss = inputs.File("a.kss");
  recording.WriteTo(kss);
  session.LoadKiss({kss});
  // Switched before the read, so the chart drawn at the end of the read has one row per record
  // instead of one per sample.
  session->ShowSignalOfCompletePass(false);

  Read(Write("c.csv", "2026-03-14 10:21:02;-90\r\n2026-03-14 10:21:01;-91\r\n"));
  const ChartModel& chart = State().presenter.Window().signal.chart;
  // The record at 10:21:00.250 finds no sample for its second and gets an empty row. The one at
  // 10:21:02 gets -90, although that sample comes first in the file. The sample of 10:21:01
  // belongs to no record and is not drawn.
  EXPECT_EQ(chart.rows, (std::vector<std::optional<double>>{std::nullopt, -90.0}));
  EXPECT_EQ(chart.labels, (std::vector<std::string>{"10:21", "10:21"}));
  EXPECT_EQ(chart.labelSpacing, 0);
}

class ContinuumDialogClosedTest : public ContinuumReaderTest,
                                  public ::testing::WithParamInterface<int> {
 protected:
  // Scripts one of three outcomes and runs the command. The numbers have to agree with the names
  // given where the suite is instantiated; the default branch is a dialog that was accepted with
  // no file in it.
  void Close() {
    switch (GetParam()) {
      case 0:
        session.dialogs.Cancel();
        break;
      case 1:
        session.dialogs.Fail();
        break;
      default:
        session.dialogs.Choose({});
    }
    session->ChooseContinuumFile();
  }
};

TEST_P(ContinuumDialogClosedTest, EmptiesTheFileNameAndChangesNothingElse) {
  const std::string path = Write("a.csv", "2026-03-14 10:21:00;-98.5\r\n");
  // A file is read first, so there is a name to empty and there are samples, a chart and a
  // progress that could be lost.
  Read(path);
  // Turned away from the bars the chart has after a load, so a closing dialog that reset the chart
  // type would show.
  session->ShowSignalAsBars(false);
  const Entries samples = Samples();
  const ChartModel chart = State().presenter.Window().signal.chart;
  const LoadProgress progress = State().presenter.Window().status.loadProgress;

  Close();

  EXPECT_EQ(State().inputs.currentInputFile, "");
  EXPECT_EQ(State().presenter.Window().status.statusLine, "");
  EXPECT_FALSE(State().presenter.Window().status.loadProgress.visible);
  EXPECT_EQ(State().presenter.Window().status.loadProgress.maximum, progress.maximum);
  EXPECT_EQ(State().presenter.Window().status.loadProgress.value, progress.value);
  EXPECT_EQ(Samples(), samples);
  EXPECT_EQ(State().presenter.Window().signal.chart.rows, chart.rows);
  EXPECT_EQ(State().presenter.Window().signal.chart.type, chart.type);
  EXPECT_TRUE(session.messages.shown.empty());
  // The dialog is asked once: neither a failure nor an empty choice leads to a second request.
  EXPECT_EQ(session.dialogs.asked.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, ContinuumDialogClosedTest, ::testing::Values(0, 1, 2),
                         [](const auto& info) {
                           return std::string(info.param == 0   ? "Cancelled"
                                              : info.param == 1 ? "Failed"
                                                                : "NothingChosen");
                         });

class ContinuumUnreadableTest : public ContinuumReaderTest,
                                public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(ContinuumUnreadableTest, ShowsOneOpenErrorAndKeepsTheSamples) {
  const UnreadableCase& c = GetParam();
  // A readable file goes first, so the samples have something to keep when the next one fails.
  Read(Write("a.csv", "t;-1\r\n"));
  const std::string path = c.PathIn(inputs);
  Read(path);

  ASSERT_EQ(session.messages.shown.size(), 1u);
  const RecordedMessage& box = session.messages.shown[0];
  EXPECT_EQ(box.title, "Open Error");
  EXPECT_EQ(box.icon, MessageIcon::kError);
  EXPECT_EQ(box.text, "The following error with " + path + " occured: \r\nError # " +
                          std::to_string(c.number) + "\r\n" + c.Error().description);
  EXPECT_EQ(Samples(), Entries{"t;-1"});
  // The name and the status line already show the failing file: they change even though nothing
  // was read from it.
  EXPECT_EQ(State().inputs.currentInputFile, path);
  EXPECT_EQ(State().presenter.Window().status.statusLine, path);
  EXPECT_FALSE(State().presenter.Window().status.loadProgress.visible);
}

INSTANTIATE_TEST_SUITE_P(Files, ContinuumUnreadableTest,
                         ::testing::ValuesIn(UnreadableCases("missing.csv")),
                         [](const auto& info) { return std::string(info.param.name); });

// The message is checked as count, " of ", path and then message, so count holds the number with
// its noun and message starts with a blank.
struct ShortLinesCase {
  const char* name;
  std::string content;
  Entries samples;
  std::string message;  // after "<n> line(s) of <path>"
  std::string count;
};

class ContinuumShortLinesTest : public ContinuumReaderTest,
                                public ::testing::WithParamInterface<ShortLinesCase> {};

TEST_P(ContinuumShortLinesTest, AreSkippedAndReportedOncePerFile) {
  const ShortLinesCase& c = GetParam();
  const std::string path = Write("short.csv", c.content);
  Read(path);

  EXPECT_EQ(Samples(), c.samples);
  ASSERT_EQ(session.messages.shown.size(), 1u);
  const RecordedMessage& box = session.messages.shown[0];
  EXPECT_EQ(box.title, "Morvik-1 telemetry decoder");
  EXPECT_EQ(box.icon, MessageIcon::kInformation);
  EXPECT_EQ(box.text, c.count + " of " + path + c.message);
  EXPECT_FALSE(State().presenter.Window().status.loadProgress.visible);
  // The chart is drawn even after lines were skipped, with one row for each sample that was kept.
  EXPECT_EQ(State().presenter.Window().signal.chart.rows.size(), c.samples.size());
}

// "Time Level" has a blank but neither a comma nor a semicolon, so it is a single field, as is
// "-97.5". With the empty line that makes three skipped lines, and the wording changes from "was"
// to "were".
INSTANTIATE_TEST_SUITE_P(
    Files, ContinuumShortLinesTest,
    ::testing::Values(ShortLinesCase{"OneEmptyLine",
                                     "a;1\r\n\r\nb;2\r\n",
                                     {"a;1", "b;2"},
                                     " had fewer than two fields and was skipped.",
                                     "1 line"},
                      ShortLinesCase{"ThreeLines",
                                     "Time Level\r\na;1\r\n\r\n-97.5\r\n",
                                     {"a;1"},
                                     " had fewer than two fields and were skipped.",
                                     "3 lines"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContinuumReaderTest, EmptyFileAddsNothingAndStillDrawsTheChart) {
  session->ShowSignalOfCompletePass(false);  // record mode, drawn without records
  const std::string kss = inputs.File("a.kss");
  KissRecording()
      .Frame(TelemetryFrame().Raw(6, 1).Ax25())
      .Frame(TelemetryFrame().Raw(6, 2).Ax25())
      .WriteTo(kss);
  session.LoadKiss({kss});
  // Loading the records did not draw the chart, so the rows found below can only come from reading
  // the empty file.
  ASSERT_TRUE(State().presenter.Window().signal.chart.rows.empty());

  Read(Write("empty.csv", ""));
  EXPECT_TRUE(Samples().empty());
  EXPECT_TRUE(session.messages.shown.empty());
  // One row for each of the two records, both empty because there are no samples.
  EXPECT_EQ(State().presenter.Window().signal.chart.rows,
            (std::vector<std::optional<double>>{std::nullopt, std::nullopt}));
  EXPECT_FALSE(State().presenter.Window().status.loadProgress.visible);
}

}  // namespace
}  // namespace morvik::testing
