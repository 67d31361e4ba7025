// Importing files into the archive: KISS captures, SatNOGS CSV exports and SatNOGS database API
// JSON, each told from its content. Only the satellite's frames go in: a KISS frame whose
// source callsign contains the satellite's, a SatNOGS frame that carries its header. A file
// whose import completed before (the same SHA-256 and size) adds nothing.
//
// The stations: a KISS capture's is the own station (the callsign of the receiving station, or
// "local" while none is set); a SatNOGS export names no observer, its station is "SatNOGS"; a
// JSON result's is its observer ("SatNOGS" when it names none). A station given for the import
// ("import-as") is the station of every reception of its files. The source of every reception
// is the file's path as given.
//
// The frames are added in batches, each one transaction: a kill leaves what was committed, and
// importing the file again completes it. A JSON document is checked whole before anything of it
// is taken, so a refused one leaves nothing behind.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "archive/archive.h"
#include "archive/archive_import.h"
#include "archive/satnogs_json_reader.h"
#include "input/read_problem.h"
#include "seams/work_progress.h"

namespace morvik {

enum class ArchiveFileKind { kKiss, kSatnogsCsv, kSatnogsJson };

// From the first bytes of a file: JSON begins with "{" or "[" (after blanks); otherwise a KISS
// capture or a SatNOGS export as a load tells them; nullopt for anything else.
std::optional<ArchiveFileKind> ArchiveKindOf(std::string_view firstBytes);

inline constexpr std::string_view kLocalStation = "local";
inline constexpr std::string_view kSatnogsStation = "SatNOGS";

struct ArchiveImportOptions {
  std::string ownStation = std::string(kLocalStation);
  std::optional<std::string> station = {};  // import-as STATION
  std::size_t batchReceptions = kImportBatchReceptions;
  std::function<void(std::int64_t)> committed = {};  // receptions committed so far
  SatnogsJsonBounds jsonBounds = {};
};

struct FileImportReport {
  std::string path;
  std::optional<ArchiveFileKind> kind;
  bool alreadyImported = false;  // nothing was read: the file's import completed before
  std::int64_t frames = 0;       // receptions of the satellite's frames the file holds
  ArchiveAdded added;
  std::int64_t otherFrames = 0;    // not the satellite's: left out
  std::int64_t withoutTime = 0;    // before the first readable timestamp frame: left out
  std::vector<std::string> notes;  // what else the user is told: skipped results, cut frames
  // The file could not be opened or read (then nothing or only part of it is in), or is not of
  // a kind that is imported.
  ReadProblems readProblems;
  // The file's content was refused as a whole: nothing of it went in.
  std::optional<std::string> refused;
  // The archive failed during the import: what was committed before stays.
  std::optional<ArchiveProblem> problem;

  // Everything the file holds is in the archive, and the file is recorded as imported.
  bool Complete() const { return alreadyImported || completed; }
  bool completed = false;
};

FileImportReport ImportFile(Archive& archive, const std::string& path,
                            const ArchiveImportOptions& options, WorkProgress& progress);

}  // namespace morvik
