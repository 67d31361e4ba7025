// What the window says of the live push to InfluxDB: "pushing live to 127.0.0.1, 300 points
// sent, 0 queued", "InfluxDB push paused: http://127.0.0.1:8086: Couldn't connect to server,
// retry in 4 s, 12 queued".
#pragma once

#include <string>

#include "view/window_model.h"

namespace morvik {

// Empty while "Push live frames" is not ticked.
std::string InfluxLineText(const InfluxView& influx);

// What the live push is doing, as far as the StatusLine tells it.
enum class InfluxPhase { kOff, kNotPushing, kStopped, kPaused, kPushing };
InfluxPhase InfluxLinePhase(const InfluxView& influx);

}  // namespace morvik
