// "Open Continuum file": one file of time-stamped signal levels, merged into SignalSamples and
// drawn in the signal chart.
//
// A line ends at CR, LF or CR LF; commas and semicolons separate fields; field 1 is the key (a
// time text), field 2 the level, further fields are not used. Lines with fewer than two fields are
// skipped and counted.
#pragma once

#include <string_view>

#include "app/session_state.h"
#include "seams/seams.h"

namespace morvik {

inline constexpr std::string_view kContinuumDialogFilter =
    "CSV Files (*.csv)|*.csv|All Files (*.*)|*.*";

void ReadContinuumFile(SessionState& state, const Seams& seams);

}  // namespace morvik
