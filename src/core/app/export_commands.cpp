#include "app/export_commands.h"

#include "export/record_exports.h"
#include "export/snapshot.h"

namespace morvik {

namespace {

ExportSources Sources(const SessionState& state) {
  return {state.inputs.currentInputFile, state.presenter.Window().channels, state.decoder.Records(),
          state.numberFormat};
}

// The StatusLine after an export that says what it wrote.
void ShowWritten(const ExportWritten& written, SessionState& state) {
  state.presenter.ShowStatus(written.error
                                 ? CannotWriteText(written.name.path, written.error->description)
                                 : WrittenText(written.name, state.inputs.currentInputFile));
}

}  // namespace

void WriteCsvExport(SessionState& state) {
  if (const auto written = morvik::WriteCsvExport(Sources(state))) ShowWritten(*written, state);
}

void WriteTlmExport(SessionState& state) {
  if (const auto written = morvik::WriteTlmExport(Sources(state))) {
    ShowWritten(*written, state);
  } else {
    state.presenter.ShowStatus("no input file");
  }
}

void WriteMagExport(SessionState& state) {
  const auto written = morvik::WriteMagExport(Sources(state));
  if (written && written->error) {
    state.presenter.ShowStatus(CannotWriteText(written->name.path, written->error->description));
  }
}

void TakeSnapshot(SessionState& state, WindowCapture& capture, MessageBoxes& messages) {
  const SnapshotTaken taken =
      morvik::TakeSnapshot(state.inputs.currentInputFile, state.settings.snapshotFolder, capture);
  state.presenter.ShowStatus(taken.statusLine);
  if (taken.pngFailure) messages.Show("Error", *taken.pngFailure, MessageIcon::kInformation);
}

}  // namespace morvik
