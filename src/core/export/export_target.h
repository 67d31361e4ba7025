// Where an export is written beside the input file. An export replaces only an earlier export of
// its own kind: a regular file that begins with the line the export writes first. Any other file of
// its name (a recording, a link, a folder) stays, and the export takes the keeping name.
#pragma once

#include <string>
#include <string_view>

#include "export/export_names.h"

namespace morvik {

struct ExportTarget {
  ExportName name;
  // name.path holds an earlier export of this kind, which the export replaces; otherwise the name
  // must still be free when the export is complete.
  bool replacesEarlierExport = false;
};

// firstLine: what the export writes first, its CR LF included. The plain name (OutputName) is
// taken when it is free or holds an earlier export of this kind; otherwise the keeping name, on the
// same terms. When the keeping name holds another file too, that is the target still, and the
// export cannot be completed there: no file but an earlier export of its kind is ever replaced.
ExportTarget ChooseExportTarget(const std::string& currentInputFile, std::string_view suffix,
                                std::string_view firstLine);

}  // namespace morvik
