// The limits and the alarm list: reading limits.ini, keeping the alarms up to date with the
// records, and "Check limits".
#pragma once

#include "app/session_state.h"
#include "seams/seams.h"

namespace morvik {

// Start-up and "Reload limits": limits.ini of the program folder, a box titled "Limits" for the
// lines it skipped, and the alarms of the records anew.
void ReadLimits(SessionState& state, const Seams& seams);
// "Reload limits": ReadLimits, and the StatusLine says what was read.
void ReloadLimits(SessionState& state, const Seams& seams);

// A load starts over: no alarms until its records are read.
void ClearAlarms(SessionState& state);
// The alarms of the records that came since the last update.
void UpdateAlarms(SessionState& state);
// After UpdateAlarms for records a live link brought: an alarm that reached red among them raises
// the desktop notification, unless conf.ini turned it off (NOTIFY=NO).
void NotifyRedValues(SessionState& state);

// A double click on alarm index of the alarm list: the alarm's channel is charted (a channel
// charted already keeps its chart as it is) and the slider goes to its first record.
void ShowAlarm(std::int64_t index, SessionState& state);

// "Check limits": a warning box titled "Limits" with the number of alarms when there is any,
// otherwise the StatusLine says there is none; an error box when limits.ini is there but could
// not be read. True when there is no alarm and nothing kept the limits from being checked.
bool CheckLimits(SessionState& state, const Seams& seams);

}  // namespace morvik
