#include "export/export_target.h"

#include <filesystem>

#include "io/file_start.h"

namespace morvik {

namespace {

enum class Occupant { kNothing, kEarlierExport, kOtherFile };

Occupant OccupantOf(const std::string& path, std::string_view firstLine) {
  std::error_code ec;
  const std::filesystem::file_type type = std::filesystem::symlink_status(path, ec).type();
  // A name that cannot be looked at (type none) counts as free: the export then completes only
  // where no file of the name exists, and says why it could not.
  if (type == std::filesystem::file_type::not_found || type == std::filesystem::file_type::none) {
    return Occupant::kNothing;
  }
  // Only a regular file is opened: opening a device may do something.
  return type == std::filesystem::file_type::regular && RegularFileStartsWith(path, firstLine)
             ? Occupant::kEarlierExport
             : Occupant::kOtherFile;
}

}  // namespace

ExportTarget ChooseExportTarget(const std::string& currentInputFile, std::string_view suffix,
                                std::string_view firstLine) {
  ExportTarget target{OutputName(currentInputFile, suffix), false};
  Occupant occupant = OccupantOf(target.name.path, firstLine);
  if (occupant == Occupant::kOtherFile && !target.name.renamedAwayFromInput) {
    target.name.keptOtherFile = target.name.path;
    target.name.path = KeepingName(target.name.path);
    occupant = OccupantOf(target.name.path, firstLine);
  }
  target.replacesEarlierExport = occupant == Occupant::kEarlierExport;
  return target;
}

}  // namespace morvik
