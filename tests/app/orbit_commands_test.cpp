// The orbit in a session: the elements of a TLE file kept in tle.txt, channels 42 to 44 of the
// records from them and the station's position (the window, the chart, the exports, the state),
// exactly as decoded without either; bad files refused with their line; old elements and records
// that cannot have been heard told; the passes ahead; records of a live link as they come.
#include "app/orbit_commands.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "app/session_state.h"
#include "batch/batch_state.h"
#include "export/analysis_exports.h"
#include "export/full_precision.h"
#include "export/line_protocol.h"
#include "orbit/orbit_values.h"
#include "orbit/passes.h"
#include "support/frame_builder.h"
#include "support/scripted_server.h"
#include "support/test_paths.h"
#include "support/test_session.h"
#include "text/lines.h"
#include "text/time_text.h"
#include "view/presenter.h"
#include "view/record_view.h"

namespace morvik::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string kSampleTle = ExamplesDir() + "/morvik1.tle";
const std::string kPass = ExamplesDir() + "/pass.kss";
const GroundStation kStation{49.73145, -8.95564, 0};

double Utc(const std::string& text) {
  return static_cast<double>(DateToUnixTime(text).value());
}

// The sample elements' values at a time, worked out by the orbit's modules directly.
OrbitValues SampleOrbitAt(double time) {
  const auto parsed = ParseTle(ReadFile(kSampleTle));
  const auto usable = UsableElements(std::get<std::vector<TwoLineElements>>(parsed), std::nullopt);
  const OrbitAtStation orbit(std::get<ElementsInUse>(usable).propagator, kStation);
  return std::get<OrbitValues>(orbit.At(time));
}

// A capture of one telemetry frame at each of these times ("" for a frame without one).
std::string Capture(const TempDir& folder, const std::string& name,
                    const std::vector<std::string>& times) {
  KissRecording capture;
  std::int64_t i = 0;
  for (const std::string& time : times) {
    if (!time.empty()) capture.Timestamp(time);
    ++i;
    capture.Frame(TelemetryFrame().Raw(6, i).Raw(9, 8000 + i).Ax25());
  }
  const std::string path = folder.File(name);
  capture.WriteTo(path);
  return path;
}

std::string AsTextOf(double value) {
  std::string text;
  AppendFullPrecision(text, value);
  return text;
}

// A TLE line of 68 columns with its modulo-10 checksum: the digits, and 1 for every minus sign.
std::string WithChecksum(const std::string& line) {
  int sum = 0;
  for (const char c : line) {
    if (c >= '0' && c <= '9') sum += c - '0';
    if (c == '-') ++sum;
  }
  return line + static_cast<char>('0' + sum % 10);
}

class OrbitSessionTest : public ::testing::Test {
 protected:
  void StationAndElements() {
    session->SetStationPosition("QX0TST", kStation.latitude, kStation.longitude, std::nullopt);
    session->SetNorad(99999);
    ASSERT_EQ(session->SetOrbitElements(kSampleTle), FilesWritten::kAll);
  }
  const SessionState& State() { return session.State(); }
  nlohmann::ordered_json Json() { return StateJson(*session, {}); }

  TestSession session;
  TempDir inputs;
};

// A pass of the archive in the window's list gets the satellite's highest elevation over the
// station, by the orbit; it has none without elements, and follows elements set after it was
// listed.
TEST_F(OrbitSessionTest, PassesOfTheArchiveHaveTheirHighestElevation) {
  session->ImportFiles({kPass});
  session->ListPasses();
  ASSERT_EQ(session->Window().archive.passes.size(), 1u);
  EXPECT_FALSE(session->Window().archive.passes[0].maxElevation.has_value());
  StationAndElements();
  // The sample elements' pass over the example station culminates at 53.3 degrees at 10:26.
  ASSERT_TRUE(session->Window().archive.passes[0].maxElevation.has_value());
  EXPECT_NEAR(*session->Window().archive.passes[0].maxElevation, 53.3, 0.1);
}

// Records opened from the archive get the orbit's values as those of a file load do.
TEST_F(OrbitSessionTest, RecordsOpenedFromTheArchiveHaveTheOrbitsValuesToo) {
  StationAndElements();
  session.LoadKiss({kPass});
  const std::optional<TrackPoint> loaded = session->Stores().OrbitAt(150);
  ASSERT_TRUE(loaded.has_value());
  session->ImportFiles({kPass});
  ASSERT_TRUE(session->OpenPass(1));
  ASSERT_EQ(State().decoder.Records().RecordCount(), 300);
  EXPECT_EQ(session->Stores().OrbitAt(150), loaded);
}

// The issue's own case: the records of the sample pass with the example station and the sample
// elements have the orbit's azimuth, elevation and illumination, rising and falling through the
// pass, in the state, the ValueBoxes and the chart.
TEST_F(OrbitSessionTest, TheSamplePassGetsItsAzimuthElevationAndIllumination) {
  StationAndElements();
  session.LoadKiss({kPass});
  const nlohmann::ordered_json state = Json();
  const auto& records = state["Records"];
  ASSERT_EQ(records.size(), 300u);
  double highest = -90;
  std::size_t highestAt = 0;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const auto& values = records[i]["Values"];
    ASSERT_EQ(values.size(), 45u);
    const OrbitValues expected = SampleOrbitAt(Utc(records[i]["Timestamp"]));
    EXPECT_EQ(values[42].get<double>(), expected.look->azimuth) << i;
    EXPECT_EQ(values[43].get<double>(), expected.look->elevation) << i;
    EXPECT_EQ(values[44].get<double>(), expected.illumination) << i;
    if (values[43].get<double>() > highest) {
      highest = values[43].get<double>();
      highestAt = i;
    }
    if (i > 0) {
      EXPECT_GT(values[42].get<double>(), records[i - 1]["Values"][42].get<double>());
    }
  }
  // Up from near the horizon to about 53 degrees halfway through the pass, and down again.
  EXPECT_LT(records[0]["Values"][43].get<double>(), 5);
  EXPECT_GT(highest, 50);
  EXPECT_GT(highestAt, 100u);
  EXPECT_LT(highestAt, 200u);
  EXPECT_LT(records[299]["Values"][43].get<double>(), 5);

  const WindowModel& window = session->Window();
  const OrbitValues first = SampleOrbitAt(Utc("2026-03-14 10:21:00"));
  EXPECT_EQ(window.channels.valueBoxes[42], session->Format().Fixed2(first.look->azimuth));
  EXPECT_EQ(window.channels.valueBoxes[43], session->Format().Fixed2(first.look->elevation));
  EXPECT_EQ(window.channels.valueBoxes[44], "100.00");
  EXPECT_EQ(window.orbit.summary, "MORVIK-1 (NORAD 99999), elements of 2026-03-11 08:50:10 UTC");
  EXPECT_EQ(state["Orbit"]["Epoch"], "2026-03-11T08:50:10Z");
  EXPECT_EQ(state["Orbit"]["CatalogueNumber"], 99999);
  EXPECT_NEAR(state["Orbit"]["AgeDays"].get<double>(), 3.07, 0.01);

  session->ChooseChannel(43);
  ASSERT_EQ(window.channelChart.chart.rows.size(), 300u);
  EXPECT_EQ(*window.channelChart.chart.rows[150], records[150]["Values"][43].get<double>());
  session->ChooseChannel(44);
  EXPECT_EQ(window.channelChart.caption, "Illumination        (%)");
  ASSERT_EQ(window.channelChart.chart.rows.size(), 300u);
  EXPECT_EQ(*window.channelChart.chart.rows[0], 100);
  EXPECT_EQ(window.channels.valueBoxColours[44], kChosenValueBox);
  session->ChooseChannel(9);
  EXPECT_EQ(window.channels.valueBoxColours[44], kOtherValueBox);
}

// Channel 44 as the other channels: its box grey until a channel was first chosen and white
// beside the chosen one, and its chart without the limit lines of the channel charted before.
TEST_F(OrbitSessionTest, TheIlluminationIsShownAndChartedLikeTheOtherChannels) {
  WriteFile(session.home.File("limits.ini"), "nice battery = 7, 7.5, 8.5, 9\n");
  session->ReloadLimits();
  StationAndElements();
  const WindowModel& window = session->Window();
  EXPECT_EQ(window.channels.valueBoxColours[44], kWindowBackground);
  session.LoadKiss({kPass});
  EXPECT_EQ(window.channels.valueBoxColours[44], kOtherValueBox);
  session->ChooseChannel(9);
  EXPECT_FALSE(window.channelChart.chart.limitLines.empty());
  session->ChooseChannel(44);
  EXPECT_EQ(window.channelChart.chart.rows.size(), 300u);
  EXPECT_TRUE(window.channelChart.chart.limitLines.empty());
  EXPECT_TRUE(window.channelChart.chart.rowLevels.empty());
}

// Without elements, or without the station's position, everything is as decoded: the window
// state, the exports and the files written are those of a session that never heard of an orbit.
TEST_F(OrbitSessionTest, WithoutElementsOrAStationPositionEverythingIsAsDecoded) {
  const auto outcome = [this](const std::function<void(Session&)>& before) {
    TestSession other;
    before(*other);
    other.LoadKiss({kPass});
    other->MoveRecordSlider(120);
    other->ChooseChannel(43);
    TempDir out;
    fs::copy_file(kPass, out.File("pass.kss"));
    other.LoadKiss({out.File("pass.kss")});
    other->WriteCsvExport();
    other->WriteTlmExport();
    nlohmann::ordered_json state = StateJson(*other, {});
    for (const char* differs : {"StatusLine", "InputFileList", "CurrentInputFile", "SnapshotFolder",
                                "Forwarding", "Orbit", "Archive"})
      state.erase(differs);
    return std::tuple(state, ReadFile(out.File("pass.csv")), ReadFile(out.File("pass.tlm")));
  };
  const auto plain = outcome([](Session&) {});
  const auto elementsOnly = outcome([](Session& s) { s.SetOrbitElements(kSampleTle); });
  const auto stationOnly = outcome([](Session& s) {
    s.SetStationPosition("QX0TST", 49.73145, -8.95564, std::nullopt);
    s.SetNorad(99999);
  });
  EXPECT_EQ(std::get<0>(elementsOnly), std::get<0>(plain));
  EXPECT_EQ(std::get<0>(stationOnly), std::get<0>(plain));
  EXPECT_EQ(std::get<1>(elementsOnly), std::get<1>(plain));
  EXPECT_EQ(std::get<2>(elementsOnly), std::get<2>(plain));
  EXPECT_EQ(std::get<1>(stationOnly), std::get<1>(plain));
  EXPECT_EQ(std::get<0>(plain)["Records"][0]["Values"].size(), 44u);
  EXPECT_EQ(std::get<0>(plain)["ValueBoxes"][44], "");
}

TEST_F(OrbitSessionTest, TheExportsCarryTheOrbitsValues) {
  StationAndElements();
  fs::copy_file(kPass, inputs.File("pass.kss"));
  session.LoadKiss({inputs.File("pass.kss"), Capture(inputs, "untimed.kss", {""})});
  ASSERT_EQ(session->WriteCsvExport(), FilesWritten::kAll);
  const std::string csv = ReadFile(inputs.File("untimed.csv"));
  const std::vector<std::string_view> lines = SplitLines(csv, LineEnds::kLineFeedOrReturn);
  ASSERT_EQ(lines.size(), 302u);
  EXPECT_TRUE(lines[0].ends_with("Azimut             ;Elevation          ;Illumination       ;"));
  const TrackPoint first = *State().orbitTrack.At(1);
  const NumberFormat& format = session->Format();
  EXPECT_TRUE(lines[1].ends_with(";" + format.Fixed2(first.azimuth) + ";" +
                                 format.Fixed2(first.elevation) + ";100.00;"))
      << lines[1];
  // The record without a time: 0.00 as decoded, and no illumination.
  EXPECT_TRUE(lines[301].ends_with(";0.00;0.00;;")) << lines[301];

  session->MoveRecordSlider(1);
  ASSERT_EQ(session->WriteTlmExport(), FilesWritten::kAll);
  const std::string tlm = ReadFile(inputs.File("untimed.tlm"));
  EXPECT_TRUE(tlm.ends_with("\r\nIllumination                    100.00    %\r\n")) << tlm;

  // The exports for other programs, as InfluxDB and the analysis tools get them.
  AnalysisSources analysis{
      inputs.File("pass.kss"), State().decoder.Records(), {}, {}, &State().orbitTrack};
  ASSERT_TRUE(WriteDataCsvExport(analysis));
  const std::string data = ReadFile(inputs.File("pass_data.csv"));
  const std::string firstRow = data.substr(data.find("\r\n") + 2);
  EXPECT_NE(firstRow.find("," + AsTextOf(first.elevation) + ",100\r\n"), std::string::npos)
      << firstRow.substr(0, firstRow.find("\r\n"));
  LineProtocolSources points{
      State().decoder.Records(), State().decoder.BeaconLog(), "QX0TST", {}, {},
      &State().orbitTrack};
  std::string line;
  ASSERT_TRUE(LineProtocol(points).AppendRecord(line, 1));
  EXPECT_NE(line.find(",illumination=100 "), std::string::npos) << line;
  EXPECT_NE(line.find(",elevation=" + AsTextOf(first.elevation) + ","), std::string::npos) << line;
}

struct BadFile {
  std::string name;
  std::string content;
  std::string why;  // what the box says after the path
};

// A file that cannot be used is refused with a box that names it and why, a bad line by its
// number; the elements and tle.txt stay as they were.
TEST_F(OrbitSessionTest, AFileThatCannotBeUsedIsRefusedAndNothingChanges) {
  const std::string line1 = "1 99999U 25217F   26070.36817342  .00001564  00000+0  21574-3 0  9998";
  const std::string line2 = "2 99999  97.4012 132.6000 0011427  95.3274 163.9615 15.21947368 30940";
  const std::string other1 =
      WithChecksum("1 11111U 25217F   26070.36817342  .00001564  00000+0  21574-3 0  999");
  const std::string other2 =
      WithChecksum("2 11111  97.4012 132.6000 0011427  95.3274 163.9615 15.21947368 3094");
  const std::vector<BadFile> cases = {
      {"binary.tle", std::string("MORVIK-1\n\x01\x02", 11),
       "line 2: not a line of text: byte 0x01 in column 1"},
      {"checksum.tle", "MORVIK-1\n" + line1 + "\n" + line2.substr(0, 68) + "1\n", "line 3: "},
      {"half.tle", "MORVIK-1\n" + line1 + "\n", "line 2: the file ends before line 2"},
      {"empty.tle", "", "the file holds no element set"},
      {"other.tle", other1 + "\n" + other2 + "\n",
       "the file holds no element set of NORAD 99999 (it holds 11111)"},
  };
  session->SetNorad(99999);
  ASSERT_EQ(session->SetOrbitElements(kSampleTle), FilesWritten::kAll);
  const std::string kept = ReadFile(session.home.File("tle.txt"));
  const nlohmann::ordered_json before = Json()["Orbit"];
  for (const BadFile& bad : cases) {
    SCOPED_TRACE(bad.name);
    const std::string path = inputs.File(bad.name);
    WriteFile(path, bad.content);
    session.messages.shown.clear();
    session->SetOrbitElements(path);
    ASSERT_EQ(session.messages.shown.size(), 1u);
    const RecordedMessage& box = session.messages.shown[0];
    EXPECT_EQ(box.title, "Orbit");
    EXPECT_EQ(box.icon, MessageIcon::kError);
    EXPECT_TRUE(box.text.starts_with(path + ": " + bad.why)) << box.text;
    EXPECT_TRUE(box.text.ends_with("; the orbit elements are unchanged")) << box.text;
    EXPECT_EQ(ReadFile(session.home.File("tle.txt")), kept);
    EXPECT_EQ(Json()["Orbit"], before);
  }
  session.messages.shown.clear();
  session->SetOrbitElements(inputs.File("nothere.tle"));
  ASSERT_EQ(session.messages.shown.size(), 1u);
  EXPECT_EQ(
      session.messages.shown[0].text,
      inputs.File("nothere.tle") + ": No such file or directory; the orbit elements are unchanged");
}

TEST_F(OrbitSessionTest, TheElementsAreKeptInTleTxtAndReadAgainAtStartUp) {
  StationAndElements();
  EXPECT_EQ(ReadFile(session.home.File("tle.txt")), ReadFile(kSampleTle));
  EXPECT_EQ(session->Window().status.statusLine,
            "orbit elements: MORVIK-1 (NORAD 99999), epoch 2026-03-11 08:50:10 UTC");
  FakeMessages messages;
  FakeDialogs dialogs;
  CountingPump events;
  const Seams seams{messages, events, dialogs};
  {
    Session again(seams, ProgramPaths{session.home.Path()}, '.');
    again.StartUp();
    EXPECT_EQ(again.Window().orbit.epoch, "2026-03-11T08:50:10Z");
    again.LoadKissFiles({kPass});
    EXPECT_TRUE(again.Stores().OrbitAt(1));
  }
  EXPECT_TRUE(messages.shown.empty());
  // A tle.txt edited into something else is not used, and the start says why.
  WriteFile(session.home.File("tle.txt"), "1 99999U\n");
  Session edited(seams, ProgramPaths{session.home.Path()}, '.');
  edited.StartUp();
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].title, "Orbit");
  EXPECT_EQ(messages.shown[0].icon, MessageIcon::kInformation);
  EXPECT_TRUE(messages.shown[0].text.starts_with(session.home.File("tle.txt") + ": line 1: "));
  EXPECT_TRUE(messages.shown[0].text.ends_with("; no orbit is computed"));
  EXPECT_EQ(edited.Window().orbit.epoch, "");
}

// The kept file has no set of the new NORAD number: the records are as decoded again, and the
// window says why.
TEST_F(OrbitSessionTest, ANoradNumberThatTheKeptFileDoesNotHoldLeavesTheRecordsAsDecoded) {
  StationAndElements();
  session.LoadKiss({kPass});
  session->ChooseChannel(44);
  session->SetNorad(12345);
  const WindowModel& window = session->Window();
  EXPECT_FALSE(window.orbit.computed);
  EXPECT_EQ(window.orbit.summary,
            "tle.txt: the file holds no element set of NORAD 12345 (it holds 99999)");
  EXPECT_EQ(window.channels.valueBoxes[42], "0.00");
  EXPECT_EQ(window.channels.valueBoxes[44], "");
  EXPECT_EQ(window.channels.valueBoxColours[44], kWindowBackground);
  EXPECT_TRUE(window.channelChart.chart.rows.empty());
  EXPECT_EQ(Json()["Records"][0]["Values"].size(), 44u);
  session->SetNorad(99999);
  EXPECT_TRUE(window.orbit.computed);
  EXPECT_EQ(window.channelChart.chart.rows.size(), 300u);
  EXPECT_EQ(window.channels.valueBoxes[44], "100.00");
}

TEST_F(OrbitSessionTest, ATleTxtThatCannotBeWrittenIsNamedAndTheElementsAreUsedAllTheSame) {
  fs::create_directory(session.home.File("tle.txt"));
  session->SetStationPosition("QX0TST", kStation.latitude, kStation.longitude, std::nullopt);
  EXPECT_EQ(session->SetOrbitElements(kSampleTle), FilesWritten::kNotAll);
  EXPECT_TRUE(session->Window().status.statusLine.starts_with("cannot write " +
                                                              session.home.File("tle.txt") + ": "))
      << session->Window().status.statusLine;
  EXPECT_TRUE(session->Window().orbit.computed);
}

// Records three weeks after the epoch: the window, the state and the StatusLine warn of the age.
TEST_F(OrbitSessionTest, ElementsMoreThanTwoWeeksFromTheRecordsAreWarnedOf) {
  session->SetStationPosition("QX0TST", kStation.latitude, kStation.longitude, std::nullopt);
  session.LoadKiss({Capture(inputs, "later.kss", {"2026-04-01 08:50:10", "2026-03-12 00:00:00"})});
  ASSERT_EQ(session->SetOrbitElements(kSampleTle), FilesWritten::kAll);
  const std::string warning =
      "the records are 21.00 days after the elements' epoch, more than 14: azimuth, elevation "
      "and illumination may be off";
  EXPECT_EQ(session->Window().orbit.ageWarning, warning);
  EXPECT_EQ(session->Window().status.statusLine,
            "orbit elements: MORVIK-1 (NORAD 99999), epoch 2026-03-11 08:50:10 UTC; " + warning);
  EXPECT_NEAR(Json()["Orbit"]["AgeDays"].get<double>(), 21, 1e-4);
  session.LoadKiss({kPass});
  EXPECT_EQ(session->Window().orbit.ageWarning, "");
}

// A record timed while the satellite was far below the horizon cannot have been heard: the record
// view says so, and says nothing of the records of the pass.
TEST_F(OrbitSessionTest, ARecordTimedWhenTheSatelliteWasBelowTheHorizonIsFlagged) {
  StationAndElements();
  session.LoadKiss(
      {Capture(inputs, "clock.kss", {"", "2026-03-14 16:00:00", "2026-03-14 10:26:00"})});
  // The first record has no time: no values, no flag.
  EXPECT_EQ(session->Window().record.orbitFlag, "");
  EXPECT_EQ(session->Window().channels.valueBoxes[43], "0.00");
  EXPECT_EQ(session->Window().channels.valueBoxes[44], "");
  EXPECT_EQ(Json()["Records"][0]["Values"][44], nullptr);
  session->MoveRecordSlider(2);
  const double elevation = SampleOrbitAt(Utc("2026-03-14 16:00:00")).look->elevation;
  ASSERT_LT(elevation, -5);
  EXPECT_EQ(session->Window().record.orbitFlag, HeardBelowHorizonText(elevation));
  EXPECT_EQ(HeardBelowHorizonText(-12.4), "heard at -12 deg: check the clock or the elements");
  EXPECT_EQ(Json()["Orbit"]["RecordFlag"], session->Window().record.orbitFlag);
  session->MoveRecordSlider(3);
  EXPECT_EQ(session->Window().record.orbitFlag, "");
}

// The passes ahead are those of the orbit from the start of the minute asked in, and are asked
// again from there when the station moves.
TEST_F(OrbitSessionTest, ThePassesAheadAreThoseOverTheStation) {
  session->ShowPassesAhead(Utc("2026-03-14 09:00:00"), 48);
  EXPECT_TRUE(session->Window().orbit.passesAhead.empty());
  EXPECT_EQ(session->Window().orbit.passesNote,
            "no passes without the orbit elements and the station's position");
  StationAndElements();
  const double from = Utc("2026-03-14 09:00:00");
  session->ShowPassesAhead(from + 42.5, 48);
  const auto usable = UsableElements(
      std::get<std::vector<TwoLineElements>>(ParseTle(ReadFile(kSampleTle))), std::nullopt);
  const PassList expected = FindPasses(std::get<ElementsInUse>(usable).propagator,
                                       StationHorizon(kStation), from, from + 48 * 3600);
  const OrbitView& orbit = session->Window().orbit;
  ASSERT_EQ(orbit.passesAhead.size(), expected.passes.size());
  ASSERT_GE(expected.passes.size(), 4u);
  for (std::size_t i = 0; i < expected.passes.size(); ++i) {
    EXPECT_EQ(orbit.passesAhead[i].start, IsoDateTimeText(expected.passes[i].rise));
    EXPECT_EQ(orbit.passesAhead[i].highest, IsoDateTimeText(expected.passes[i].highest));
    EXPECT_EQ(orbit.passesAhead[i].end, IsoDateTimeText(expected.passes[i].set));
    EXPECT_EQ(orbit.passesAhead[i].maxElevation, expected.passes[i].highestElevation);
  }
  EXPECT_EQ(orbit.passesNote, "passes over the station in the next 48 hours:");
  // The sample pass is among them.
  const auto sample =
      std::find_if(orbit.passesAhead.begin(), orbit.passesAhead.end(), [](const PassAheadRow& row) {
        return row.start <= "2026-03-14T10:21:00Z" && row.end >= "2026-03-14T10:30:58Z";
      });
  ASSERT_NE(sample, orbit.passesAhead.end());
  EXPECT_TRUE(sample->line.starts_with("2026-03-14 10:2")) << sample->line;
  EXPECT_NE(sample->line.find(" to 10:3"), std::string::npos) << sample->line;
  EXPECT_NE(sample->line.find(" UTC, highest 5"), std::string::npos) << sample->line;
  const auto json = Json()["PassesAhead"];
  ASSERT_EQ(json.size(), orbit.passesAhead.size());
  EXPECT_EQ(json[0]["Start"], orbit.passesAhead[0].start);
  EXPECT_EQ(json[0]["MaxElevation"].get<double>(), orbit.passesAhead[0].maxElevation);

  session->SetStationPosition("QX0TST", 0, 0, std::nullopt);
  const PassList equator =
      FindPasses(std::get<ElementsInUse>(usable).propagator, StationHorizon(GroundStation{0, 0, 0}),
                 from, from + 48 * 3600);
  ASSERT_EQ(orbit.passesAhead.size(), equator.passes.size());
  EXPECT_EQ(orbit.passesAhead[0].start, IsoDateTimeText(equator.passes[0].rise));
}

// The records of a live link get their values batch by batch as they arrive.
TEST_F(OrbitSessionTest, LiveRecordsGetTheirValuesAsTheyArrive) {
  StationAndElements();
  ScriptedServer tnc({[](const ServerConnection& connection) {
    connection.Send(KissRecording()
                        .Timestamp("2026-03-14 10:25:00.500")
                        .Frame(TelemetryFrame().Raw(6, 1).Ax25())
                        .Timestamp("2026-03-14 10:26:00.000")
                        .Frame(TelemetryFrame().Raw(6, 2).Ax25())
                        .Data());
  }});
  session->ConnectLink("kiss-tcp://127.0.0.1:" + std::to_string(tnc.Port()));
  ASSERT_TRUE(session->WaitForLinkFrames(2, 20s));
  session->DisconnectLink();
  const nlohmann::ordered_json records = Json()["Records"];
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0]["Values"][43].get<double>(),
            SampleOrbitAt(Utc("2026-03-14 10:25:00")).look->elevation);
  EXPECT_EQ(records[1]["Values"][43].get<double>(),
            SampleOrbitAt(Utc("2026-03-14 10:26:00")).look->elevation);
  EXPECT_EQ(session->Window().channels.valueBoxes[43],
            session->Format().Fixed2(SampleOrbitAt(Utc("2026-03-14 10:26:00")).look->elevation));
}

// Six hours of records: the chart shades the eclipses about them, as times and as the rows whose
// records were in the Earth's shadow, for every channel; a later load takes its own records.
TEST_F(OrbitSessionTest, TheChartShadesTheEclipsesOfTheRecords) {
  StationAndElements();
  std::vector<std::string> times;
  for (int minute = 0; minute < 360; minute += 2)
    times.push_back(*UnixTimeToDate(Utc("2026-03-14 06:00:00") + minute * 60));
  session.LoadKiss({Capture(inputs, "six_hours.kss", times)});
  session->ChooseChannel(9);
  const ChartModel& chart = session->Window().channelChart.chart;
  const OrbitTrack& track = State().orbitTrack;
  ASSERT_GE(track.Eclipses().size(), 3u);
  ASSERT_EQ(chart.eclipses.size(), track.Eclipses().size());
  for (std::size_t i = 0; i < chart.eclipses.size(); ++i) {
    EXPECT_EQ(chart.eclipses[i].begin, track.Eclipses()[i].entry);
    EXPECT_EQ(chart.eclipses[i].end, track.Eclipses()[i].exit);
  }
  std::vector<ChartRowSpan> rows;
  for (std::int64_t r = 1; r <= 180; ++r) {
    if (track.At(r)->illumination >= 100) continue;
    if (!rows.empty() && rows.back().last == r - 1)
      rows.back().last = r;
    else
      rows.push_back({r, r});
  }
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(chart.eclipseRows, rows);
  const nlohmann::ordered_json eclipses = Json()["Orbit"]["Eclipses"];
  ASSERT_EQ(eclipses.size(), chart.eclipses.size());
  EXPECT_EQ(eclipses[0]["Entry"], IsoDateTimeText(chart.eclipses[0].begin));

  session.LoadKiss({kPass});  // in sunlight throughout
  EXPECT_TRUE(chart.eclipseRows.empty());
  ASSERT_EQ(Json()["Records"].size(), 300u);
  EXPECT_EQ(Json()["Records"][0]["Values"][43].get<double>(),
            SampleOrbitAt(Utc("2026-03-14 10:21:00")).look->elevation);
}

}  // namespace
}  // namespace morvik::testing
