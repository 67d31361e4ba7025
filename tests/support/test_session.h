// A session for tests: fakes for every seam, and a program folder of its own that is removed
// afterwards.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "app/session.h"
#include "app/session_inspection.h"
#include "seams/seams.h"
#include "seams/work_progress.h"

namespace morvik::testing {

// A folder under the system's temporary folder, removed with everything in it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Runs a test in another current directory and goes back afterwards.
class CurrentDirectory {
 public:
  explicit CurrentDirectory(const std::string& path);
  ~CurrentDirectory();
  CurrentDirectory(const CurrentDirectory&) = delete;
  CurrentDirectory& operator=(const CurrentDirectory&) = delete;

 private:
  std::string previous_;
};

struct RecordedMessage {
  std::string title;
  std::string text;
  MessageIcon icon;
};

class FakeMessages final : public MessageBoxes {
 public:
  void Show(std::string_view title, std::string_view text, MessageIcon icon) override {
    shown.push_back({std::string(title), std::string(text), icon});
  }
  std::vector<RecordedMessage> shown;
};

// Answers the dialogs in order from a script; an unscripted dialog is cancelled.
class FakeDialogs final : public FileDialogs {
 public:
  void Choose(std::vector<std::string> paths) {
    script.push_back({FileChoice::Outcome::kChosen, std::move(paths)});
  }
  void Cancel() { script.push_back({FileChoice::Outcome::kCancelled, {}}); }
  void Fail() { script.push_back({FileChoice::Outcome::kFailed, {}}); }
  void Close(FileChoice::Outcome outcome) { script.push_back({outcome, {}}); }

  FileChoice ChooseFiles(const OpenDialogSettings& settings) override {
    asked.push_back(settings);
    if (script.empty()) return {FileChoice::Outcome::kCancelled, {}};
    FileChoice next = std::move(script.front());
    script.pop_front();
    return next;
  }

  std::deque<FileChoice> script;
  std::vector<OpenDialogSettings> asked;
};

// Progress that nobody looks at.
class QuietProgress final : public WorkProgress {
 public:
  void SetVisible(bool) override {}
  void SetMaximum(std::int64_t) override {}
  void SetValue(std::int64_t) override {}
  void LetPendingEventsRun() override {}
};

class CountingPump final : public EventPump {
 public:
  void LetPendingEventsRun() override { ++calls; }
  long long calls = 0;
};

// Takes a Capture of the session's state at every call of the event pump.
template <typename Capture>
class StateCapturingPump final : public EventPump {
 public:
  void LetPendingEventsRun() override { captures.emplace_back(InspectState(*session)); }
  const Session* session = nullptr;
  std::vector<Capture> captures;
};

// A started session with a fresh program folder that captures its state whenever events may run.
template <typename Capture>
class CapturingSession {
 public:
  CapturingSession() {
    session.StartUp();
    pump.session = &session;
  }
  TempDir home;
  FakeMessages messages;
  FakeDialogs dialogs;
  StateCapturingPump<Capture> pump;
  Seams seams{messages, pump, dialogs};
  Session session{seams, ProgramPaths{home.Path()}, '.'};
};

// A started session whose program folder is a fresh temporary folder.
class TestSession {
 public:
  explicit TestSession(char decimalSeparator = '.');

  Session& operator*() { return *session; }
  Session* operator->() { return session.get(); }
  const SessionState& State() const { return InspectState(*session); }

  // "Open Kiss File" with these paths.
  void LoadKiss(const std::vector<std::string>& paths);

  TempDir home;
  FakeMessages messages;
  FakeDialogs dialogs;
  CountingPump events;
  Seams seams{messages, events, dialogs};
  std::unique_ptr<Session> session;
};

// The whole of a long text as the window's row source hands it out.
inline std::string TextOf(const TextSource& text) {
  std::string whole;
  text.VisitPieces([&whole](std::string_view piece) { whole += piece; });
  return whole;
}

inline const SessionState& InspectState(const TestSession& session) {
  return session.State();
}

}  // namespace morvik::testing
