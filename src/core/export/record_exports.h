// The three exports of the "TLM File" menu, written beside the input file:
//   CSV  the names of channels 0 to 43, then every record's values as "0.00", ";" after each
//   TLM  the record shown in the window as a fixed-column report
//   Mag  the magnetometer axes, field and heading of every record
#pragma once

#include <string>

#include "decoding/record_store.h"
#include "text/number_format.h"
#include "view/window_model.h"

namespace morvik {

struct ExportSources {
  const std::string& currentInputFile;
  const ChannelRows& channels;
  const RecordStore& records;
  const NumberFormat& format;
};

void WriteCsvExport(const ExportSources& sources, std::string& statusLine);
void WriteTlmExport(const ExportSources& sources, std::string& statusLine);
void WriteMagExport(const ExportSources& sources, std::string& statusLine);

}  // namespace morvik
