// The session: the program's whole state and the commands of the window that act on it. The
// window and morvik-batch talk to the core only through this facade; the window reads nothing but
// the window model.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/files_written.h"
#include "app/program_folder.h"
#include "seams/seams.h"
#include "seams/window_capture.h"
#include "text/number_format.h"
#include "view/window_model.h"

namespace morvik {

struct SessionState;

class Session {
 public:
  Session(const Seams& seams, ProgramPaths paths, char decimalSeparator);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // The start-up steps, run once before the window is shown.
  void StartUp();
  // The window's loads keep the files they read as recent files in conf.ini.
  void RememberOpenedFiles();

  // File menu. The commands that write files tell whether every one of them was written.
  void LoadKissFiles();
  FilesWritten LoadSatnogsFiles();  // bad_lines.txt
  void ReadContinuumFile();
  // "Connect to TNC..." with the link the dialog gives as its URL, and "Disconnect".
  FilesWritten ConnectLink(std::string_view url);
  void DisconnectLink();

  // The live link: takes the frames that arrived since the last call and shows them with the
  // link's status; the window calls it a few times a second, never during a command.
  void TakeLinkFrames();
  // morvik-batch: lets the link run until count more frames were taken, at most limit; false, and
  // an error box titled "Link", when time ran out.
  bool WaitForLinkFrames(std::int64_t count, std::chrono::milliseconds limit);

  // Record view.
  void MoveRecordSlider(std::int64_t position);
  // "Go to record or time": the slider to the record the text names, or why none is named in the
  // StatusLine; true when the slider moved.
  bool GoToRecord(std::string_view typed);
  void ClickChannelOption(int index);
  void ClickChannelBarBox();

  // Images/files tab: a double-click on FileCatalogue entry index (none: no entry chosen), and
  // the internal commands.
  FilesWritten OpenCatalogueEntry(std::optional<std::size_t> index);
  // A single click on FileCatalogue entry index: the preview shows its file (none: no entry
  // chosen, nothing shown).
  void SelectCatalogueEntry(std::optional<std::size_t> index);
  // The preview's "Save as...": the chosen file as it is now, gaps zero-filled, to path; the
  // StatusLine says what was written.
  FilesWritten SavePreviewedFile(const std::string& path);
  FilesWritten AssembleAllFiles();
  FilesWritten WriteFilledFile();
  FilesWritten WriteFragmentDump();

  // "TLM File" menu.
  FilesWritten WriteCsvExport();
  FilesWritten WriteTlmExport();
  FilesWritten WriteMagExport();
  FilesWritten WriteAlarmExport();
  // "Check limits": an error box titled "Limits" with the number of alarms when there is any;
  // true when there is none.
  bool CheckLimits();
  // "Reload limits": limits.ini again, and the alarms of the records by it.
  void ReloadLimits();

  // The snapshot button.
  void TakeSnapshot(WindowCapture& capture);

  // Signal strength tab.
  void ClickCompletePassBox();
  void ClickSignalBarBox();
  void MoveSignalOffset(int offset);

  // The folder where the program keeps its files (conf.ini, files/ ...), which the window opens.
  const std::string& ProgramFolder() const;

  // What the window shows, and how it writes numbers.
  const WindowModel& Window() const;
  const NumberFormat& Format() const;
  // Everything, for the window state of morvik-batch and for tests.
  const SessionState& State() const { return *state_; }

 private:
  Seams seams_;
  std::unique_ptr<SessionState> state_;
};

}  // namespace morvik
