// Recordings that shrink or vanish while they are read: the reader ends cleanly, what it decoded
// stays, and a file that cannot be read is reported.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "support/frame_builder.h"
#include "support/test_session.h"

namespace morvik::testing {
namespace {

// Runs an action when events are let run for the n-th time, as another program might meanwhile.
class PumpThatActsOnCall final : public EventPump {
 public:
  PumpThatActsOnCall(int call, std::function<void()> action)
      : call_(call), action_(std::move(action)) {}
  void LetPendingEventsRun() override {
    if (++calls_ == call_) action_();
  }

 private:
  int call_;
  int calls_ = 0;
  std::function<void()> action_;
};

Bytes Telemetry(int i) {
  return TelemetryFrame().Raw(9, 8000 + i).Ax25();
}

struct Reading {
  explicit Reading(int call, std::function<void()> action) : events(call, std::move(action)) {
    session.StartUp();
  }
  TempDir home;
  FakeMessages messages;
  FakeDialogs dialogs;
  PumpThatActsOnCall events;
  Seams seams{messages, events, dialogs};
  Session session{seams, ProgramPaths{home.Path()}, '.'};
};

TEST(ReadFaultsTest, AKissFileThatShrinksWhileReadKeepsWhatWasDecoded) {
  TempDir folder;
  const std::string path = folder.File("pass.kss");
  KissRecording recording;
  for (int i = 0; i < 5000; ++i) recording.Timestamp("2026-03-14 10:21:07").Frame(Telemetry(i));
  recording.WriteTo(path);  // about 800 KB, read in blocks of 256 KB
  // Events run once before the file is read and then after every block.
  Reading reading(2, [&path] { std::filesystem::resize_file(path, 300000); });
  reading.session.LoadKissFiles({path});

  const std::int64_t records = InspectState(reading.session).decoder.Records().RecordCount();
  EXPECT_GT(records, 1000);
  EXPECT_LT(records, 5000);
  EXPECT_TRUE(reading.messages.shown.empty());
  EXPECT_EQ(InspectState(reading.session).presenter.Window().record.counter,
            "#1 / " + std::to_string(records));
}

TEST(ReadFaultsTest, ASatnogsFileThatShrinksWhileReadIsReportedAndKeepsWhatWasDecoded) {
  TempDir folder;
  const std::string path = folder.File("export.csv");
  std::string lines;
  for (int i = 0; i < 20000; ++i) lines += SatnogsLine("2026-03-14 10:21:07", Telemetry(i));
  WriteFile(path, lines);  // several blocks: the reader reads them from the end of the file
  // Events run once before the file is read and then after every accepted line.
  Reading reading(2, [&path] { std::filesystem::resize_file(path, 1000); });
  reading.session.LoadSatnogsFiles({path});

  ASSERT_EQ(reading.messages.shown.size(), 1u);
  EXPECT_EQ(reading.messages.shown[0].title, "Open Error");
  EXPECT_EQ(reading.messages.shown[0].icon, MessageIcon::kError);
  const std::int64_t records = InspectState(reading.session).decoder.Records().RecordCount();
  EXPECT_GT(records, 1000);  // the lines of the last block
  EXPECT_LT(records, 20000);
}

TEST(ReadFaultsTest, AFileDeletedAfterTheDialogIsReportedOnce) {
  TestSession session;
  const std::string path = session.home.File("gone.kss");
  KissRecording().Frame(Telemetry(1)).WriteTo(path);
  std::filesystem::remove(path);
  session.LoadKiss({path});
  ASSERT_EQ(session.messages.shown.size(), 1u);
  EXPECT_EQ(
      session.messages.shown[0].text,
      "The following error with " + path + " occured: \r\nError # 2\r\nNo such file or directory");
}

TEST(ReadFaultsTest, AFolderGivenAsRecordingIsReportedOnce) {
  TestSession session;
  session.LoadKiss({session.home.Path()});
  ASSERT_EQ(session.messages.shown.size(), 1u);
  EXPECT_EQ(session.messages.shown[0].text, "The following error with " + session.home.Path() +
                                                " occured: \r\nError # 22\r\nnot a regular file");
}

}  // namespace
}  // namespace morvik::testing
