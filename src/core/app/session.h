// The session: the program's whole state and the commands of the window that act on it. The
// window and morvik-batch talk to the core only through this facade.
#pragma once

#include <cstdint>
#include <optional>

#include "app/session_state.h"
#include "export/record_exports.h"
#include "seams/seams.h"
#include "seams/window_capture.h"

namespace morvik {

class Session {
 public:
  Session(const Seams& seams, ProgramPaths paths, char decimalSeparator);

  // The start-up steps, run once before the window is shown.
  void StartUp();

  // File menu.
  void LoadKissFiles();
  void LoadSatnogsFiles();
  void ReadContinuumFile();

  // Record view.
  void MoveRecordSlider(std::int64_t position);
  void ClickChannelOption(int index);
  void ClickChannelBarBox();

  // Images/files tab: a double-click on FileCatalogue entry index (none: no entry chosen), and
  // the internal commands.
  void OpenCatalogueEntry(std::optional<std::size_t> index);
  void AssembleAllFiles();
  void WriteFilledFile();
  void WriteFragmentDump();

  // "TLM File" menu.
  void WriteCsvExport();
  void WriteTlmExport();
  void WriteMagExport();

  // The snapshot button.
  void TakeSnapshot(WindowCapture& capture);

  // Signal strength tab.
  void ClickCompletePassBox();
  void ClickSignalBarBox();
  void MoveSignalOffset(int offset);

  const SessionState& State() const { return state_; }

 private:
  ReassemblyContext Reassembling();
  ExportSources Exporting() const;

  Seams seams_;
  SessionState state_;
};

}  // namespace morvik
