// The commands of the archive (ProgramFolder/archive.sqlite): File, "Archive", "Import files..."
// and morvik-batch's import and import-as, the Archive window's passes and the opening of a pass
// or a span, "TLM File", "Write Receptions File", and the archiving of what the live link takes.
//
// Opening a pass or a span is a load of the frames the archive holds there, in time order, as
// "Open Kiss File" loads a capture: records, beacons, fragments, catalogue, alarms and exports
// work on them as on any load. Its exports are named after the archive, beside it: archive.csv
// for everything, archive_2026-03-14.csv from a day on, archive_2026-03-14_2026-03-20.csv for a
// span, archive_pass_2026-03-14T102107.csv for the pass that began then.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/files_written.h"
#include "app/session_state.h"
#include "link/arrived_frame.h"
#include "seams/seams.h"
#include "text/utc_span.h"

namespace morvik {

inline constexpr std::string_view kArchiveTitle = "Archive";
inline constexpr std::string_view kImportTitle = "Import";
inline constexpr std::string_view kArchiveFileName = "archive.sqlite";
// What the import dialog offers.
inline constexpr std::string_view kImportDialogFilter =
    "KISS captures (*.kss, *.kiss)|*.kss;*.kiss|SatNOGS exports (*.csv, *.log, *.txt)|"
    "*.csv;*.log;*.txt|SatNOGS telemetry (*.json)|*.json|All Files (*.*)|*.*";
inline constexpr std::string_view kImportReadable =
    "Captures, SatNOGS exports and telemetry (*.kss, *.kiss, *.csv, *.log, *.txt, "
    "*.json)|*.kss;*.kiss;*.csv;*.log;*.txt;*.json";

// Start-up: the archive opened when it is there, with the merge window of conf.ini. What its
// opening says (renamed aside, only read) and why it cannot be used are said in one information
// box titled "Archive"; the window works on without it.
void StartArchive(SessionState& state, const Seams& seams);

// import FILE... and import-as STATION FILE...: each file into the archive (a KISS capture, a
// SatNOGS export, SatNOGS telemetry as JSON, told by its content), its receptions heard by
// station when one is given. A box titled "Import" says per file what was added, that it was
// imported before, or why it was refused: an information box when every file was imported
// whole, an error box otherwise. Nothing is imported (an error box says why) when the archive
// cannot be written.
void ImportFiles(const std::vector<std::string>& paths, const std::optional<std::string>& station,
                 SessionState& state, const Seams& seams);
// "Import files...": the open dialog asks for the files first.
void ChooseImportFiles(SessionState& state, const Seams& seams);

// open-archive [FROM [TO]]: the frames of the span, loaded. False, with an error box titled
// "Archive", when there is no archive to read or it failed; a span without frames loads none.
bool OpenArchiveSpan(const UtcSpan& span, SessionState& state, const Seams& seams);
// open-pass N: pass N of the list, 1 the newest. False, with an error box titled "Archive", when
// there is no such pass.
bool OpenArchivePass(std::int64_t number, SessionState& state, const Seams& seams);
// passes: the list of passes, newest first, into the window (the state's Archive.Passes).
void ListArchivePasses(SessionState& state, const Seams& seams);

// write-receptions: "<name>_receptions.csv" beside the input, every reception of the records
// loaded from the archive (record, time, station, source, frame), the earliest of each record
// first. kNothing, with the StatusLine saying why, when the records are not from the archive.
FilesWritten WriteReceptions(SessionState& state);

// Every frame of the satellite among those just taken from the live link goes into the archive
// in one transaction, heard by the settings' callsign ("local" while none is set), its source
// the link's URL. When the archive cannot take them (a full disk), the StatusLine says so once
// and again when it takes frames again; the link and the window go on.
void ArchiveLiveFrames(std::span<const ArrivedFrame> frames, SessionState& state);

// The archive's counts, passes and problems as the window and the state show them.
void ShowArchive(SessionState& state);

// The records shown come from the archive.
bool LoadedFromArchive(const SessionState& state);

}  // namespace morvik
