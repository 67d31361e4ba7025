// A Continuum file: time-stamped signal levels, merged into SignalSamples.
//
// A line ends at CR, LF or CR LF; commas and semicolons separate fields; field 1 is the key (a
// time text), field 2 the level, further fields are not used. Lines with fewer than two fields are
// skipped and counted, and so are lines holding bytes that are not text (control characters other
// than the tab): such a line comes of a binary file opened by mistake and is no sample. The file is
// streamed twice, once to count its lines and once to merge them: any length of file or line costs
// memory only for the samples it gives.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "io/io_error.h"
#include "seams/work_progress.h"
#include "signal/signal_samples.h"
#include "text/number_format.h"

namespace morvik {

struct ContinuumRead {
  // The file could not be read: nothing was merged unless it failed only in the second reading.
  std::optional<IoError> error;
  std::int64_t skipped = 0;  // lines with fewer than two fields
  std::int64_t notText = 0;  // lines of two fields or more holding bytes that are not text
  std::int64_t merged = 0;   // lines that gave a sample
};

ContinuumRead ReadContinuumFile(const std::string& path, SignalSamples& samples,
                                const NumberFormat& format, WorkProgress& progress);

}  // namespace morvik
