// The session's whole state, for tests and benchmarks that look behind the window model and the
// stores' views. The window and morvik-batch never include it (scripts/check-layers.sh).
#pragma once

#include "app/session.h"
#include "app/session_state.h"

namespace morvik {

const SessionState& InspectState(const Session& session);
// For tests of bounds that real data would take too long to reach.
SessionState& AdjustState(Session& session);

}  // namespace morvik
