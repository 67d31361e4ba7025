#include "app/export_commands.h"

#include "app/archive_stations.h"
#include "app/influx_commands.h"
#include "export/analysis_exports.h"
#include "export/line_protocol_export.h"
#include "export/record_exports.h"
#include "export/snapshot.h"

namespace morvik {

namespace {

// The exports of telemetry are named after the recording the records come from.
ExportSources Sources(const SessionState& state) {
  return {state.inputs.telemetryInputFile, state.presenter.Window().channels,
          state.decoder.Records(), state.numberFormat, &state.orbitTrack};
}

// The StatusLine after an export that says what it wrote.
FilesWritten ShowWritten(const ExportWritten& written, SessionState& state) {
  state.presenter.ShowStatus(written.error
                                 ? CannotWriteText(written.name.path, written.error->description)
                                 : WrittenText(written.name, state.inputs.telemetryInputFile));
  return written.error ? FilesWritten::kNotAll : FilesWritten::kAll;
}

// The records with the stations that heard them when they come from the archive.
AnalysisSources AnalysisSourcesOf(const SessionState& state) {
  std::function<std::vector<std::string>(std::int64_t)> stations;
  if (auto heard = StationsOfRecords(state)) {
    stations = [heard](std::int64_t n) {
      const auto index = static_cast<std::size_t>(n - 1);
      return index < heard->size() ? (*heard)[index] : std::vector<std::string>();
    };
  }
  return {state.inputs.telemetryInputFile,
          state.decoder.Records(),
          {},
          std::move(stations),
          &state.orbitTrack};
}

}  // namespace

FilesWritten WriteCsvExport(SessionState& state) {
  const auto written = morvik::WriteCsvExport(Sources(state));
  return written ? ShowWritten(*written, state) : FilesWritten::kNothing;
}

FilesWritten WriteTlmExport(SessionState& state) {
  if (const auto written = morvik::WriteTlmExport(Sources(state))) {
    return ShowWritten(*written, state);
  }
  state.presenter.ShowStatus("no input file");
  return FilesWritten::kNothing;
}

FilesWritten WriteMagExport(SessionState& state) {
  const auto written = morvik::WriteMagExport(Sources(state));
  // The StatusLine always says what the command did, as after the other exports.
  return written ? ShowWritten(*written, state) : FilesWritten::kNothing;
}

FilesWritten WriteAlarmExport(SessionState& state) {
  if (const auto written = morvik::WriteAlarmExport(Sources(state), state.alarms.Alarms())) {
    return ShowWritten(*written, state);
  }
  state.presenter.ShowStatus("no input file");
  return FilesWritten::kNothing;
}

FilesWritten WriteInfluxExport(SessionState& state) {
  const auto written =
      WriteLineProtocolExport(state.inputs.telemetryInputFile, PointSources(state));
  return written ? ShowWritten(written->written, state) : FilesWritten::kNothing;
}

FilesWritten WriteDataCsvExport(SessionState& state) {
  const auto written = morvik::WriteDataCsvExport(AnalysisSourcesOf(state));
  return written ? ShowWritten(*written, state) : FilesWritten::kNothing;
}

FilesWritten WriteJsonExport(SessionState& state) {
  const auto written = morvik::WriteJsonExport(AnalysisSourcesOf(state));
  return written ? ShowWritten(*written, state) : FilesWritten::kNothing;
}

void TakeSnapshot(SessionState& state, WindowCapture& capture, MessageBoxes& messages) {
  // The picture is named after the telemetry it shows, or the signal's file when it shows no
  // telemetry.
  const std::string& named = state.inputs.telemetryInputFile.empty()
                                 ? state.inputs.currentInputFile
                                 : state.inputs.telemetryInputFile;
  const SnapshotTaken taken = morvik::TakeSnapshot(named, state.settings.snapshotFolder, capture);
  state.presenter.ShowStatus(taken.statusLine);
  if (taken.pngFailure) messages.Show("Error", *taken.pngFailure, MessageIcon::kInformation);
}

}  // namespace morvik
