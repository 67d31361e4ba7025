// Writing one export file at the target chosen beside the input (export_target.h): under a
// temporary name, completed only when every byte is written, and replacing only an earlier export
// of its kind.
#pragma once

#include <functional>

#include "export/export_target.h"
#include "export/record_exports.h"
#include "io/output_file.h"

namespace morvik {

// write gives the open file its text; the result names the file, or tells why it could not be
// written.
ExportWritten WriteExportFile(const ExportTarget& target,
                              const std::function<void(OutputFile& file)>& write);

}  // namespace morvik
