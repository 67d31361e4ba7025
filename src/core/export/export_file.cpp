#include "export/export_file.h"

namespace morvik {

ExportWritten WriteExportFile(const ExportTarget& target,
                              const std::function<void(OutputFile& file)>& write) {
  ExportWritten written{target.name, std::nullopt};
  OutputFile file(target.name.path);
  written.error = file.Open();
  if (written.error) return written;
  write(file);
  written.error = file.Commit(target.replacesEarlierExport);
  return written;
}

}  // namespace morvik
