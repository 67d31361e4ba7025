// The three exports of the "TLM File" menu: CSV, TLM and Mag files beside the input file.
#include "export/record_exports.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "decoding/channel_table.h"
#include "decoding/frame_state.h"
#include "support/frame_builder.h"
#include "support/test_session.h"
#include "text/program_info.h"
#include "view/record_view.h"

namespace morvik::testing {
namespace {

namespace fs = std::filesystem;

// Two telemetry frames with known raw values:
//   record 1  uptime 3600 s, realtime clock 4294967295, nice battery 12.34 V, CPU -0.5 C,
//             magnetometer (0, 4, -3) nT, so F = 5 nT and heading 90 deg
//   record 2  nice battery 5 V, magnetometer (617.25, 0, 0) nT, so F = 617.25 nT and heading 0
KissRecording TwoRecords() {
  // The raw integers are scaled when decoded: 12340 * 0.001 = 12.34 V, -50 * 0.01 = -0.5 C, 80 *
  // 0.05 = 4 nT and 12345 * 0.05 = 617.25 nT. The numbers given to Raw are the channel numbers of
  // the value lines below. A Timestamp comes before the Frame it dates. Several tests compare
  // whole files with these values, so a change here must be carried into their expected texts.
  return KissRecording()
      .Timestamp("2018-08-27 10:11:12")
      .Frame(TelemetryFrame()
                 .Raw(0, 3600)
                 .Raw(1, 4294967295)
                 .Raw(9, 12340)
                 .Raw(16, -50)
                 .Raw(23, 80)
                 .Raw(24, -60)
                 .Ax25())
      .Timestamp("2018-08-27 10:11:20")
      .Frame(TelemetryFrame().Raw(9, 5000).Raw(22, 12345).Ax25());
}

// A CSV value line: the given channels' texts, "0.00" for every other channel 0 to 43.
std::string ValueLine(const std::map<int, std::string>& values, char separator = '.') {
  // The separator is used for the filler alone. Texts in values are copied as they stand, so a
  // caller passing ',' must write its own texts with commas too.
  std::string line;
  // The last value also gets a ';' before the line end. With {{9, "5.00"}} the line is nine
  // fillers, "5.00;" and 34 more fillers, 44 fields in all.
  for (int c = 0; c < kRecordValueCount; ++c) {
    const auto found = values.find(c);
    line += found != values.end() ? found->second : std::string("0") + separator + "00";
    line += ';';
  }
  return line + "\r\n";
}

// The names come from kChannelTable, so a comparison with this line cannot show a wrong name in
// the table itself. The first CSV test therefore also checks the start of the file against literal
// text.
std::string NameLine() {
  std::string line;
  for (int c = 0; c < kRecordValueCount; ++c) line += std::string(kChannelTable[c].name) + ";";
  return line + "\r\n";
}

// Splits at "\r\n" and drops the line ends. An empty line in the middle is kept as an empty
// string, which matters for the fixed line numbers in the TLM tests.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  // The condition assigns end before anything reads it, and the step skips both characters of the
  // line end.
  for (std::size_t end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
    lines.push_back(text.substr(at, end - at));
  // Text after the last line end counts as a line of its own, while a file that ends in "\r\n"
  // gets no extra empty one: "a\r\nb\r\n" gives two lines.
  if (at < text.size()) lines.push_back(text.substr(at));
  return lines;
}

// GoogleTest builds a new fixture for each test, so no files or records pass from one test to the
// next. Load takes the session as a parameter because one test uses a second session with another
// decimal separator.
class RecordExportsTest : public ::testing::Test {
 protected:
  // Loads the recording as a KISS file of this name in the input folder; returns its path.
  std::string Load(TestSession& into, const KissRecording& recording,
                   const std::string& name = "pass1.kss") {
    // The file is written before LoadKiss is called with its path, and that path becomes the input
    // from which the export names are derived.
    const std::string path = inputs.File(name);
    recording.WriteTo(path);
    into.LoadKiss({path});
    return path;
  }

  // Members are destroyed in reverse order, so the session is gone before the folder that holds
  // its input file.
  TempDir inputs;
  TestSession session;
};

TEST_F(RecordExportsTest, CsvHoldsTheNameLineAndOneValueLinePerRecord) {
  Load(session, TwoRecords());
  session->WriteCsvExport();

  const std::string csv = ReadFile(inputs.File("pass1.csv"));
  // Pins the padding with literal text: each name fills 19 columns and the ';' is the twentieth,
  // so three names take 60 characters.
  EXPECT_EQ(csv.substr(0, 60), "uptime             ;realtime clock     ;reset count        ;");
  // Channel 28 reads 25.00 in both records although neither frame sets it: a raw 0 there decodes
  // to 25. Record 2 shows 0.00 for uptime and clock, so values of record 1 are not carried over.
  // Its heading of 0 needs no entry because the filler already says "0.00".
  EXPECT_EQ(csv, NameLine() +
                     ValueLine({{0, "3600.00"},
                                {1, "4294967295.00"},
                                {9, "12.34"},
                                {16, "-0.50"},
                                {23, "4.00"},
                                {24, "-3.00"},
                                {28, "25.00"},
                                {40, "5.00"},
                                {41, "90.00"}}) +
                     ValueLine({{9, "5.00"}, {22, "617.25"}, {28, "25.00"}, {40, "617.25"}}));
  EXPECT_EQ(csv.find("Illumination"), std::string::npos);
  EXPECT_EQ(InspectState(session).presenter.Window().status.statusLine,
            inputs.File("pass1.csv") + " has been written");
}

TEST_F(RecordExportsTest, CsvAndMagWriteTheSystemsDecimalSeparator) {
  // The fixture's own session is left unused here; comma writes to the same folder, since Load
  // puts its input there.
  TestSession comma(',');
  Load(comma, TwoRecords());
  comma->WriteCsvExport();
  comma->WriteMagExport();

  // Index 0 is the name line, so index 1 is record 1. Lines has cut the line end, which is put
  // back to match ValueLine.
  EXPECT_EQ(Lines(ReadFile(inputs.File("pass1.csv")))[1] + "\r\n", ValueLine({{0, "3600,00"},
                                                                              {1, "4294967295,00"},
                                                                              {9, "12,34"},
                                                                              {16, "-0,50"},
                                                                              {23, "4,00"},
                                                                              {24, "-3,00"},
                                                                              {28, "25,00"},
                                                                              {40, "5,00"},
                                                                              {41, "90,00"}},
                                                                             ','));
  // Axes and field are written at a thousandth of their nT values, so 4 nT becomes 0,004 and
  // 617.25 nT becomes 0,61725. Unlike the CSV, numbers here have no fixed count of decimals: zero
  // is "0" and the heading "90". Fields are parted by ';', so a decimal comma cannot be taken for
  // a field end.
  EXPECT_EQ(ReadFile(inputs.File("pass1_mag.csv")),
            "timestamp;mag_x;mag_y;mag_z;f;dir\r\n"
            "2018-08-27 10:11:12;0;0,004;-0,003;0,005;90\r\n"
            "2018-08-27 10:11:20;0,61725;0;0;0,61725;0\r\n");
}

TEST_F(RecordExportsTest, MagHoldsTheAxesFieldAndHeadingOfEveryRecordAndSaysSo) {
  Load(session, TwoRecords());
  session->WriteCsvExport();

  session->WriteMagExport();

  EXPECT_EQ(ReadFile(inputs.File("pass1_mag.csv")),
            "timestamp;mag_x;mag_y;mag_z;f;dir\r\n"
            "2018-08-27 10:11:12;0;0.004;-0.003;0.005;90\r\n"
            "2018-08-27 10:11:20;0.61725;0;0;0.61725;0\r\n");
  EXPECT_EQ(InspectState(session).presenter.Window().status.statusLine,
            inputs.File("pass1_mag.csv") + " has been written");
}

TEST_F(RecordExportsTest, WithoutRecordsCsvAndMagHoldOnlyTheirFirstLine) {
  // A beacon frame makes no record, yet loading the file still sets the input path, so all three
  // exports have a name to write to.
  Load(session, KissRecording().Frame(BeaconFrame("Morvik-1 beacon")));
  ASSERT_EQ(InspectState(session).decoder.Records().RecordCount(), 0);
  session->WriteCsvExport();
  session->WriteMagExport();
  session->WriteTlmExport();

  EXPECT_EQ(ReadFile(inputs.File("pass1.csv")), NameLine());
  EXPECT_EQ(ReadFile(inputs.File("pass1_mag.csv")), "timestamp;mag_x;mag_y;mag_z;f;dir\r\n");
  // The TLM report keeps its full length without records: six lines for title, rule, blanks,
  // uptime and clock, then channels 2 to 43 in pairs, 42 / 2 = 21 lines.
  EXPECT_EQ(Lines(ReadFile(inputs.File("pass1.tlm"))).size(), 27u);
}

TEST_F(RecordExportsTest, TlmShowsTheRecordTheWindowShows) {
  Load(session, TwoRecords());
  session->WriteTlmExport();

  const std::vector<std::string> lines = Lines(ReadFile(inputs.File("pass1.tlm")));
  ASSERT_EQ(lines.size(), 27u);
  // After loading, the window shows record 1, so its 3600 s appear here and not the zero of record
  // 2.
  EXPECT_EQ(lines[3], "uptime                          3600  (0d 01:00:00)");
  // 4294967295 is 2^32 - 1, the largest unsigned 32-bit count of seconds; read as signed it would
  // be -1 and give a date in 1969.
  EXPECT_EQ(lines[4], "realtime clock                  4294967295  (2106-02-07 06:28:15)");
  // Index 5 is the blank line, so the paired rows start at 6. The 52 characters cover the 32
  // columns of the name and the first 20 after it.
  EXPECT_EQ(lines[6].substr(0, 52), "reset count                     0                   ");
  EXPECT_EQ(InspectState(session).presenter.Window().status.statusLine,
            inputs.File("pass1.tlm") + " has been written");
}

TEST_F(RecordExportsTest, TlmIsTheFixedColumnReport) {
  // Calls the export function directly with hand-filled rows, so the layout is checked without
  // decoding or a session.
  ChannelRows rows;
  InitChannelLabels(rows);
  // Boxes not named in shown keep this text, which keeps each row of the expected report filled.
  rows.valueBoxes.fill("0.00");
  const std::map<int, std::string> shown{{0, "3600  (0d 01:00:00)"},
                                         {1, "1535328000  (2018-08-27 00:00:00)"},
                                         {2, "7"},
                                         {3, "2"},
                                         {4, "123456789012345"},  // pushes its row to the right
                                         {5, "52000"},
                                         {6, "17"},
                                         {7, "1"},
                                         {8, "0"},
                                         {9, "4.10"},
                                         {10, "4.12"},
                                         {11, "0.35"},
                                         {16, "-0.50"},
                                         {22, "-1234.50"},
                                         {28, "25.00"},
                                         {41, "90.00"}};
  for (const auto& [channel, text] : shown) rows.valueBoxes[channel] = text;
  // The store is empty and the report is still complete: its values come from the rows, not from
  // records.
  const RecordStore records;
  const NumberFormat format;
  // This file is never created. The export needs just its path, to derive pass1.tlm.
  const std::string input = inputs.File("pass1.kss");

  const auto written = WriteTlmExport({input, rows, records, format});

  // Names take 32 columns and values 10, followed by the unit. The value "123456789012345" has 15
  // characters, so it is not cut but moves the bar and the right half of its row 5 columns to the
  // right. The version comes from kProgramVersion, so a new version needs no change here.
  const std::string expected =
      "Morvik-1 telemetry decoder, version " + std::string(kProgramVersion) +
      "\r\n"
      "=======================================================\r\n"
      "\r\n"
      "uptime                          3600  (0d 01:00:00)\r\n"
      "realtime clock                  1535328000  (2018-08-27 00:00:00)\r\n"
      "\r\n"
      "reset count                     7                    |  "
      "current mode                    2                 \r\n"
      "last boot reason                123456789012345           |  "
      "free heap bytes                 52000             \r\n"
      "last sequence no.               17                   |  "
      "antenna deploy stat             1                 \r\n"
      "low voltage counter             0                    |  "
      "nice battery                    4.10      V       \r\n"
      "raw battery                     4.12      V          |  "
      "battery current                 0.35      A       \r\n"
      "PCM 3v3 voltage                 0.00      V          |  "
      "PCM 3v3 current                 0.00      A       \r\n"
      "PCM 5v voltage                  0.00      V          |  "
      "PCM 5v current                  0.00      A       \r\n"
      "CPU temp                        -0.50     C          |  "
      "mirror cell temp                0.00      C       \r\n"
      "mode                            0.00                 |  "
      "sun vector x                    0.00              \r\n"
      "sun vector y                    0.00                 |  "
      "sun vector z                    0.00              \r\n"
      "magnetometer x                  -1234.50  nT         |  "
      "magnetometer y                  0.00      nT      \r\n"
      "magnetometer z                  0.00      nT         |  "
      "gyroscope x                     0.00      deg/s   \r\n"
      "gyroscope y                     0.00      deg/s      |  "
      "gyroscope z                     0.00      deg/s   \r\n"
      "IMU temp                        25.00     C          |  "
      "fine gyro x                     0.00      deg/s   \r\n"
      "fine gyro y                     0.00      deg/s      |  "
      "fine gyro z                     0.00      deg/s   \r\n"
      "wheel 1                         0.00      rad/s      |  "
      "wheel 2                         0.00      rad/s   \r\n"
      "wheel 3                         0.00      rad/s      |  "
      "wheel 4                         0.00      rad/s   \r\n"
      "experiments run                 0.00                 |  "
      "experiments failed              0.00              \r\n"
      "last experiment run             0.00                 |  "
      "current state                   0.00              \r\n"
      "calc. mag. field F              0.00      nT         |  "
      "heading                         90.00     deg     \r\n"
      "Azimut                          0.00      deg        |  "
      "Elevation                       0.00      deg     \r\n";
  EXPECT_EQ(ReadFile(inputs.File("pass1.tlm")), expected);
  // Must hold before written is dereferenced below. A present result with no error in it is what
  // success looks like.
  ASSERT_TRUE(written.has_value());
  EXPECT_EQ(written->name.path, inputs.File("pass1.tlm"));
  EXPECT_FALSE(written->name.renamedAwayFromInput);
  EXPECT_EQ(written->error, std::nullopt);
  EXPECT_EQ(WrittenText(written->name, input), inputs.File("pass1.tlm") + " has been written");
}

// The value lines are made in chunks on two threads: a store of many chunks of records with
// values of every kind still gives every line in record order, each as "0.00" writes it.
TEST_F(RecordExportsTest, CsvOfManyRecordsHoldsEveryLineInOrder) {
  ChannelRows rows;
  InitChannelLabels(rows);
  RecordStore records;
  // A fixed seed makes the same bytes on each run, so a failure can be repeated.
  std::uint32_t seed = 7;
  for (int n = 0; n < 10'001; ++n) {
    Bytes ax25(kLastFieldIndex - 1);
    for (std::uint8_t& byte : ax25) {
      // Unsigned arithmetic wraps at 2^32, as this generator needs. The top byte is taken because
      // the low bits of such a generator repeat after few steps. The first step gives 7 * 1664525
      // + 1013904223 = 1025555898, whose top byte is 61.
      seed = seed * 1664525 + 1013904223;
      byte = static_cast<std::uint8_t>(seed >> 24);
    }
    // A new FrameState for each record keeps earlier frames from leaking into later ones.
    FrameState frame;
    frame.TakeAx25Frame(ax25);
    frame.SetTimestamp("t");
    records.Append(frame, n * 0.25);
  }
  const NumberFormat format(',');
  const std::string input = inputs.File("year.kss");
  ASSERT_TRUE(WriteCsvExport({input, rows, records, format}).has_value());

  std::string expected = NameLine();
  // Record numbers start at 1, so the count itself is the last valid number. The expected text is
  // built one record after another on this thread, which makes any swapped or lost chunk show up
  // as a difference.
  for (std::int64_t r = 1; r <= records.RecordCount(); ++r) {
    for (const double value : records.Record(r).values) expected += format.Fixed2(value) + ";";
    expected += "\r\n";
  }
  EXPECT_EQ(ReadFile(inputs.File("year.csv")), expected);
}

TEST_F(RecordExportsTest, WithoutAnInputFileNoExportIsNamedOrWritten) {
  TempDir current;
  // A file written under a relative name would land in this empty folder, where the last check
  // would find it. inCurrent is declared after current and so is destroyed before the folder.
  CurrentDirectory inCurrent(current.Path());
  ChannelRows rows;
  InitChannelLabels(rows);
  const RecordStore records;
  const NumberFormat format;
  const std::string noInput;
  const ExportSources sources{noInput, rows, records, format};

  // An empty result means there was no name to write to, which differs from a result that carries
  // an error.
  EXPECT_EQ(WriteCsvExport(sources), std::nullopt);
  EXPECT_EQ(WriteTlmExport(sources), std::nullopt);
  EXPECT_EQ(WriteMagExport(sources), std::nullopt);
  EXPECT_TRUE(fs::is_empty(current.Path()));
}

TEST_F(RecordExportsTest, WithoutAnInputFileOnlyTheTlmSaysSoAndNothingIsWritten) {
  TempDir current;
  CurrentDirectory inCurrent(current.Path());
  // The order matters: the TLM export sets the status line, so the two silent exports must be
  // checked while it is still empty.
  session->WriteCsvExport();
  EXPECT_EQ(InspectState(session).presenter.Window().status.statusLine, "");
  session->WriteMagExport();
  EXPECT_EQ(InspectState(session).presenter.Window().status.statusLine, "");
  session->WriteTlmExport();
  EXPECT_EQ(InspectState(session).presenter.Window().status.statusLine, "no input file");
  EXPECT_TRUE(fs::is_empty(current.Path()));
}

TEST_F(RecordExportsTest, ExportIntoAFolderThatDoesNotExistSaysItCannotWrite) {
  const std::string input = inputs.File("gone/pass1.kss");
  session.LoadKiss({input});
  // The path becomes the current input even though nothing can be read from it; without that the
  // exports would stop for lack of an input file.
  ASSERT_EQ(InspectState(session).inputs.currentInputFile, input);

  struct Export {
    FilesWritten (Session::*command)();
    std::string output;
  };
  for (const Export& e : {Export{&Session::WriteCsvExport, inputs.File("gone/pass1.csv")},
                          Export{&Session::WriteTlmExport, inputs.File("gone/pass1.tlm")},
                          Export{&Session::WriteMagExport, inputs.File("gone/pass1_mag.csv")}}) {
    // The inner parentheses are needed because a call binds tighter than .* does. Mag, silent on
    // success and without an input, does report a failed write.
    EXPECT_EQ(((*session).*e.command)(), FilesWritten::kNotAll);
    const std::string& status = InspectState(session).presenter.Window().status.statusLine;
    // Searching backwards from position 0 can match at the start alone, so this is a prefix test.
    EXPECT_EQ(status.rfind("cannot write " + e.output + ": ", 0), 0u) << status;
    // Some reason must follow the colon; its wording is left open.
    EXPECT_GT(status.size(), ("cannot write " + e.output + ": ").size()) << status;
  }
  EXPECT_FALSE(fs::exists(inputs.File("gone")));
}

TEST_F(RecordExportsTest, AnOlderExportIsReplaced) {
  const std::string tlmTitle =
      "Morvik-1 telemetry decoder, version " + std::string(kProgramVersion) + "\r\n";
  const std::string magHeader = "timestamp;mag_x;mag_y;mag_z;f;dir\r\n";
  // Each older file begins with its export's own first line and is far longer than the new one, so
  // a write that did not cut the file would leave '#' characters behind.
  WriteFile(inputs.File("pass1.csv"), NameLine() + std::string(100000, '#'));
  WriteFile(inputs.File("pass1.tlm"), tlmTitle + std::string(100000, '#'));
  WriteFile(inputs.File("pass1_mag.csv"), magHeader + std::string(100000, '#'));
  Load(session, KissRecording().Frame(BeaconFrame("Morvik-1 beacon")));

  session->WriteCsvExport();
  session->WriteTlmExport();
  session->WriteMagExport();

  EXPECT_EQ(ReadFile(inputs.File("pass1.csv")), NameLine());
  EXPECT_EQ(ReadFile(inputs.File("pass1_mag.csv")), magHeader);
  EXPECT_EQ(ReadFile(inputs.File("pass1.tlm")).substr(0, tlmTitle.size()), tlmTitle);
  EXPECT_EQ(ReadFile(inputs.File("pass1.tlm")).find('#'), std::string::npos);
  // The older file is replaced under its own name; the "_export" name is for a clash with the
  // input.
  EXPECT_FALSE(fs::exists(inputs.File("pass1_export.csv")));
}

TEST_F(RecordExportsTest, ExportNeverReplacesItsOwnInput) {
  const KissRecording recording = TwoRecords();
  // The recorded bytes are turned into a string so that they compare directly with what ReadFile
  // returns.
  const std::string recorded(recording.Data().begin(), recording.Data().end());

  // The input already has the name the CSV export would choose, so the output moves to
  // pass_export.csv and the status explains why.
  const std::string csvInput = Load(session, recording, "pass.csv");
  session->WriteCsvExport();
  EXPECT_EQ(ReadFile(csvInput), recorded);
  EXPECT_EQ(Lines(ReadFile(inputs.File("pass_export.csv"))).size(), 3u);
  EXPECT_EQ(InspectState(session).presenter.Window().status.statusLine,
            inputs.File("pass_export.csv") + " has been written (" + csvInput +
                " is the input file and stays as it is)");

  // The same session now gets a new input, and the clash is decided afresh for the TLM name.
  const std::string tlmInput = Load(session, recording, "pass.tlm");
  session->WriteTlmExport();
  EXPECT_EQ(ReadFile(tlmInput), recorded);
  EXPECT_EQ(Lines(ReadFile(inputs.File("pass_export.tlm"))).size(), 27u);
  EXPECT_EQ(InspectState(session).presenter.Window().status.statusLine,
            inputs.File("pass_export.tlm") + " has been written (" + tlmInput +
                " is the input file and stays as it is)");
}

TEST_F(RecordExportsTest, OnlyTheExtensionOfTheFileNameIsCut) {
  TempDir top;
  fs::create_directory(top.File("data.old"));
  // Both the folder and the file name hold an extra dot. Cutting at the folder's dot would give
  // data.csv, cutting at the first dot of the name would give pass.csv; the right cut leaves
  // pass.v2.
  const std::string input = top.File("data.old/pass.v2.kss");
  TwoRecords().WriteTo(input);
  session.LoadKiss({input});

  session->WriteCsvExport();

  EXPECT_TRUE(fs::exists(top.File("data.old/pass.v2.csv")));
  EXPECT_FALSE(fs::exists(top.File("data.csv")));
}

}  // namespace
}  // namespace morvik::testing
