/*
 * Runs each export on what the session holds and turns its result into a status text and a
 * FilesWritten. An export without a result wrote nothing and returns kAll; CSV and Mag then stay
 * silent, while TLM and alarms say that there is no input file.
 */
#include "app/export_commands.h"

#include "export/record_exports.h"
#include "export/snapshot.h"

namespace morvik {

namespace {

ExportSources Sources(const SessionState& state) {
  // Matched to the members of ExportSources by position, so the order here has to follow that
  // type.
  return {state.inputs.currentInputFile, state.presenter.Window().channels, state.decoder.Records(),
          state.numberFormat};
}

// The StatusLine after an export that says what it wrote.
FilesWritten ShowWritten(const ExportWritten& written, SessionState& state) {
  state.presenter.ShowStatus(written.error
                                 ? CannotWriteText(written.name.path, written.error->description)
                                 : WrittenText(written.name, state.inputs.currentInputFile));
  return written.error ? FilesWritten::kNotAll : FilesWritten::kAll;
}

}  // namespace

FilesWritten WriteCsvExport(SessionState& state) {
  // Picks the overload that takes ExportSources, not this function, which takes the session.
  const auto written = morvik::WriteCsvExport(Sources(state));
  return written ? ShowWritten(*written, state) : FilesWritten::kAll;
}

FilesWritten WriteTlmExport(SessionState& state) {
  if (const auto written = morvik::WriteTlmExport(Sources(state))) {
    return ShowWritten(*written, state);
  }
  state.presenter.ShowStatus("no input file");
  return FilesWritten::kAll;
}

FilesWritten WriteMagExport(SessionState& state) {
  const auto written = morvik::WriteMagExport(Sources(state));
  if (!written) return FilesWritten::kAll;
  // Written under its own name, the Mag export leaves the StatusLine as it is.
  if (!written->error && written->name.keptOtherFile.empty()) return FilesWritten::kAll;
  // Reached for a failed write, or when keptOtherFile is filled because the export did not get its
  // own name.
  return ShowWritten(*written, state);
}

FilesWritten WriteAlarmExport(SessionState& state) {
  if (const auto written = morvik::WriteAlarmExport(Sources(state), state.alarms.Alarms())) {
    return ShowWritten(*written, state);
  }
  state.presenter.ShowStatus("no input file");
  return FilesWritten::kAll;
}

void TakeSnapshot(SessionState& state, WindowCapture& capture, MessageBoxes& messages) {
  const SnapshotTaken taken =
      morvik::TakeSnapshot(state.inputs.currentInputFile, state.settings.snapshotFolder, capture);
  state.presenter.ShowStatus(taken.statusLine);
  // The box comes on top of the status text. No FilesWritten is returned, so the caller does not
  // learn of the failure.
  if (taken.pngFailure) messages.Show("Error", *taken.pngFailure, MessageIcon::kInformation);
}

}  // namespace morvik
