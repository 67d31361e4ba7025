// The archive in a session: imports and what they say, spans and passes opened as a load opens a
// capture, who heard each record, the receptions file, the frames of the live link, a second
// program on the folder, a damaged archive and the merge window of conf.ini.
#include "app/archive_commands.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "archive/reception_time.h"
#include "archive/sqlite_database.h"
#include "batch/batch_state.h"
#include "support/frame_builder.h"
#include "support/scripted_server.h"
#include "support/test_paths.h"
#include "support/test_session.h"

namespace morvik::testing {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// A frame of a recording and when it was heard: "YYYY-MM-DD HH:MM:SS[.mmm]".
struct Heard {
  std::string time;
  Bytes ax25;
};

void WriteCapture(const std::string& path, const std::vector<Heard>& frames) {
  KissRecording recording;
  for (const Heard& frame : frames) recording.Timestamp(frame.time).Frame(frame.ax25);
  recording.WriteTo(path);
}

std::string JsonResult(const Heard& frame, std::string_view observer) {
  std::string time = frame.time;
  time[10] = 'T';
  return R"({"frame": ")" + HexText(frame.ax25) + R"(", "timestamp": ")" + time +
         R"(Z", "observer": ")" + std::string(observer) +
         R"(", "station_id": 7, "observation_id": 99, "app_source": "network"})";
}

// "YYYY-MM-DD HH:MM:SS.mmm" of a time.
std::string IsoStamp(std::int64_t milliseconds) {
  std::string text = IsoReceptionTime(milliseconds);
  text[10] = ' ';
  text.pop_back();
  return text;
}

Bytes Telemetry(int n) {
  return TelemetryFrame().Raw(6, n).Raw(22, 100 * n).Ax25();
}

// Three telemetry frames of a pass at 10:21 UTC and a frame of another station.
std::vector<Heard> PassAt1021() {
  return {{"2026-03-14 10:21:00.250", Telemetry(1)},
          {"2026-03-14 10:21:03.250", Telemetry(2)},
          {"2026-03-14 10:21:04.000", Concat({Ax25Header("CQ", "DL1ABC"), Bytes(20, 0x55)})},
          {"2026-03-14 10:21:06.250", Telemetry(3)}};
}

class ArchiveCommandsTest : public ::testing::Test {
 protected:
  const SessionState& State() const { return InspectState(session); }
  std::string Input(const std::string& name) const { return inputs.File(name); }
  const ArchiveView& Archive() { return session->Window().archive; }
  nlohmann::ordered_json StateOf() { return StateJson(*session, {}); }
  std::vector<std::string> Stations(std::int64_t record) {
    std::vector<std::string> stations;
    const auto state = StateOf();
    for (const auto& heard : state["Records"][record - 1]["HeardBy"])
      stations.push_back(heard["Station"]);
    return stations;
  }
  const RecordedMessage& LastBox() {
    EXPECT_FALSE(session.messages.shown.empty());
    static const RecordedMessage kNone{};
    return session.messages.shown.empty() ? kNone : session.messages.shown.back();
  }

  TempDir inputs;
  TestSession session;
};

// Each kind of file is told by its content and heard by its own station; the box says per file
// what it gave, and a file imported again adds nothing.
TEST_F(ArchiveCommandsTest, ImportsEachKindAndSaysWhatEachFileGave) {
  const auto pass = PassAt1021();
  WriteCapture(Input("pass.kss"), pass);
  WriteFile(Input("pass.csv"), SatnogsLine("2026-03-14 10:21:01", pass[0].ax25) +
                                   SatnogsLine("2026-03-14 10:21:04", pass[1].ax25));
  WriteFile(Input("pass.json"), R"({"next": null, "previous": null, "results": [)" +
                                    JsonResult(pass[3], "DL1ABC") + "]}");
  WriteFile(Input("notes.txt"), "nothing of the satellite\n");
  session->ImportFiles(
      {Input("pass.kss"), Input("pass.csv"), Input("pass.json"), Input("notes.txt")});
  EXPECT_EQ(LastBox().title, "Import");
  EXPECT_EQ(LastBox().icon, MessageIcon::kError);
  EXPECT_EQ(LastBox().text,
            Input("pass.kss") +
                " (KISS capture, heard by local): 3 frames of Morvik-1 read; 3 new frames and 3 "
                "new receptions added; 1 frame not of Morvik-1 left out\n" +
                Input("pass.csv") +
                " (SatNOGS export, heard by SatNOGS): 2 frames of Morvik-1 read; 0 new frames "
                "and 2 new receptions added\n" +
                Input("pass.json") +
                " (SatNOGS telemetry as JSON, heard by their observers): 1 frame of Morvik-1 "
                "read; 0 new frames and 1 new reception added\n" +
                Input("notes.txt") +
                ": it is neither a KISS capture, a SatNOGS export nor SatNOGS telemetry as JSON; "
                "nothing was imported");
  EXPECT_EQ(session->Window().status.statusLine,
            "imported into archive.sqlite: 3 new frames and 6 new receptions");
  EXPECT_EQ(Archive().path, session.home.File("archive.sqlite"));
  EXPECT_EQ(Archive().frames, 3);
  EXPECT_EQ(Archive().receptions, 6);
  EXPECT_EQ(Archive().stations, 3);

  session->ImportFiles({Input("pass.kss"), Input("pass.json")});
  EXPECT_EQ(LastBox().icon, MessageIcon::kInformation);
  EXPECT_EQ(LastBox().text, Input("pass.kss") + ": imported before; nothing was added\n" +
                                Input("pass.json") + ": imported before; nothing was added");
  EXPECT_EQ(Archive().receptions, 6);
}

// import-as names the station of every reception; without it a capture is heard by the
// station's callsign once one is set.
TEST_F(ArchiveCommandsTest, ImportAsAndTheCallsignNameTheStation) {
  WriteCapture(Input("friend.kss"), {{"2026-03-14 10:21:01.050", Telemetry(1)}});
  WriteCapture(Input("own.kss"), {{"2026-03-14 10:21:00.250", Telemetry(1)}});
  session->ImportFilesAs("OK2XYZ", {Input("friend.kss")});
  EXPECT_NE(LastBox().text.find("(KISS capture, heard by OK2XYZ)"), std::string::npos)
      << LastBox().text;
  session->SetStationPosition("QX0TST", 49.7, -8.9, std::nullopt);
  session->ImportFiles({Input("own.kss")});
  ASSERT_TRUE(session->OpenArchive({}));
  EXPECT_EQ(Stations(1), (std::vector<std::string>{"QX0TST", "OK2XYZ"}));
  EXPECT_EQ(session->Window().record.heardBy, "heard by 2: QX0TST, OK2XYZ +0.8 s");
}

// A span is loaded as "Open Kiss File" loads a capture of the same frames: every part of the
// state but the names of what was loaded and who heard each record is the same.
TEST_F(ArchiveCommandsTest, OpeningTheArchiveIsALoadOfItsFrames) {
  const std::string pass = ExamplesDir() + "/pass.kss";
  TestSession loaded;
  loaded.LoadKiss({pass});
  session->ImportFiles({pass});
  ASSERT_TRUE(session->OpenArchive({}));
  auto fromArchive = StateOf();
  auto fromFile = StateJson(*loaded, {});
  ASSERT_EQ(fromArchive["RecordCount"], 300);
  for (auto& record : fromArchive["Records"]) {
    EXPECT_EQ(record["HeardBy"].size(), 1u);
    record.erase("HeardBy");
  }
  EXPECT_EQ(fromArchive["InputFileList"],
            nlohmann::ordered_json::array({session.home.File("archive.sqlite")}));
  EXPECT_EQ(fromArchive["StatusLine"],
            "archive: all frames loaded: 300 records, 13 beacon lines, 2 files announced");
  for (const char* key : {"InputFileList", "CurrentInputFile", "StatusLine", "LoadProgress",
                          "SnapshotFolder", "Messages", "Archive"}) {
    fromArchive.erase(key);
    fromFile.erase(key);
  }
  EXPECT_TRUE(fromArchive == fromFile);
  // The exports are named after the archive, beside it.
  EXPECT_EQ(session->WriteCsvExport(), FilesWritten::kAll);
  EXPECT_TRUE(fs::exists(session.home.File("archive.csv")));
}

struct SpanCase {
  std::vector<std::string> words;
  std::int64_t records;
  std::string firstTime;
  std::string exported;  // the CSV export's name in the program folder
};

// Each span loads its frames in time order and names its exports after itself.
TEST_F(ArchiveCommandsTest, OpensTheFramesOfASpan) {
  WriteCapture(Input("morning.kss"), PassAt1021());
  WriteCapture(Input("evening.kss"), {{"2026-03-15 18:02:00.000", Telemetry(7)},
                                      {"2026-03-15 18:02:30.500", Telemetry(8)}});
  session->ImportFiles({Input("evening.kss"), Input("morning.kss")});
  const SpanCase cases[] = {
      {{}, 5, "2026-03-14 10:21:00", "archive.csv"},
      {{"2026-03-15"}, 2, "2026-03-15 18:02:00", "archive_2026-03-15.csv"},
      // TO holds the whole of its second, or minute.
      {{"2026-03-14 10:21:01", "2026-03-14 10:21:05"},
       1,
       "2026-03-14 10:21:03",
       "archive_2026-03-14T102101_2026-03-14T102105.csv"},
      {{"2026-03-14 10:21:01", "2026-03-14 10:21:06"},
       2,
       "2026-03-14 10:21:03",
       "archive_2026-03-14T102101_2026-03-14T102106.csv"},
      {{"2026-03-14", "18:00", "2026-03-15", "18:02"},
       2,
       "2026-03-15 18:02:00",
       "archive_2026-03-14T1800_2026-03-15T1802.csv"},
      {{"2026-03-14", "18:00", "2026-03-15", "18:02:29"},
       1,
       "2026-03-15 18:02:00",
       "archive_2026-03-14T1800_2026-03-15T180229.csv"},
      {{"2026-03-16"}, 0, "", "archive_2026-03-16.csv"},
  };
  for (const SpanCase& c : cases) {
    SCOPED_TRACE(c.exported);
    ASSERT_TRUE(session->OpenArchive(std::get<UtcSpan>(ReadUtcSpan(c.words))));
    EXPECT_EQ(State().decoder.Records().RecordCount(), c.records);
    if (c.records > 0) {
      EXPECT_EQ(State().decoder.Records().Timestamp(1), c.firstTime);
    }
    EXPECT_EQ(session->WriteCsvExport(), FilesWritten::kAll);
    EXPECT_TRUE(fs::exists(session.home.File(c.exported)));
  }
}

// The passes are listed newest first; open-pass counts them so, and a pass the list does not
// hold is refused with a box.
TEST_F(ArchiveCommandsTest, PassesAreNumberedNewestFirst) {
  WriteCapture(Input("morning.kss"), PassAt1021());
  WriteCapture(Input("noon.kss"), {{"2026-03-14 12:21:00.000", Telemetry(7)},
                                   {"2026-03-14 12:21:30.500", Telemetry(8)}});
  session->ImportFiles({Input("morning.kss"), Input("noon.kss")});
  EXPECT_TRUE(Archive().passes.empty()) << "listed only once asked for";
  session->ListPasses();
  ASSERT_EQ(Archive().passes.size(), 2u);
  EXPECT_EQ(Archive().passes[0].start, "2026-03-14 12:21:00");
  EXPECT_EQ(Archive().passes[0].duration, "30 s");
  EXPECT_EQ(Archive().passes[0].frames, 2);
  EXPECT_EQ(Archive().passes[1].startTime, "2026-03-14T10:21:00.250Z");
  EXPECT_EQ(Archive().passes[1].endTime, "2026-03-14T10:21:06.250Z");
  EXPECT_EQ(Archive().passes[1].records, 3);
  EXPECT_EQ(Archive().passes[1].stations, std::vector<std::string>{"local"});

  ASSERT_TRUE(session->OpenPass(1));
  EXPECT_EQ(State().decoder.Records().RecordCount(), 2);
  EXPECT_EQ(session->Window().recordings.current, "archive: pass of 2026-03-14 12:21:00");
  EXPECT_EQ(session->WriteTlmExport(), FilesWritten::kAll);
  EXPECT_TRUE(fs::exists(session.home.File("archive_pass_2026-03-14T122100.tlm")));
  ASSERT_TRUE(session->OpenPass(2));
  EXPECT_EQ(State().decoder.Records().RecordCount(), 3);
  EXPECT_FALSE(session->OpenPass(3));
  EXPECT_EQ(LastBox().title, "Archive");
  EXPECT_EQ(LastBox().text, "there is no pass 3: the archive holds 2 passes, 1 the newest");
  EXPECT_EQ(State().decoder.Records().RecordCount(), 3) << "what was loaded stays";
}

// Before anything was archived there is no archive: nothing to open, an empty list, no file.
TEST_F(ArchiveCommandsTest, WithoutAnArchiveThereIsNothingToOpen) {
  session.LoadKiss({ExamplesDir() + "/pass.kss"});
  EXPECT_FALSE(session->OpenArchive({}));
  EXPECT_EQ(LastBox().text, "there is no archive " + session.home.File("archive.sqlite") +
                                " yet: import recordings into it (File, \"Archive\", \"Import "
                                "files...\") or connect to a TNC");
  EXPECT_EQ(State().decoder.Records().RecordCount(), 300) << "what was loaded stays";
  session->ListPasses();
  EXPECT_TRUE(Archive().passesListed);
  EXPECT_TRUE(Archive().passes.empty());
  EXPECT_EQ(session->WriteReceptions(), FilesWritten::kNothing);
  EXPECT_FALSE(fs::exists(session.home.File("archive.sqlite")));
  // Records of a file have no receptions.
  EXPECT_FALSE(StateOf()["Records"][0].contains("HeardBy"));
  EXPECT_EQ(session->Window().record.heardBy, "");
}

// Who heard a record is known only while the records come from the archive.
TEST_F(ArchiveCommandsTest, HeardByBelongsToRecordsOfTheArchiveOnly) {
  WriteCapture(Input("own.kss"), {{"2026-03-14 10:21:00.250", Telemetry(1)}});
  WriteCapture(Input("friend.kss"), {{"2026-03-14 10:21:01.050", Telemetry(1)}});
  session->ImportFiles({Input("own.kss")});
  session->ImportFilesAs("OK2XYZ", {Input("friend.kss")});
  ASSERT_TRUE(session->OpenPass(1));
  const auto heardBy = StateOf()["Records"][0]["HeardBy"];
  EXPECT_EQ(heardBy, nlohmann::ordered_json::parse(R"([
      {"Station": "local", "Time": "2026-03-14T10:21:00.250Z", "Source": ")" +
                                                   Input("own.kss") + R"("},
      {"Station": "OK2XYZ", "Time": "2026-03-14T10:21:01.050Z", "Source": ")" +
                                                   Input("friend.kss") + R"("}])"));
  EXPECT_EQ(session->Window().record.heardBy, "heard by 2: local, OK2XYZ +0.8 s");
  session.LoadKiss({Input("own.kss")});
  EXPECT_FALSE(StateOf()["Records"][0].contains("HeardBy"));
  EXPECT_EQ(session->Window().record.heardBy, "");
}

// write-receptions: every reception of the loaded records, the earliest of each first.
TEST_F(ArchiveCommandsTest, WritesEveryReceptionOfTheLoadedRecords) {
  WriteCapture(Input("own.kss"), {{"2026-03-14 10:21:00.250", Telemetry(1)},
                                  {"2026-03-14 10:21:03.000", Telemetry(2)}});
  WriteFile(Input("db, export.csv"), SatnogsLine("2026-03-14 10:21:01", Telemetry(1)));
  session->ImportFiles({Input("own.kss"), Input("db, export.csv")});
  ASSERT_TRUE(session->OpenPass(1));
  ASSERT_EQ(session->WriteReceptions(), FilesWritten::kAll);
  const std::string written = session.home.File("archive_pass_2026-03-14T102100_receptions.csv");
  EXPECT_EQ(session->Window().status.statusLine, written + " has been written");
  EXPECT_EQ(ReadFile(written),
            "record,time,station,source,frame\r\n"
            "1,2026-03-14T10:21:00.250Z,local," +
                Input("own.kss") + "," + HexText(Telemetry(1)) +
                "\r\n"
                "1,2026-03-14T10:21:01.000Z,SatNOGS,\"" +
                Input("db, export.csv") + "\"," + HexText(Telemetry(1)) +
                "\r\n"
                "2,2026-03-14T10:21:03.000Z,local," +
                Input("own.kss") + "," + HexText(Telemetry(2)) + "\r\n");
}

// The exports for analysis name who heard a record from the archive: the InfluxDB points take
// the station that heard it first as their tag, the data CSV lists every station.
TEST_F(ArchiveCommandsTest, TheAnalysisExportsNameWhoHeardTheRecords) {
  WriteCapture(Input("friend.kss"), {{"2026-03-14 10:21:00.250", Telemetry(1)}});
  WriteFile(Input("export.csv"), SatnogsLine("2026-03-14 10:21:01", Telemetry(1)));
  session->ImportFilesAs("OK2XYZ", {Input("friend.kss")});
  session->ImportFiles({Input("export.csv")});
  ASSERT_TRUE(session->OpenPass(1));
  ASSERT_EQ(session->WriteInfluxExport(), FilesWritten::kAll);
  const std::string points = ReadFile(session.home.File("archive_pass_2026-03-14T102100.lp"));
  EXPECT_EQ(points.rfind("telemetry,satellite=Morvik-1,station=OK2XYZ ", 0), 0u) << points;
  ASSERT_EQ(session->WriteDataCsvExport(), FilesWritten::kAll);
  const std::string data = ReadFile(session.home.File("archive_pass_2026-03-14T102100_data.csv"));
  EXPECT_NE(data.find("OK2XYZ SatNOGS"), std::string::npos) << data.substr(0, 400);
}

// The satellite's frames of the live link go into the archive as they are taken, heard by the
// station, from the link; frames of other stations on the channel do not.
TEST_F(ArchiveCommandsTest, TheLiveLinksFramesGoIntoTheArchive) {
  session->SetStationPosition("QX0TST", 49.7, -8.9, std::nullopt);
  ScriptedServer tnc({[](const ServerConnection& connection) {
    connection.Send(KissRecording()
                        .Timestamp("2026-12-14 19:48:40.123")
                        .Frame(Telemetry(1))
                        .Frame(Concat({Ax25Header("CQ", "DL1ABC"), Bytes(20, 0x55)}))
                        .Timestamp("2026-12-14 19:48:43")
                        .Frame(BeaconFrame("Mhello\r"))
                        .Data());
  }});
  const std::string url = "kiss-tcp://127.0.0.1:" + std::to_string(tnc.Port());
  session->ConnectLink(url);
  ASSERT_TRUE(session->WaitForLinkFrames(3, 20s));
  session->DisconnectLink();
  EXPECT_EQ(Archive().frames, 2);
  EXPECT_EQ(Archive().stations, 1);
  ASSERT_TRUE(session->OpenArchive({}));
  EXPECT_EQ(StateOf()["Records"][0]["HeardBy"],
            nlohmann::ordered_json::parse(R"([{"Station": "QX0TST", "Time":
                "2026-12-14T19:48:40.123Z", "Source": ")" +
                                          url + R"("}])"));
  EXPECT_EQ(State().decoder.Records().RecordCount(), 1);
}

// A second program on the folder reads the archive and says so, and writes it once the first
// has ended.
TEST_F(ArchiveCommandsTest, ASecondProgramReadsTheArchiveAndSaysSo) {
  WriteCapture(Input("pass.kss"), PassAt1021());
  session->ImportFiles({Input("pass.kss")});
  FakeMessages messages;
  FakeDialogs dialogs;
  CountingPump events;
  auto reader = std::make_unique<Session>(Seams{messages, events, dialogs},
                                          ProgramPaths{session.home.Path()}, '.');
  reader->StartUp();
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].title, "Archive");
  EXPECT_EQ(messages.shown[0].text,
            "the archive archive.sqlite is written by another program on this folder: it is only "
            "read here");
  EXPECT_EQ(messages.shown[0].icon, MessageIcon::kInformation);
  EXPECT_TRUE(reader->Window().archive.readOnly);
  EXPECT_NE(reader->Window().archive.line.find("; only read here: another program writes it"),
            std::string::npos);
  ASSERT_TRUE(reader->OpenPass(1));
  EXPECT_EQ(reader->Stores().RecordCount(), 3);
  WriteCapture(Input("later.kss"), {{"2026-03-14 12:00:00.000", Telemetry(9)}});
  reader->ImportFiles({Input("later.kss")});
  EXPECT_EQ(messages.shown.back().text,
            "Nothing was imported: the archive archive.sqlite is written by another program on "
            "this folder");
  EXPECT_EQ(messages.shown.back().icon, MessageIcon::kError);
  // Once the writer has ended, the reader writes.
  session.session.reset();
  reader->ImportFiles({Input("later.kss")});
  EXPECT_EQ(messages.shown.back().icon, MessageIcon::kInformation) << messages.shown.back().text;
  EXPECT_EQ(reader->Window().archive.frames, 4);
  EXPECT_FALSE(reader->Window().archive.readOnly);
}

// An archive that is not a database is renamed aside at start-up, never replaced, and said.
TEST_F(ArchiveCommandsTest, AnArchiveThatIsNotOneIsRenamedAsideAtStartUp) {
  TempDir home;
  WriteFile(home.File("archive.sqlite"), "notes of the last pass\n");
  FakeMessages messages;
  FakeDialogs dialogs;
  CountingPump events;
  Session started(Seams{messages, events, dialogs}, ProgramPaths{home.Path()}, '.');
  started.StartUp();
  ASSERT_EQ(messages.shown.size(), 1u);
  const std::string& text = messages.shown[0].text;
  EXPECT_EQ(text.rfind("the archive archive.sqlite was not usable (it is not an SQLite database): "
                       "it was renamed to archive-damaged-",
                       0),
            0u)
      << text;
  const std::string aside = text.substr(text.find("archive-damaged-"), 38);
  EXPECT_EQ(ReadFile(home.File(aside)), "notes of the last pass\n");
  EXPECT_EQ(started.Window().archive.frames, 0);
}

// Damage found while the archive is in use is said, and the archive is renamed aside at once
// with the damaged pages as they were; a new archive starts and the records shown stay.
TEST_F(ArchiveCommandsTest, AnArchiveFoundDamagedInUseIsRenamedAsideAndANewOneStarts) {
  KissRecording year;
  for (int i = 0; i < 3000; ++i) {
    year.Timestamp(IsoStamp(1'773'483'600'000 + i * 3'000LL)).Frame(Telemetry(i));
  }
  year.WriteTo(Input("year.kss"));
  session->ImportFiles({Input("year.kss")});
  ASSERT_EQ(Archive().frames, 3000);
  session.session.reset();  // a clean end: the next start does not read it through
  // A page of the frames, which reading them meets.
  std::size_t middle = 0;
  {
    auto opened = SqliteDatabase::Open(session.home.File("archive.sqlite"),
                                       SqliteDatabase::Access::kReadOnly);
    ASSERT_TRUE(std::holds_alternative<SqliteDatabase>(opened));
    auto page = std::get<SqliteDatabase>(opened).QueryInteger(
        "SELECT pageno FROM dbstat WHERE name = 'frames' AND pagetype = 'leaf' "
        "ORDER BY pageno LIMIT 1 OFFSET 3");
    ASSERT_TRUE(std::holds_alternative<std::int64_t>(page));
    middle = static_cast<std::size_t>(std::get<std::int64_t>(page) - 1) * 32768;
  }
  std::string bytes = ReadFile(session.home.File("archive.sqlite"));
  for (std::size_t i = middle; i < middle + 32768; ++i) bytes[i] = static_cast<char>(i);
  WriteFile(session.home.File("archive.sqlite"), bytes);

  FakeMessages messages;
  FakeDialogs dialogs;
  CountingPump events;
  Session started(Seams{messages, events, dialogs}, ProgramPaths{session.home.Path()}, '.');
  started.StartUp();
  EXPECT_TRUE(messages.shown.empty());
  started.LoadKissFiles({ExamplesDir() + "/pass.kss"});
  EXPECT_FALSE(started.OpenArchive({}));
  ASSERT_FALSE(messages.shown.empty());
  const std::string& text = messages.shown.back().text;
  EXPECT_EQ(messages.shown.back().title, "Archive");
  EXPECT_EQ(text.rfind("the archive archive.sqlite is damaged: ", 0), 0u) << text;
  const std::size_t renamed = text.find("it was renamed to archive-damaged-");
  ASSERT_NE(renamed, std::string::npos) << text;
  const std::string aside = text.substr(renamed + 18, 38);
  EXPECT_TRUE(ReadFile(session.home.File(aside)).substr(middle, 32768) ==
              bytes.substr(middle, 32768));
  EXPECT_EQ(started.Window().archive.frames, 0);
  // What was loaded stays.
  EXPECT_EQ(started.Stores().RecordCount(), 300);
  EXPECT_FALSE(StateJson(started, {})["Records"][0].contains("HeardBy"));
}

// MERGE_SECONDS of conf.ini is the merge window: receptions 20 s apart are one frame with 30 s,
// two with the default of 10 s.
TEST_F(ArchiveCommandsTest, TheMergeWindowIsConfIniMergeSeconds) {
  WriteCapture(Input("own.kss"), {{"2026-03-14 10:21:00.000", Telemetry(1)}});
  WriteCapture(Input("late.kss"), {{"2026-03-14 10:21:20.000", Telemetry(1)}});
  for (const auto& [conf, frames] :
       {std::pair<std::string, std::int64_t>{"", 2}, {"MERGE_SECONDS = 30\r\n", 1}}) {
    TempDir home;
    WriteFile(home.File("conf.ini"), conf);
    FakeMessages messages;
    FakeDialogs dialogs;
    CountingPump events;
    Session started(Seams{messages, events, dialogs}, ProgramPaths{home.Path()}, '.');
    started.StartUp();
    started.ImportFiles({Input("own.kss")});
    started.ImportFilesAs("OK2XYZ", {Input("late.kss")});
    EXPECT_EQ(started.Window().archive.frames, frames) << conf;
  }
}

// The archive holds what other stations heard: its records are not forwarded as the station's.
TEST_F(ArchiveCommandsTest, RecordsOfTheArchiveAreNotForwarded) {
  WriteCapture(Input("pass.kss"), PassAt1021());
  session->ImportFiles({Input("pass.kss")});
  session->SetStation({"QX0TST", 49.7, -8.9, std::nullopt, 99999, "http://127.0.0.1:9/"});
  ASSERT_TRUE(session->OpenPass(1));
  EXPECT_FALSE(session->ForwardLoadedFrames());
  EXPECT_EQ(LastBox().text,
            "Nothing is forwarded: the records come from the archive; forward the recordings "
            "themselves");
}

}  // namespace
}  // namespace morvik::testing
