// A Continuum file: time-stamped signal levels, merged into SignalSamples.
//
// A line ends at CR, LF or CR LF; commas and semicolons separate fields; field 1 is the key (a
// time text), field 2 the level, further fields are not used. Lines with fewer than two fields are
// skipped and counted. The file is streamed twice, once to count its lines and once to merge
// them: any length of file or line costs memory only for the samples it gives.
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
};

ContinuumRead ReadContinuumFile(const std::string& path, SignalSamples& samples,
                                const NumberFormat& format, WorkProgress& progress);

}  // namespace morvik
