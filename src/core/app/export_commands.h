// The "TLM File" menu and the snapshot button: files written from what the window shows and the
// records hold, named after the input file.
#pragma once

#include "app/files_written.h"
#include "app/session_state.h"
#include "seams/message_boxes.h"
#include "seams/window_capture.h"

namespace morvik {

FilesWritten WriteCsvExport(SessionState& state);
FilesWritten WriteTlmExport(SessionState& state);
FilesWritten WriteMagExport(SessionState& state);
// The alarm list as <name>_alarms.csv; "no input file" when there is none to name it after.
FilesWritten WriteAlarmExport(SessionState& state);
// "Write InfluxDB File": every record and beacon line as line protocol, <name>.lp.
FilesWritten WriteInfluxExport(SessionState& state);
// "Write data CSV" and "Write JSON": the records at full precision, <name>_data.csv and
// <name>.json.
FilesWritten WriteDataCsvExport(SessionState& state);
FilesWritten WriteJsonExport(SessionState& state);
void TakeSnapshot(SessionState& state, WindowCapture& capture, MessageBoxes& messages);

}  // namespace morvik
