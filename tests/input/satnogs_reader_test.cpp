// Reading SatNOGS exports through "Open SatNOGS CSV": line ends, the header test, the placement of
// the hex pairs, the tally of rejected lines and bad_lines.txt, the reset and choice of the
// command, several files in one command, and the window after a load.
#include "input/satnogs_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "app/load_commands.h"
#include "app/open_error.h"
#include "batch/batch_state.h"
#include "input/dialog_closings.h"
#include "input/reader_fakes.h"
#include "support/frame_builder.h"
#include "support/store_texts.h"
#include "support/test_session.h"
#include "text/program_info.h"

namespace morvik::testing {
namespace {

// Checks the reading of SatNOGS exports on two levels. Most tests write a small export into a
// temporary folder, load it through the session and then look at the stores, the window, the
// messages and bad_lines.txt. A later group calls ReadSatnogsCsv itself with recording fakes and
// sees frames, tally and problems as plain data. Lines are examined from the last to the first, so
// expected records run against the order in which the lines were written. The closing groups cover
// the dialog, the reset, the window after a load, equality with KISS input and random files.
std::string Time(int second) {
  std::string text = "2026-03-14 10:21:";
  if (second < 10) text += '0';
  return text + std::to_string(second);
}

// The sequence number goes into raw value 6 and comes back as values[6] of the record, which tells
// a test which line became which record.
Bytes Telemetry(int sequence) {
  return TelemetryFrame().Raw(6, sequence).Ax25();
}

// A frame of another station: its line is rejected.
Bytes OtherStation(std::string_view text = "!5213.45N/01323.12E-Portable station") {
  Bytes frame = Ax25Header("APRS", "DL1ABC", 0xE0, 0x61);
  frame.insert(frame.end(), text.begin(), text.end());
  return frame;
}

// The cast to unsigned char is needed because std::tolower is undefined for negative values other
// than EOF, and char may be signed.
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The state of a session apart from its own program folder.
std::string StateTextOutsideHome(const SessionState& state) {
  auto json = StateJson(state, {});
  json.erase("SnapshotFolder");
  json["Archive"].erase("Path");
  return json.dump();
}

// GoogleTest builds a new fixture object for each test, so each starts with an empty input folder
// and a session that has loaded nothing. Loading twice within one test therefore shows what a
// command resets.
class SatnogsReaderTest : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, std::string_view content) {
    const std::string path = inputs.File(name);
    WriteFile(path, content);
    return path;
  }
  // Hands the paths straight to the load command, without the file dialog; the tests of
  // ChooseSatnogsFiles go through the dialog.
  void Load(const std::vector<std::string>& paths) { session->LoadSatnogsFiles(paths); }
  std::string BadLines() const { return ReadFile(session.home.File("bad_lines.txt")); }
  const SessionState& State() const { return InspectState(session); }

  // Kept apart from the session's home, where bad_lines.txt is written, so that input files and
  // the program's own files do not mix.
  TempDir inputs;
  TestSession session;
};

// What the window and the stores hold when the reader lets window events run.
struct Moment {
  // Copies values and texts out of the state instead of keeping a reference, because loading goes
  // on after the pump returns and an earlier capture must not change with it.
  explicit Moment(const SessionState& state)
      : currentInputFile(state.inputs.currentInputFile),
        recordCount(state.decoder.Records().RecordCount()),
        progressMaximum(state.presenter.Window().status.loadProgress.maximum),
        progressValue(state.presenter.Window().status.loadProgress.value),
        badLinesLabel(state.presenter.Window().dump.badLinesLabel),
        telemetryDump(state.decoder.Dump().Text()),
        beaconLog(state.decoder.BeaconLog().Text()),
        fileCatalogue(CatalogueLines(state.fragments.Catalogue())),
        fragmentStore(FragmentStoreTexts(state.fragments.Store())),
        fileFragments(FileFragmentTexts(state.reassembly)),
        missingFragments(state.reassembly.Missing()) {}

  std::string currentInputFile;
  std::int64_t recordCount;
  std::int64_t progressMaximum;
  std::int64_t progressValue;
  std::string badLinesLabel;
  std::string telemetryDump;
  std::string beaconLog;
  std::vector<std::string> fileCatalogue;
  std::vector<std::string> fragmentStore;
  std::vector<std::string> fileFragments;
  MissingFragments missingFragments;
};

// Takes a Moment at each pump of window events. During a load the first one shows the state after
// the command's reset and before any line is examined, and the later ones follow an accepted line
// each.
class PumpedSession : public CapturingSession<Moment> {
 public:
  void LoadSatnogs(const std::vector<std::string>& paths) { session.LoadSatnogsFiles(paths); }
};

// ---- Lines ------------------------------------------------------------------------------------

struct LineEndCase {
  const char* name;
  std::string firstEnd;
  std::string secondEnd;
  // The end of the file's last line, which is the first one examined. When empty, the file stops
  // without a line break and that line must still be read.
  std::string lastEnd;
};

class SatnogsLineEndsTest : public SatnogsReaderTest,
                            public ::testing::WithParamInterface<LineEndCase> {};

TEST_P(SatnogsLineEndsTest, EveryLineIsExaminedFromTheLastToTheFirst) {
  const LineEndCase& c = GetParam();
  // Newest first, as the network exports them.
  const std::string path = Write("pass.csv", SatnogsLine(Time(3), Telemetry(3), c.firstEnd) +
                                                 SatnogsLine(Time(2), Telemetry(2), c.secondEnd) +
                                                 SatnogsLine(Time(1), Telemetry(1), c.lastEnd));
  Load({path});

  // The file lists times 3, 2, 1 and is examined from its end, so record n carries sequence n and
  // the dump runs from the oldest to the newest.
  const RecordStore& records = State().decoder.Records();
  ASSERT_EQ(records.RecordCount(), 3);
  for (int n = 1; n <= 3; ++n) {
    EXPECT_EQ(records.Record(n).values[6], n);
    EXPECT_EQ(records.Record(n).timestamp.Text(), Time(n) + " UTC");
  }
  EXPECT_EQ(State().decoder.Dump().Text(), DumpHeadingText() + HexLine(Telemetry(1)) + "\r\n" +
                                               HexLine(Telemetry(2)) + "\r\n" +
                                               HexLine(Telemetry(3)) + "\r\n");
  // The current frame stays that of the line examined last, which is the first line of the file.
  EXPECT_EQ(State().decoder.Frame().CurrentTimestamp().Text(), Time(3) + " UTC");
  EXPECT_EQ(State().decoder.Frame().HexText(), HexLine(Telemetry(3)));
  // Three lines give a maximum of 3 in each case: a final line break does not open a fourth, empty
  // line, which would also have been counted as a bad one. The value is back at 0 once the load is
  // over.
  EXPECT_EQ(State().presenter.Window().status.loadProgress.maximum, 3);
  EXPECT_EQ(State().presenter.Window().status.loadProgress.value, 0);
  EXPECT_EQ(State().presenter.Window().dump.badLinesLabel, "");
  EXPECT_EQ(BadLines(), "");
  EXPECT_TRUE(session.messages.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(Ends, SatnogsLineEndsTest,
                         ::testing::Values(LineEndCase{"CrLf", "\r\n", "\r\n", "\r\n"},
                                           LineEndCase{"Lf", "\n", "\n", "\n"},
                                           LineEndCase{"CrLfLastLineWithoutEnd", "\r\n", "\r\n",
                                                       ""},
                                           LineEndCase{"LfLastLineWithoutEnd", "\n", "\n", ""},
                                           LineEndCase{"Mixed", "\n", "\r\n", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SatnogsReaderTest, LoneCarriageReturnDoesNotEndALine) {
  const std::string path = Write("cr.csv", SatnogsLine(Time(1), Telemetry(1), "\r") +
                                               SatnogsLine(Time(2), Telemetry(2), "\r\n"));
  Load({path});

  // One line: the hex part runs on through the CR into the next time, up to its "|".
  ASSERT_EQ(State().decoder.Records().RecordCount(), 1);
  EXPECT_EQ(State().decoder.Records().Record(1).values[6], 1);
  EXPECT_EQ(State().presenter.Window().status.loadProgress.maximum, 1);
  // The hex part holds two digits per frame byte, then the CR and the 19 characters of the next
  // time. That adds 20 characters, or 10 pairs, so a frame of n bytes comes out with n + 10 pairs.
  // Length is one more than the pair count.
  const int pairs = (static_cast<int>(Telemetry(1).size()) * 2 + 1 + 19) / 2;
  EXPECT_EQ(State().decoder.Frame().Length(), pairs + 1);
}

TEST_F(SatnogsReaderTest, EmptyFileExaminesNothing) {
  std::string eight;
  eight += SatnogsLine(Time(0), OtherStation());
  for (int i = 1; i < 8; ++i) eight += SatnogsLine(Time(i), Telemetry(i));
  Load({Write("eight.csv", eight)});
  ASSERT_EQ(State().presenter.Window().dump.badLinesLabel, "bad lines: 1/8  (12%)");
  ASSERT_NE(BadLines(), "");
  ASSERT_EQ(State().presenter.Window().status.loadProgress.maximum, 8);

  const std::string empty = Write("empty.csv", "");
  Load({empty});

  EXPECT_EQ(State().decoder.Records().RecordCount(), 0);
  // The label is emptied when the command starts and no line of the file writes it again.
  EXPECT_EQ(State().presenter.Window().dump.badLinesLabel, "");
  EXPECT_EQ(BadLines(), "");
  EXPECT_EQ(State().decoder.Dump().Text(), DumpHeadingText());
  EXPECT_EQ(State().decoder.BeaconLog().Text(), "");
  EXPECT_EQ(State().decoder.Frame().Length(), 0);
  // A file without lines leaves the maximum as it was.
  EXPECT_EQ(State().presenter.Window().status.loadProgress.maximum, 8);
  EXPECT_EQ(State().presenter.Window().status.loadProgress.value, 0);
  // No record: the record view stays as before any load.
  EXPECT_EQ(State().presenter.Window().record.counter, "");
  EXPECT_EQ(State().presenter.Window().channels.selectedChannel, 22);
  EXPECT_EQ(State().inputs.currentInputFile, empty);
  EXPECT_TRUE(session.messages.shown.empty());
}

TEST_F(SatnogsReaderTest, TitleLineAndEmptyLineAreRejectedCountedAndWrittenLastLineFirst) {
  const std::string title = "Timestamp (UTC)    |Frame in hex";
  // What follows the 19 characters of time and the separator. Here that is "Frame in hex", 12
  // characters or 6 pairs, so the frame length checked below is 7.
  const std::string titleHex = title.substr(20);
  PumpedSession pumped;
  const std::string path = Write("titled.csv", title + "\r\n" +                          // j = 0
                                                   SatnogsLine(Time(1), Telemetry(1)) +  // j = 1
                                                   "\r\n" +                              // j = 2
                                                   SatnogsLine(Time(2), Telemetry(2)) +  // j = 3
                                                   SatnogsLine(Time(3), Telemetry(3)));  // j = 4
  pumped.LoadSatnogs({path});
  const SessionState& state = InspectState(pumped.session);

  // The lines examined are j = 4 to j = 0. The three telemetry lines give the records 3, 2, 1, and
  // the two rejected lines between and after them leave no gap in the numbering.
  ASSERT_EQ(state.decoder.Records().RecordCount(), 3);
  EXPECT_EQ(state.decoder.Records().Record(1).values[6], 3);
  EXPECT_EQ(state.decoder.Records().Record(3).values[6], 1);
  EXPECT_EQ(state.presenter.Window().dump.badLinesLabel, "bad lines: 2/5  (40%)");
  // The empty line (j = 2) is examined before the title (j = 0), so its empty hex part comes first
  // and appears as a bare line end.
  EXPECT_EQ(ReadFile(pumped.home.File("bad_lines.txt")), "\r\n" + titleHex + "\r\n");

  // The title was examined last: it set the time and FrameLength but built no hex text.
  EXPECT_EQ(state.decoder.Frame().CurrentTimestamp().Text(), title.substr(0, 19) + " UTC");
  EXPECT_EQ(state.decoder.Frame().Length(), static_cast<int>(titleHex.size() / 2) + 1);
  EXPECT_EQ(state.decoder.Frame().HexText(), HexLine(Telemetry(1)));
  EXPECT_EQ(state.presenter.Window().status.loadProgress.maximum, 5);
  EXPECT_EQ(state.presenter.Window().status.loadProgress.value, 0);

  // Once before the file, then once per accepted line; rejected lines advance no progress.
  const auto& moments = pumped.pump.captures;
  ASSERT_EQ(moments.size(), 4u);
  EXPECT_EQ(moments[0].recordCount, 0);
  EXPECT_EQ(moments[0].currentInputFile, path);
  // The value is the number of lines examined, not of lines accepted: j = 4 gives 1 and j = 3
  // gives 2, the empty line is the third without a pump, and j = 1 gives 4.
  const std::int64_t values[] = {1, 2, 4};
  for (std::size_t i = 1; i < 4; ++i) {
    EXPECT_EQ(moments[i].progressMaximum, 5) << i;
    EXPECT_EQ(moments[i].progressValue, values[i - 1]) << i;
    EXPECT_EQ(moments[i].recordCount, static_cast<std::int64_t>(i)) << i;
  }
  // Capture 2 comes before the empty line is reached, capture 3 after it. The total is already 5
  // there, although the title is still to be examined.
  EXPECT_EQ(moments[2].badLinesLabel, "");
  EXPECT_EQ(moments[3].badLinesLabel, "bad lines: 1/5  (20%)");
}

// ---- The tally --------------------------------------------------------------------------------

struct TallyCase {
  int rejected;
  int total;
  const char* label;
};

class SatnogsTallyTest : public SatnogsReaderTest,
                         public ::testing::WithParamInterface<TallyCase> {};

TEST_P(SatnogsTallyTest, PercentageIsRoundedHalfToEven) {
  const TallyCase& c = GetParam();
  std::string content;
  for (int i = 0; i < c.total; ++i) {
    // The rejected lines stand first and are examined last, so the label ends with the final
    // count. The remainder by 60 keeps the seconds at two digits, which the fixed position of the
    // hex part depends on.
    content += i < c.rejected ? SatnogsLine(Time(i % 60), OtherStation())
                              : SatnogsLine(Time(i % 60), Telemetry(i));
  }
  Load({Write("tally.csv", content)});
  EXPECT_EQ(State().presenter.Window().dump.badLinesLabel, c.label);
  EXPECT_EQ(State().decoder.Records().RecordCount(), c.total - c.rejected);
  // The function that builds the text is also checked by itself, so a wrong label can be told
  // apart from a wrong count.
  EXPECT_EQ(BadLinesText(c.rejected, c.total), c.label);
}

// The first two cases are exact halves: 1 of 8 is 12.5 and goes down to 12, 3 of 40 is 7.5 and
// goes up to 8, the even neighbour each time. 2 of 3 is 66.7 and rounds to 67 in the usual way.
INSTANTIATE_TEST_SUITE_P(Counts, SatnogsTallyTest,
                         ::testing::Values(TallyCase{1, 8, "bad lines: 1/8  (12%)"},
                                           TallyCase{3, 40, "bad lines: 3/40  (8%)"},
                                           TallyCase{1, 2, "bad lines: 1/2  (50%)"},
                                           TallyCase{2, 3, "bad lines: 2/3  (67%)"},
                                           TallyCase{5, 5, "bad lines: 5/5  (100%)"}));

// ---- Which lines are accepted -----------------------------------------------------------------

struct AcceptCase {
  const char* name;
  std::string line;  // without its line end
  bool accepted;
};

// Sequence 5 is what the accepted cases look for in values[6].
std::string TelemetryHex() {
  return HexText(Telemetry(5));
}

class SatnogsAcceptTest : public SatnogsReaderTest,
                          public ::testing::WithParamInterface<AcceptCase> {};

TEST_P(SatnogsAcceptTest, OnlyTheExpectedHeaderInUpperCaseIsAccepted) {
  const AcceptCase& c = GetParam();
  Load({Write("line.csv", c.line + "\r\n")});
  if (c.accepted) {
    ASSERT_EQ(State().decoder.Records().RecordCount(), 1);
    EXPECT_EQ(State().decoder.Records().Record(1).values[6], 5);
    EXPECT_EQ(State().decoder.Records().Record(1).timestamp.Text(), c.line.substr(0, 19) + " UTC");
    EXPECT_EQ(State().presenter.Window().dump.badLinesLabel, "");
    EXPECT_EQ(BadLines(), "");
  } else {
    EXPECT_EQ(State().decoder.Records().RecordCount(), 0);
    EXPECT_EQ(State().presenter.Window().dump.badLinesLabel, "bad lines: 1/1  (100%)");
    // The minimum matters for the short line: it has 10 characters, and substr(20) on it would
    // throw. Its hex part is empty, so bad_lines.txt gets a bare line end.
    EXPECT_EQ(BadLines(), c.line.substr(std::min<std::size_t>(20, c.line.size())) + "\r\n");
    EXPECT_EQ(State().decoder.Dump().Text(), DumpHeadingText());
  }
}

// The hex part is taken by position, from the character after the first 20, whatever the separator
// or the time may be. With the separator missing, it starts at the second hex digit, and with a
// blank before it, at the blank; both fail the header test. The expected header has 32 digits, so
// 31 are one too few.
INSTANTIATE_TEST_SUITE_P(
    Lines, SatnogsAcceptTest,
    ::testing::Values(
        AcceptCase{"UpperCaseHeader", Time(5) + "|" + TelemetryHex(), true},
        AcceptCase{"LowerCaseHeader", Time(5) + "|" + Lower(TelemetryHex()), false},
        AcceptCase{"OtherStation", Time(5) + "|" + HexText(OtherStation()), false},
        AcceptCase{"HeaderCutShort", Time(5) + "|" + TelemetryHex().substr(0, 31), false},
        AcceptCase{"AnySeparator", Time(5) + "," + TelemetryHex(), true},
        AcceptCase{"TimeIsNotLookedAt", "no time in this one|" + TelemetryHex(), true},
        AcceptCase{"SeparatorMissing", Time(5) + TelemetryHex(), false},
        AcceptCase{"BlankBeforeTheHex", Time(5) + "| " + TelemetryHex(), false},
        AcceptCase{"ShortLine", "2026-03-14", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SatnogsReaderTest, HexPairsAreNotValidated) {
  // After the header and the telemetry marker (FrameBuffer 2 to 20): pairs at 21 to 25.
  const std::string hex =
      std::string(kSatnogsExpectedHeader) + "FFFFF0" + "7G" + "G7" + " 5" + "zz" + "ab" + "0x";
  Load({Write("pairs.csv", Time(9) + "|" + hex + "\r\n")});

  ASSERT_EQ(State().decoder.Records().RecordCount(), 1);
  const FrameState& frame = State().decoder.Frame();
  // Frame bytes start at index 2 of the buffer, so Length is also the index of the last byte. The
  // header's 16 bytes, the 3 of the marker and the 6 pairs make 25 bytes at 2 to 26.
  EXPECT_EQ(frame.Length(), 26);
  // A pair counts as far as it can be read: "7G" stops at the G and gives 7, "G7" gives 0 at once,
  // and " 5" gives 5 despite the blank. Lower case "ab" is accepted here, although the header test
  // insists on upper case.
  EXPECT_EQ(frame.Buffer()[21], 0x07);
  EXPECT_EQ(frame.Buffer()[22], 0x00);
  EXPECT_EQ(frame.Buffer()[23], 0x05);
  EXPECT_EQ(frame.Buffer()[24], 0x00);
  EXPECT_EQ(frame.Buffer()[25], 0xAB);
  EXPECT_EQ(frame.Buffer()[26], 0x00);
  // The last 19 characters are the blank that ends the marker's last byte and six pairs of three
  // characters each.
  EXPECT_EQ(frame.HexText().substr(frame.HexText().size() - 19), " 07 00 05 00 AB 00 ");
}

// ---- Odd-length hex parts ---------------------------------------------------------------------

struct OddCase {
  const char* name;
  Bytes frame;
  // The expected pair count plus one.
  int frameLength;
  int lastIndex;           // a FrameBuffer index to look at
  std::uint8_t lastValue;  // what it holds afterwards
  std::string hexText;
};

// A longer beacon read just before the odd line leaves its bytes above FrameLength.
Bytes Filler() {
  // 41 characters of text make this frame longer than both odd ones, so index 24 already holds a
  // 'U' when the odd line is read.
  return BeaconFrame("M" + std::string(40, 'U'));
}

class SatnogsOddLengthTest : public SatnogsReaderTest,
                             public ::testing::WithParamInterface<OddCase> {};

TEST_P(SatnogsOddLengthTest, PairCountIsHalfTheLengthRoundedToEven) {
  const OddCase& c = GetParam();
  // The odd line is written first and therefore read after the filler. The appended 7 makes the
  // number of digits odd.
  const std::string odd = Time(1) + "|" + HexText(c.frame) + "7\r\n";
  Load({Write("odd.csv", odd + SatnogsLine(Time(0), Filler()))});

  const FrameState& frame = State().decoder.Frame();
  EXPECT_EQ(frame.Length(), c.frameLength);
  // Shows whether the last digit was converted. In the first case index 24 lies just above the
  // length of 23 and was not written; in the second, index 23 is the last byte and holds 0x07.
  EXPECT_EQ(frame.Buffer()[c.lastIndex], c.lastValue);
  // Both cases log "MAB". In the first the left out last byte is the C, in the second it is the
  // 0x07 made from the single digit.
  EXPECT_EQ(frame.HexText(), c.hexText);
  // The frame's last byte is not part of the beacon text.
  EXPECT_EQ(State().decoder.BeaconLog().Text(),
            Time(0) + " UTC: M" + std::string(39, 'U') + "\r\n" + Time(1) + " UTC: MAB\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, SatnogsOddLengthTest,
    ::testing::Values(
        // 22 pairs and a digit: 22.5 rounds to 22, the digit is dropped and index 24 keeps the
        // filler's byte.
        OddCase{"EvenPairCountDropsTheLastDigit", BeaconFrame("MABC"), 23, 24, 'U',
                HexLine(BeaconFrame("MABC"))},
        // 21 pairs and a digit: 21.5 rounds to 22, the digit alone is the last byte.
        OddCase{"OddPairCountConvertsTheLastDigitAlone", BeaconFrame("MAB"), 23, 23, 0x07,
                HexLine(BeaconFrame("MAB")) + "07 "}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Exports of the SatNOGS database ----------------------------------------------------------

struct ExtraFieldsCase {
  const char* name;
  Bytes frame;
};

class SatnogsExtraFieldsTest : public SatnogsReaderTest,
                               public ::testing::WithParamInterface<ExtraFieldsCase> {};

TEST_P(SatnogsExtraFieldsTest, ObservationAndStationFieldsNeverBecomeFrameBytes) {
  const Bytes& frame = GetParam().frame;
  const std::string path = inputs.File("db.csv");
  WriteFile(path, SatnogsLine(Time(4), frame));
  // A second session reads the line without extra fields and gives the reference state.
  TestSession plain;
  plain->LoadSatnogsFiles({path});

  // Writes to the same path again, because the session keeps the path of its input and another
  // name would make the states differ. The empty third argument leaves the line end off, so that
  // more fields can follow the hex part.
  WriteFile(path, SatnogsLine(Time(4), frame, "") + "|12345678|Station-42 (JO62)\r\n");
  Load({path});

  EXPECT_EQ(State().decoder.Frame().Length(), static_cast<int>(frame.size()) + 1);
  EXPECT_EQ(State().decoder.Frame().HexText(), HexLine(frame));
  // Compares the whole state, so a field that leaked into a fragment, a beacon or a record would
  // show up even where the frame itself looks right.
  EXPECT_EQ(StateTextOutsideHome(State()), StateTextOutsideHome(plain.State()));
  EXPECT_TRUE(session.messages.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Frames, SatnogsExtraFieldsTest,
    ::testing::Values(
        ExtraFieldsCase{"Beacon", BeaconFrame("Morvik-1 de QX9ZZ\r")},
        ExtraFieldsCase{"Telemetry", TelemetryFrame().Raw(6, 3).Raw(39, 1).Ax25()},
        ExtraFieldsCase{"DataFragment", FragmentFrame(0x0A1F, 3, BytesOf("payload bytes"))},
        ExtraFieldsCase{"HeaderFragment",
                        HeaderFragment(0x0A1F, 192, 768, {1, 2, 3, 4, 5, 6, 7, 8}, "img/a.jpg")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SatnogsReaderTest, DatabaseExportFieldsKeepBeaconTextAndFragmentPayload) {
  const Bytes beacon = BeaconFrame("Morvik-1 de QX9ZZ\r");
  const Bytes fragment = FragmentFrame(0x0A1F, 3, BytesOf("payload"));
  const Bytes other = OtherStation();
  const std::string path =
      Write("db.csv", SatnogsLine(Time(3), other, "") + "|1|Station\r\n" +
                          SatnogsLine(Time(2), fragment, "") + "|12345678|Station-42\r\n" +
                          SatnogsLine(Time(1), beacon, "") + "|12345678|Station-42\r\n");
  Load({path});

  // The beacon's last byte is a CR, and the last byte of a frame is left out of the beacon text,
  // so the logged line is complete and the CR LF after it is the log's own.
  EXPECT_EQ(State().decoder.BeaconLog().Text(), Time(1) + " UTC: Morvik-1 de QX9ZZ\r\n");
  EXPECT_EQ(FragmentStoreTexts(State().fragments.Store()),
            std::vector<std::string>{HexText(fragment)});
  // The extra fields are cut from rejected lines too: bad_lines.txt gets the hex digits alone,
  // without "|1|Station".
  EXPECT_EQ(BadLines(), HexText(other) + "\r\n");
  EXPECT_EQ(State().presenter.Window().dump.badLinesLabel, "bad lines: 1/3  (33%)");
}

// ---- Over-long hex parts ----------------------------------------------------------------------

TEST_F(SatnogsReaderTest, HexPartOfMoreThan511PairsKeepsItsFirst511AndIsReportedOnce) {
  Bytes longTelemetry = Telemetry(21);
  // Lengthens a valid telemetry frame to 600 bytes. Its start is unchanged, so the line still
  // passes the header test and gives a record with value 21.
  longTelemetry.resize(600, 0x41);
  const std::string onlyLong = Write("long.csv", SatnogsLine(Time(1), longTelemetry));
  Load({onlyLong});

  ASSERT_EQ(session.messages.shown.size(), 1u);
  const RecordedMessage& box = session.messages.shown[0];
  EXPECT_EQ(box.title, "Open Error");
  EXPECT_EQ(box.icon, MessageIcon::kError);
  // Searching backwards from position 0 can match at the very start alone, so this checks that the
  // text begins with the prefix.
  EXPECT_EQ(box.text.rfind(OpenErrorPrefix(onlyLong), 0), 0u);
  const Bytes kept(longTelemetry.begin(), longTelemetry.begin() + 511);
  // 511 bytes at index 2 and up end at index 512, which is the length and the place of the last
  // kept byte.
  EXPECT_EQ(State().decoder.Frame().Length(), 512);
  EXPECT_EQ(State().decoder.Frame().HexText(), HexLine(kept));
  EXPECT_EQ(State().decoder.Frame().Buffer()[512], 0x41);
  ASSERT_EQ(State().decoder.Records().RecordCount(), 1);
  EXPECT_EQ(State().decoder.Records().Record(1).values[6], 21);
  EXPECT_EQ(State().decoder.Dump().Text(), DumpHeadingText() + HexLine(kept) + "\r\n");

  // Reading goes on with the next line; only the long line is reported.
  session.messages.shown.clear();
  const std::string mixed =
      Write("mixed.csv", SatnogsLine(Time(2), Telemetry(22)) + SatnogsLine(Time(1), longTelemetry) +
                             SatnogsLine(Time(0), Telemetry(20)));
  Load({mixed});
  // The command before this one reported its long line already, so the list was emptied first; the
  // one message now belongs to mixed.csv.
  EXPECT_EQ(session.messages.shown.size(), 1u);
  ASSERT_EQ(State().decoder.Records().RecordCount(), 3);
  EXPECT_EQ(State().decoder.Records().Record(1).values[6], 20);
  EXPECT_EQ(State().decoder.Records().Record(2).values[6], 21);
  EXPECT_EQ(State().decoder.Records().Record(3).values[6], 22);
}

// ---- Several files and missing files ----------------------------------------------------------

TEST_F(SatnogsReaderTest, AllFilesOfOneCommandAreKeptInPathOrderIgnoringCase) {
  // The two rejected texts differ, so bad_lines.txt shows which file each line came from.
  const Bytes rejectedA = OtherStation("first file");
  const Bytes rejectedB = OtherStation("second file");
  const std::string upper =
      Write("A.csv", SatnogsLine(Time(9), rejectedA) + SatnogsLine(Time(3), Telemetry(2)) +
                         SatnogsLine(Time(2), BeaconFrame("MOne\r")) +
                         SatnogsLine(Time(1), Telemetry(1)));
  const std::string lower =
      Write("b.csv", SatnogsLine(Time(5), BeaconFrame("MTwo\r")) +
                         SatnogsLine(Time(4), Telemetry(3)) + SatnogsLine(Time(9), rejectedB));
  // The paths are given in the opposite order to the one expected, so records, beacons and bad
  // lines come out as checked only if the command sorts them.
  Load({lower, upper});

  const RecordStore& records = State().decoder.Records();
  ASSERT_EQ(records.RecordCount(), 3);
  EXPECT_EQ(records.Record(1).values[6], 1);
  EXPECT_EQ(records.Record(2).values[6], 2);
  EXPECT_EQ(records.Record(3).values[6], 3);
  EXPECT_EQ(records.Record(3).timestamp.Text(), Time(4) + " UTC");
  EXPECT_EQ(State().presenter.Window().record.counter, "#1 / 3");
  EXPECT_EQ(State().decoder.BeaconLog().Text(),
            Time(2) + " UTC: MOne\r\n" + Time(5) + " UTC: MTwo\r\n");
  EXPECT_EQ(State().decoder.Dump().Text(), DumpHeadingText() + HexLine(Telemetry(1)) + "\r\n" +
                                               HexLine(Telemetry(2)) + "\r\n" +
                                               HexLine(Telemetry(3)) + "\r\n");
  // Both files add to one bad_lines.txt: the second file of a command must not empty what the
  // first one wrote.
  EXPECT_EQ(BadLines(), HexText(rejectedA) + "\r\n" + HexText(rejectedB) + "\r\n");
  // The total counts the lines of every file read so far, a file's lines from its start: the
  // rejected line is the first one examined in b.csv, and the total is already 4 + 3.
  EXPECT_EQ(State().presenter.Window().dump.badLinesLabel, "bad lines: 2/7  (29%)");
  EXPECT_EQ(State().inputs.inputFileList, (std::vector<std::string>{upper, lower}));
  EXPECT_EQ(State().inputs.currentInputFile, lower);
  // The progress maximum belongs to the current file: 3 lines in b.csv, not the 7 that the tally
  // counts.
  EXPECT_EQ(State().presenter.Window().status.loadProgress.maximum, 3);
  // Once before each file and once per accepted line.
  EXPECT_EQ(session.events.calls, 2 + 5);

  // The next command starts afresh.
  Load({upper});
  // Had the stores been kept, there would be 5 records here. Likewise the tally starts at 0 again
  // and counts 1 of 4.
  EXPECT_EQ(State().decoder.Records().RecordCount(), 2);
  EXPECT_EQ(State().decoder.BeaconLog().Text(), Time(2) + " UTC: MOne\r\n");
  EXPECT_EQ(BadLines(), HexText(rejectedA) + "\r\n");
  EXPECT_EQ(State().presenter.Window().dump.badLinesLabel, "bad lines: 1/4  (25%)");
  EXPECT_EQ(State().presenter.Window().record.counter, "#1 / 2");
}

TEST_F(SatnogsReaderTest, MissingFileGivesOneOpenErrorAndTheOtherFilesAreRead) {
  const std::string missing = inputs.File("a.csv");
  const std::string good =
      Write("b.csv", SatnogsLine(Time(2), Telemetry(2)) + SatnogsLine(Time(1), Telemetry(1)));
  Load({good, missing});

  ASSERT_EQ(session.messages.shown.size(), 1u);
  const RecordedMessage& box = session.messages.shown[0];
  EXPECT_EQ(box.title, "Open Error");
  EXPECT_EQ(box.icon, MessageIcon::kError);
  EXPECT_EQ(box.text, "The following error with " + missing +
                          " occured: \r\nError # 2\r\nNo such file or directory");
  ASSERT_EQ(State().decoder.Records().RecordCount(), 2);
  EXPECT_EQ(State().decoder.Records().Record(1).values[6], 1);
  EXPECT_EQ(State().inputs.currentInputFile, good);

  // Alone, the missing file still ends in the loaded window.
  session.messages.shown.clear();
  session->ChooseChannel(9);
  Load({missing});
  EXPECT_EQ(session.messages.shown.size(), 1u);
  EXPECT_EQ(State().decoder.Records().RecordCount(), 0);
  EXPECT_EQ(BadLines(), "");
  EXPECT_EQ(State().presenter.Window().channels.selectedChannel, 22);
  EXPECT_TRUE(State().presenter.Window().record.slider.Enabled());
  EXPECT_EQ(State().presenter.Window().record.counter, "");
}

// ---- The reader alone: frames to a sink, problems as data -------------------------------------

RecordedFrame SatnogsFrame(std::string_view time, const Bytes& ax25, bool rejected) {
  // The reader adds " UTC" to whatever stands in the time field, which for a short line is just
  // the part that exists.
  return {FrameOrigin::kSatnogs, ax25, std::string(time) + " UTC", rejected};
}

struct ReaderRun {
  // The tally of the files read before by the same command.
  explicit ReaderRun(const std::string& path, SatnogsTally before = {})
      : tally(before), problems(ReadSatnogsCsv(path, sink, tally, progress)) {}
  RecordingSink sink;
  RecordingProgress progress{sink};
  SatnogsTally tally;
  // Must stay the last member. Members are initialised in the order of their declaration, and this
  // one runs the reader, which already uses the sink, the progress and the tally.
  ReadProblems problems;
};

TEST_F(SatnogsReaderTest, ReaderHandsEveryLineToTheSinkLastFirstWithItsTimeAndRejectedMarked) {
  const Bytes beacon = BeaconFrame("Morvik-1 de QX9ZZ\r");
  const std::string path =
      Write("a.csv", SatnogsLine(Time(3), Telemetry(3)) + SatnogsLine(Time(2), OtherStation()) +
                         SatnogsLine(Time(1), beacon, "") + "|12345678|Station-42\r\n" +
                         "2026-03-14\r\n");
  // Starts with 1 rejected of 5, as after an earlier file, to show that the reader adds to the
  // tally and does not overwrite it.
  const ReaderRun run(path, SatnogsTally{1, 5, nullptr});

  // The reader decides only what a line is: rejected lines go to the sink too, with their time.
  EXPECT_EQ(run.sink.frames, (std::vector<RecordedFrame>{
                                 SatnogsFrame("2026-03-14", {}, true),
                                 SatnogsFrame(Time(1), beacon, false),
                                 SatnogsFrame(Time(2), OtherStation(), true),
                                 SatnogsFrame(Time(3), Telemetry(3), false),
                             }));
  EXPECT_TRUE(run.problems.empty());
  EXPECT_EQ(run.tally.rejected, 1 + 2);
  EXPECT_EQ(run.tally.total, 5 + 4);
  // The maximum is set once, to the 4 lines of this file; the 5 lines counted before are not part
  // of it.
  EXPECT_EQ(run.progress.maximum, std::vector<std::int64_t>{4});
  // After every accepted line: the lines examined so far, and the frame already in the sink.
  EXPECT_EQ(run.progress.values, (std::vector<std::int64_t>{2, 4}));
  EXPECT_EQ(run.progress.framesAtPump, (std::vector<std::size_t>{2, 4}));
}

TEST_F(SatnogsReaderTest, ReaderReturnsAnOverLongAcceptedLineAsAProblemAndHandsOnIts511Bytes) {
  Bytes longTelemetry = Telemetry(21);
  longTelemetry.resize(600, 0x41);
  // Another station's frame of the same excess length. It is cut to 511 bytes as well, but being
  // rejected it is missing from the problems.
  Bytes longOther = OtherStation();
  longOther.resize(600, 0x42);
  const std::string path =
      Write("long.csv", SatnogsLine(Time(3), Telemetry(3)) + SatnogsLine(Time(2), longTelemetry) +
                            SatnogsLine(Time(1), longOther));
  const ReaderRun run(path);

  const auto cut = [](const Bytes& bytes) { return Bytes(bytes.begin(), bytes.begin() + 511); };
  EXPECT_EQ(run.sink.frames, (std::vector<RecordedFrame>{
                                 SatnogsFrame(Time(1), cut(longOther), true),
                                 SatnogsFrame(Time(2), cut(longTelemetry), false),
                                 SatnogsFrame(Time(3), Telemetry(3), false),
                             }));
  // A rejected line is never decoded, so its length is no problem.
  EXPECT_EQ(run.problems,
            (ReadProblems{{path, IoError{EMSGSIZE,
                                         "the frame of line 2 has 600 bytes, more than "
                                         "511; only its first 511 bytes were kept"}}}));
}

TEST_F(SatnogsReaderTest, ReaderReportsAllItsOverLongLinesAsOneProblem) {
  Bytes longTelemetry = Telemetry(21);
  longTelemetry.resize(600, 0x41);
  std::string content;
  for (int line = 1; line <= 1000; ++line) {
    content += SatnogsLine(Time(3), line % 2 == 0 ? longTelemetry : Telemetry(3));
  }
  const std::string path = Write("long.csv", content);
  const ReaderRun run(path);

  // Long lines still reach the sink, so the count is that of the lines and not of the lines that
  // fitted.
  EXPECT_EQ(run.sink.frames.size(), 1000u);
  EXPECT_EQ(run.problems,
            (ReadProblems{{path, IoError{EMSGSIZE,
                                         "the frames of 500 lines had more than 511 bytes, the "
                                         "first at line 2; each kept only its first 511 bytes"}}}));
}

class SatnogsReaderUnreadableTest : public SatnogsReaderTest,
                                    public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(SatnogsReaderUnreadableTest, ReturnsOneProblemAndLeavesTheTallyAsItWas) {
  const UnreadableCase& c = GetParam();
  const std::string path = c.PathIn(inputs);
  // A tally that is not zero makes a reset as visible as an addition.
  const ReaderRun run(path, SatnogsTally{1, 5, nullptr});
  EXPECT_EQ(run.problems, (ReadProblems{{path, c.Error(), false}}));
  EXPECT_TRUE(run.sink.frames.empty());
  EXPECT_EQ(run.tally.rejected, 1);
  EXPECT_EQ(run.tally.total, 5);
  // The file is refused before its lines are counted, so the progress bar is not touched.
  EXPECT_TRUE(run.progress.maximum.empty());
}

// Besides the missing file these are a folder, a FIFO and two devices. A FIFO without a writer
// would hold up a plain open, and /dev/zero has no end, so they must be refused before reading.
INSTANTIATE_TEST_SUITE_P(Files, SatnogsReaderUnreadableTest,
                         ::testing::ValuesIn(UnreadableCases("missing.csv")),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The command ------------------------------------------------------------------------------

TEST_F(SatnogsReaderTest, DialogOffersLogAndTextFilesWithMultipleSelection) {
  // The dialog has to return a file that exists, since the command goes on to load it; an empty
  // one is enough here.
  session.dialogs.Choose({Write("a.csv", "")});
  session->ChooseSatnogsFiles();
  ASSERT_EQ(session.dialogs.asked.size(), 1u);
  EXPECT_EQ(session.dialogs.asked[0].filter,
            "Log Files (*.log)|*.log|Text Files (*.txt)|*.txt|All Files (*.*)|*.*");
  EXPECT_TRUE(session.dialogs.asked[0].multipleSelection);
}

TEST_F(SatnogsReaderTest, ResetEmptiesCatalogueAndRecordsButKeepsFragments) {
  PumpedSession pumped;
  // The download is loaded with fragments still missing, so that the missing list has something to
  // lose in the reset.
  const auto download = DownloadFrames(0x0A1F, "img/pic.bmp", Bytes(600, 0x42), {1});
  KissRecording kiss;
  kiss.Timestamp("2026-03-14 10:20:00").Frame(BeaconFrame("MHello\r")).Frame(Telemetry(7));
  for (const Bytes& frame : download) kiss.Frame(frame);
  const std::string kissPath = inputs.File("a.kss");
  kiss.WriteTo(kissPath);
  pumped.session.LoadKissFiles({kissPath});
  pumped.session.OpenCatalogueEntry(FileId{0x0A1F});
  // Adds signal samples from a third kind of input, which a SatNOGS load has to leave alone.
  const std::string continuum = Write("c.csv", Time(1) + ";-98.5\r\n");
  pumped.session.ReadContinuumFile(continuum);
  const SessionState& state = InspectState(pumped.session);
  const Moment loaded(state);
  // Makes sure that each store really holds something before the second command; a reset of empty
  // stores would prove nothing.
  ASSERT_FALSE(loaded.fileCatalogue.empty());
  ASSERT_FALSE(loaded.fileFragments.empty());
  ASSERT_FALSE(loaded.missingFragments.Empty());
  ASSERT_EQ(loaded.fragmentStore.size(), download.size());
  const auto signalSamples = state.signalSamples.Entries();
  const std::size_t filled = state.reassembly.Filled().Size();
  ASSERT_GT(filled, 0u);

  const Bytes logHeader = DownloadFrames(0x0B02, "log/boot.txt", Bytes(10, 0x41))[0];
  const std::string path =
      Write("s.csv", SatnogsLine(Time(3), logHeader) + SatnogsLine(Time(2), Telemetry(8)));
  // Drops the captures of the KISS load, so that captures[0] is the first moment of the SatNOGS
  // command, after its reset and before its first line.
  pumped.pump.captures.clear();
  pumped.LoadSatnogs({path});

  ASSERT_FALSE(pumped.pump.captures.empty());
  const Moment& reset = pumped.pump.captures[0];
  EXPECT_TRUE(reset.fileCatalogue.empty());
  EXPECT_TRUE(reset.missingFragments.Empty());
  EXPECT_EQ(reset.fragmentStore, loaded.fragmentStore);
  EXPECT_EQ(reset.fileFragments, loaded.fileFragments);
  EXPECT_EQ(reset.recordCount, 0);
  EXPECT_EQ(reset.telemetryDump, DumpHeadingText());
  EXPECT_EQ(reset.beaconLog, "");
  EXPECT_EQ(reset.badLinesLabel, "");

  // The kept fragments come first and the one from the new file is added behind them.
  std::vector<std::string> fragments = loaded.fragmentStore;
  fragments.push_back(HexText(logHeader));
  EXPECT_EQ(FragmentStoreTexts(state.fragments.Store()), fragments);
  // The catalogue was emptied, so it lists the file whose header was just read and not the earlier
  // download, even though that one's fragments are still stored.
  EXPECT_EQ(CatalogueLines(state.fragments.Catalogue()),
            std::vector<std::string>{"0B02 | boot.txt | 10"});
  EXPECT_EQ(FileFragmentTexts(state.reassembly), loaded.fileFragments);
  EXPECT_EQ(state.reassembly.Filled().Size(), filled);
  EXPECT_EQ(state.signalSamples.Entries(), signalSamples);
  EXPECT_EQ(state.decoder.Records().RecordCount(), 1);
  EXPECT_EQ(state.decoder.Records().Record(1).values[6], 8);
}

class SatnogsDialogClosedTest : public SatnogsReaderTest,
                                public ::testing::WithParamInterface<FileChoice::Outcome> {
 protected:
  // The outcome has to be set before the command, which asks the dialog at once.
  void Close() {
    session.dialogs.Close(GetParam());
    session->ChooseSatnogsFiles();
  }
};

TEST_P(SatnogsDialogClosedTest, ChangesNothingAfterAnEarlierLoad) {
  const auto download = DownloadFrames(0x0A1F, "img/pic.bmp", Bytes(400, 0x42));
  const std::string path =
      Write("a.csv", SatnogsLine(Time(5), OtherStation()) + SatnogsLine(Time(4), download[1]) +
                         SatnogsLine(Time(3), download[0]) + SatnogsLine(Time(2), Telemetry(2)) +
                         SatnogsLine(Time(1), BeaconFrame("MHello\r")));
  // Leaves records, fragments, a beacon and a rejected line behind, so that a reset would change
  // the state in several places.
  Load({path});
  session->MoveRecordSlider(1);
  // A load ends on channel 22, so channel 9 would be lost if the closed dialog started one.
  session->ChooseChannel(9);
  const std::string before = StateText(State());
  const std::string badLines = BadLines();
  ASSERT_NE(badLines, "");
  ASSERT_NE(State().presenter.Window().dump.badLinesLabel, "");
  // The count of pumps is compared as well, because a command that ran without changing the state
  // would still let events run.
  const long long pumps = session.events.calls;

  Close();

  EXPECT_EQ(StateText(State()), before);
  EXPECT_EQ(BadLines(), badLines);
  EXPECT_EQ(State().inputs.inputFileList, std::vector<std::string>{path});
  EXPECT_EQ(session.events.calls, pumps);
  EXPECT_TRUE(session.messages.shown.empty());
}

TEST_P(SatnogsDialogClosedTest, ChangesNothingAtTheFirstCommandOfARun) {
  const std::string before = StateText(State());
  Close();
  EXPECT_EQ(StateText(State()), before);
  EXPECT_EQ(session.events.calls, 0);
  // The file is emptied by a load, not by the choice of files, so closing the first dialog must
  // not create it.
  EXPECT_FALSE(std::filesystem::exists(session.home.File("bad_lines.txt")));
}

INSTANTIATE_TEST_SUITE_P(Outcomes, SatnogsDialogClosedTest, DialogClosings(), DialogClosingName);

TEST_F(SatnogsReaderTest, LoadEndsWithChannel22ChartedAndTheRecordsBrowsable) {
  session->ChooseChannel(9);
  // The newest line comes first, so the raw values 60, 40, -80 reach channel 22 in that order,
  // from the oldest time to the newest.
  const std::string path =
      Write("a.csv", SatnogsLine(Time(3), TelemetryFrame().Raw(6, 3).Raw(22, -80).Ax25()) +
                         SatnogsLine(Time(2), TelemetryFrame().Raw(6, 2).Raw(22, 40).Ax25()) +
                         SatnogsLine(Time(1), TelemetryFrame().Raw(6, 1).Raw(22, 60).Ax25()));
  Load({path});

  const WindowModel& window = State().presenter.Window();
  EXPECT_TRUE(window.record.slider.Enabled());
  EXPECT_EQ(window.record.slider.Maximum(), 3);
  EXPECT_EQ(window.record.counter, "#1 / 3");
  EXPECT_EQ(window.channels.selectedChannel, 22);
  EXPECT_TRUE(window.channels.channelOptions[22]);
  EXPECT_FALSE(window.channels.channelOptions[9]);
  EXPECT_EQ(window.channelChart.caption, "magnetometer x      (nT)");
  // Each raw value is halved and divided by 10: 60 gives 3, 40 gives 2 and -80 gives -4.
  EXPECT_EQ(window.channelChart.chart.rows,
            (std::vector<std::optional<double>>{60 * 0.5 / 10, 40 * 0.5 / 10, -80 * 0.5 / 10}));
  // The window shows the first record after a load, not the one decoded last, which would give 3
  // here.
  EXPECT_EQ(window.channels.valueBoxes[6], "1");
  EXPECT_EQ(window.record.timeLabel, Time(1) + " UTC");
  EXPECT_FALSE(window.status.busyPointer);
  EXPECT_FALSE(window.status.loadProgress.visible);

  // Moving the slider to its maximum reaches the last record, so positions match record numbers
  // from 1.
  session->MoveRecordSlider(3);
  EXPECT_EQ(State().presenter.Window().record.counter, "#3 / 3");
  EXPECT_EQ(State().presenter.Window().channels.valueBoxes[6], "3");
}

// ---- KISS and SatNOGS alike -------------------------------------------------------------------

struct SameFrameCase {
  const char* name;
  Bytes frame;
};

class SatnogsSameAsKissTest : public ::testing::TestWithParam<SameFrameCase> {};

TEST_P(SatnogsSameAsKissTest, BothReadersHandTheSameFrameToTheDecoder) {
  const Bytes& ax25 = GetParam().frame;
  TempDir dir;
  const std::string kissPath = dir.File("f.kss");
  // The KISS time has a fraction of a second, which the SatNOGS line lacks; the comparison of the
  // record times below expects it to be gone from the text.
  KissRecording().Timestamp(Time(7) + ".250").Frame(ax25).WriteTo(kissPath);
  const std::string satnogsPath = dir.File("f.csv");
  WriteFile(satnogsPath, SatnogsLine(Time(7), ax25));

  TestSession kiss;
  kiss.LoadKiss({kissPath});
  TestSession satnogs;
  satnogs->LoadSatnogsFiles({satnogsPath});

  const SessionState& k = kiss.State();
  const SessionState& s = satnogs.State();
  const FrameState& sf = s.decoder.Frame();
  const FrameState& kf = k.decoder.Frame();
  EXPECT_EQ(sf.Length(), static_cast<int>(ax25.size()) + 1);
  EXPECT_EQ(sf.Length(), kf.Length());
  // Compares the frame bytes from index 2 up to the length and leaves out what lies beyond, where
  // older bytes may remain.
  EXPECT_EQ(sf.Buffer().Chars(2, sf.Length()), kf.Buffer().Chars(2, kf.Length()));
  EXPECT_EQ(sf.HexText(), kf.HexText());
  EXPECT_EQ(s.decoder.Dump().Text(), k.decoder.Dump().Text());
  EXPECT_EQ(FragmentStoreTexts(s.fragments.Store()), FragmentStoreTexts(k.fragments.Store()));
  EXPECT_EQ(s.fragments.Catalogue().Entries(), k.fragments.Catalogue().Entries());
  const RecordStore& sr = s.decoder.Records();
  const RecordStore& kr = k.decoder.Records();
  ASSERT_EQ(sr.RecordCount(), kr.RecordCount());
  for (std::int64_t n = 1; n <= sr.RecordCount(); ++n) {
    EXPECT_EQ(sr.Record(n).values, kr.Record(n).values);
    // The suffix is the one difference allowed between the two: SatNOGS times carry " UTC", KISS
    // times do not.
    EXPECT_EQ(sr.Record(n).timestamp.Text(), kr.Record(n).timestamp.Text() + " UTC");
  }
  std::string kissBeacons = k.decoder.BeaconLog().Text();
  for (auto at = kissBeacons.find(Time(7) + ":"); at != std::string::npos;
       at = kissBeacons.find(Time(7) + ":", at + 1)) {
    // Inserts the suffix after the 19 characters of the time, so "10:21:07: M" becomes "10:21:07
    // UTC: M". The time is then no longer followed by a colon, so the same entry is not found
    // again.
    kissBeacons.insert(at + 19, " UTC");
  }
  EXPECT_EQ(s.decoder.BeaconLog().Text(), kissBeacons);
}

// The beacon with 0xC0 and 0xDB has to be escaped in the KISS file and is plain hex in the export,
// yet both must give the same bytes. The short frame is a header with nothing after it.
INSTANTIATE_TEST_SUITE_P(
    Frames, SatnogsSameAsKissTest,
    ::testing::Values(
        SameFrameCase{"Telemetry",
                      TelemetryFrame().Raw(0, 266400).Raw(6, 9).Raw(22, -123).Raw(23, 77).Ax25()},
        SameFrameCase{"BeaconWithKissSpecialBytes", BeaconFrame("Mx\xC0\xDB y\r")},
        SameFrameCase{"HeaderFragmentNameEndsWithTheLastByte",
                      HeaderFragment(0x0B02, 192, 142, {8, 7, 6, 5, 4, 3, 2, 1}, "log/boot.txt")},
        SameFrameCase{"DataFragment", FragmentFrame(0x0B02, 0, BytesOf("boot 17: reason 1"))},
        SameFrameCase{"ShortFrame", SatelliteHeader()}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Noise ------------------------------------------------------------------------------------

std::string RandomExport(std::mt19937& random) {
  // Fragments of valid lines, so that some of the random text gets past the header test and into
  // the decoder instead of being rejected at once.
  static const std::string kPieces[] = {std::string(kSatnogsExpectedHeader),
                                        "FFFFF0",
                                        "FFFFE0",
                                        "3A454D",
                                        "|",
                                        "\r\n",
                                        "\n",
                                        "\r",
                                        Time(1) + "|"};
  std::string text;
  const int pieces = static_cast<int>(random() % 60);
  for (int p = 0; p < pieces; ++p) {
    // One draw in four gives raw bytes, one gives hex digits and two give a known piece. Up to
    // 1499 digits make as many as 749 pairs, so a part can pass the limit of 511.
    switch (random() % 4) {
      case 0:
        for (unsigned n = random() % 80; n > 0; --n) text += static_cast<char>(random());
        break;
      case 1:
        for (unsigned n = random() % 1500; n > 0; --n) text += "0123456789ABCDEF"[random() % 16];
        break;
      default:
        text += kPieces[random() % std::size(kPieces)];
    }
  }
  return text;
}

TEST_F(SatnogsReaderTest, RandomBytesNeverBreakTheReader) {
  std::mt19937 random(1773483660);
  for (int round = 0; round < 60; ++round) {
    const std::string content = RandomExport(random);
    const std::string path = Write("random" + std::to_string(round) + ".csv", content);
    session.messages.shown.clear();
    Load({path});

    const SessionState& state = State();
    // An open error, or a word on what the file looks like when it gave few SatNOGS lines.
    for (const auto& box : session.messages.shown) {
      if (box.title == "Open Error") {
        EXPECT_EQ(box.text.rfind(OpenErrorPrefix(path), 0), 0u);
      } else {
        EXPECT_EQ(box.title, kApplicationTitle);
        EXPECT_EQ(box.text.rfind(path + " holds ", 0), 0u) << box.text;
      }
    }
    EXPECT_GE(state.decoder.Frame().Length(), 0);
    EXPECT_LE(state.decoder.Frame().Length(), kFrameBufferSize);
    const auto lines = static_cast<std::int64_t>(std::count(content.begin(), content.end(), '\n'));
    const std::int64_t records = state.decoder.Records().RecordCount();
    EXPECT_LE(records, lines + 1);
    EXPECT_EQ(state.presenter.Window().record.counter,
              records == 0 ? "" : "#1 / " + std::to_string(records));
    EXPECT_EQ(state.presenter.Window().channels.selectedChannel, 22);
    EXPECT_EQ(state.presenter.Window().status.loadProgress.value, 0);
  }
}

}  // namespace
}  // namespace morvik::testing
