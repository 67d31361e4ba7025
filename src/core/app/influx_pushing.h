// Pushing to InfluxDB in the session: the live push of the link's points while "Push live frames"
// is ticked and a server is set (conf.ini's INFLUX), and why it does not run although ticked.
#pragma once

#include <memory>
#include <string>

#include "influx/influx_push.h"
#include "influx/live_push.h"

namespace morvik {

struct InfluxPushing {
  std::unique_ptr<LiveInfluxPush> live;  // none while points are not pushed live
  // Why not although "Push live frames" is ticked (no server set, the queue used by another
  // program or not to be opened); empty while they are, or while it is not ticked.
  std::string notPushing;
  // How long the pushes wait between attempts (shorter in tests).
  PushTimings pushTimings;
  LivePushTimings liveTimings;
};

}  // namespace morvik
