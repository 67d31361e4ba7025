#include "view/influx_line.h"

#include "view/forwarding_line.h"

namespace morvik {

namespace {

std::string PointsText(std::int64_t count) {
  return std::to_string(count) + (count == 1 ? " point" : " points");
}

}  // namespace

InfluxPhase InfluxLinePhase(const InfluxView& influx) {
  if (!influx.live) return InfluxPhase::kOff;
  if (!influx.active) return InfluxPhase::kNotPushing;
  if (!influx.queueProblem.empty()) return InfluxPhase::kStopped;
  if (influx.paused) return InfluxPhase::kPaused;
  return InfluxPhase::kPushing;
}

std::string InfluxLineText(const InfluxView& influx) {
  std::string text;
  switch (InfluxLinePhase(influx)) {
    case InfluxPhase::kOff:
      return {};
    case InfluxPhase::kNotPushing:
      return "not pushing live to InfluxDB: " + influx.notPushing;
    case InfluxPhase::kStopped:
      return "InfluxDB push stopped: " + influx.queueProblem;
    case InfluxPhase::kPaused:
      text = "InfluxDB push paused: " + influx.lastError + ", retry in " +
             std::to_string(influx.retryInSeconds) + " s";
      break;
    case InfluxPhase::kPushing:
      text = "pushing live to " + std::string(UrlHost(influx.url)) + ", " +
             PointsText(influx.sent) + " sent";
      break;
  }
  text += ", " + std::to_string(influx.queued) + " queued";
  if (influx.dropped > 0) text += ", " + std::to_string(influx.dropped) + " dropped";
  return text;
}

}  // namespace morvik
