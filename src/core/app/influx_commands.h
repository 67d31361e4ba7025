// The commands of pushing points to InfluxDB: "Push to InfluxDB..." of the "TLM File" menu (every
// record and beacon line loaded, to the server and database its dialog gives, which conf.ini
// keeps as INFLUX), and "Push live frames" (the points of every record and beacon line the live
// link decodes, as they come, from a queue in ProgramFolder/influx/ that outlives the program).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/files_written.h"
#include "app/session_state.h"
#include "export/line_protocol.h"
#include "seams/seams.h"
#include "view/presenter.h"

namespace morvik {

inline constexpr std::string_view kInfluxTitle = "InfluxDB";

// What the server and database a user gave are not, as a sentence; none when they can be taken.
std::optional<std::string> InfluxTargetProblem(std::string_view url, std::string_view database);

// The records and beacon lines of the session as points, tagged with the settings' station (its
// callsign, or "local" while none is set).
LineProtocolSources PointSources(const SessionState& state);

// Pushes every point to url and database, which conf.ini keeps as INFLUX from now on, letting
// window events run and moving LoadProgress as it goes; the StatusLine says how many points went
// where. An error box titled "InfluxDB" when the server refused them or stayed away, when they
// are not a server and database, or when nothing is loaded. kNotAll when conf.ini could not be
// written.
FilesWritten PushToInflux(std::string_view url, std::string_view database, SessionState& state,
                          const Seams& seams);

// "Push live frames" ticked or cleared, kept in conf.ini as INFLUX_LIVE. kNotAll when conf.ini
// could not be written.
FilesWritten PushLiveFrames(bool live, SessionState& state);

// Starts the live push when it is ticked and a server is set and none runs for it, starts it anew
// when the server changed, stops it when it is cleared; and shows it.
void FollowInfluxSettings(SessionState& state);

// Queues the points of what the live link's frames just became: records firstRecordCount to
// lastRecordCount of decoded and the beacon lines from beaconsBefore on.
void PushLivePoints(const DecodedFrames& decoded, std::int64_t beaconsBefore, SessionState& state);

// What the live push did so far, as the window and the state show it.
void ShowInflux(SessionState& state);

}  // namespace morvik
