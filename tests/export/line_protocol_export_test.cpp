// "<name>.lp" beside the input: every point of the records and beacons, and the rules of the
// other exports for the name it takes.
#include "export/line_protocol_export.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "decoding/timestamp_frame.h"
#include "support/record_builder.h"
#include "support/test_session.h"

namespace morvik::testing {
namespace {

namespace fs = std::filesystem;

class LineProtocolExportTest : public ::testing::Test {
 protected:
  LineProtocolExportTest() : input(folder.File("pass.kss")) { std::ofstream(input) << "recording"; }
  std::optional<LineProtocolWritten> Export() {
    return WriteLineProtocolExport(input, {records, beacons, "local", {}, {}});
  }

  TempDir folder;
  std::string input;
  RecordStore records;
  TextLog beacons;
};

TEST_F(LineProtocolExportTest, HoldsTheRecordsInOrderThenTheBeacons) {
  // More records than a chunk of the file holds, so that both threads make some.
  constexpr int kRecords = 9000;
  for (int r = 0; r < kRecords; ++r) {
    AppendRecord(records, r == 5000 ? std::string() : UtcTimeText(1773483660 + r).Text(),
                 TelemetryFrame().Raw(0, r));
  }
  beacons.Append("2026-03-14 10:21:21: Morvik-1 de QX9ZZ\r\n");
  const auto written = Export();
  ASSERT_TRUE(written);
  EXPECT_FALSE(written->written.error);
  EXPECT_EQ(written->written.name.path, folder.File("pass.lp"));
  EXPECT_EQ(written->counts, (LineProtocolCounts{kRecords - 1, 1, 1, 0}));
  const std::string text = ReadFile(folder.File("pass.lp"));
  std::string expected;
  const LineProtocol lines({records, beacons, "local", {}, {}});
  for (int r = 1; r <= kRecords; ++r) lines.AppendRecord(expected, r);
  lines.AppendBeacon(expected, 0);
  EXPECT_EQ(text, expected);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), kRecords);
  EXPECT_EQ(text.find('\r'), std::string::npos);
}

TEST_F(LineProtocolExportTest, ReplacesAnEarlierExportOfItsKindOnly) {
  AppendRecord(records, "2026-03-14 10:21:00");
  ASSERT_TRUE(Export());
  // An earlier export, one whose first point is a beacon's, and an empty one are replaced.
  for (const std::string& earlier :
       {std::string("beacon,satellite=Morvik-1,station=local text=\"x\" 1\n"), std::string()}) {
    std::ofstream(folder.File("pass.lp"), std::ios::trunc) << earlier;
    const auto again = Export();
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->written.error);
    EXPECT_EQ(again->written.name.path, folder.File("pass.lp"));
    EXPECT_TRUE(ReadFile(folder.File("pass.lp")).starts_with("telemetry,"));
  }
  // Anything else stays, and the export takes the keeping name.
  std::ofstream(folder.File("pass.lp"), std::ios::trunc) << "my notes\n";
  const auto kept = Export();
  ASSERT_TRUE(kept);
  EXPECT_FALSE(kept->written.error);
  EXPECT_EQ(kept->written.name.path, folder.File("pass_export.lp"));
  EXPECT_EQ(kept->written.name.keptOtherFile, folder.File("pass.lp"));
  EXPECT_EQ(ReadFile(folder.File("pass.lp")), "my notes\n");
  // When the keeping name holds another file too, nothing is replaced.
  std::ofstream(folder.File("pass_export.lp"), std::ios::trunc) << "more notes\n";
  const auto refused = Export();
  ASSERT_TRUE(refused);
  ASSERT_TRUE(refused->written.error);
  EXPECT_EQ(refused->written.error->number, EEXIST);
  EXPECT_EQ(ReadFile(folder.File("pass_export.lp")), "more notes\n");
}

TEST_F(LineProtocolExportTest, AnInputOfTheSameNameStays) {
  input = folder.File("pass.lp");
  std::ofstream(input) << "telemetry,satellite=Morvik-1,station=local uptime=1 1\n";
  AppendRecord(records, "2026-03-14 10:21:00");
  const auto written = Export();
  ASSERT_TRUE(written);
  EXPECT_EQ(written->written.name.path, folder.File("pass_export.lp"));
  EXPECT_TRUE(written->written.name.renamedAwayFromInput);
  EXPECT_EQ(ReadFile(input), "telemetry,satellite=Morvik-1,station=local uptime=1 1\n");
}

TEST_F(LineProtocolExportTest, AFolderThatIsGoneIsTold) {
  input = folder.File("gone/pass.kss");
  AppendRecord(records, "2026-03-14 10:21:00");
  const auto written = Export();
  ASSERT_TRUE(written);
  ASSERT_TRUE(written->written.error);
  EXPECT_EQ(written->written.error->number, ENOENT);
  EXPECT_EQ(written->written.name.path, folder.File("gone/pass.lp"));
}

TEST_F(LineProtocolExportTest, NoInputFileNoExport) {
  input.clear();
  EXPECT_FALSE(Export());
}

}  // namespace
}  // namespace morvik::testing
