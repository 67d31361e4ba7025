#include "export/record_time.h"

#include "text/time_text.h"

namespace morvik {

namespace {

// "YYYY-MM-DD HH:MM:SS", the part of a time text that DateToUnixTime reads.
constexpr std::size_t kDateTimeLength = 19;
// What a SatNOGS export writes after it.
constexpr std::string_view kZoneSuffix = " UTC";
constexpr std::string_view kBeaconSeparator = ": ";

}  // namespace

std::optional<std::int64_t> RecordTimeMillis(std::string_view timestamp) {
  const std::optional<std::int64_t> seconds = DateToUnixTime(timestamp);
  if (!seconds) return std::nullopt;
  return *seconds * 1000;
}

bool AppendIsoTime(std::string& out, std::string_view timestamp) {
  if (!DateToUnixTime(timestamp)) return false;
  // The text has been checked to begin with the date and time.
  out += timestamp.substr(0, 10);
  out += 'T';
  out += timestamp.substr(11, 8);
  out += 'Z';
  return true;
}

BeaconLine SplitBeaconLine(std::string_view line) {
  BeaconLine beacon{RecordTimeMillis(line), {}};
  if (!beacon.millis) return beacon;
  std::string_view rest = line.substr(kDateTimeLength);
  if (rest.starts_with(kZoneSuffix)) rest.remove_prefix(kZoneSuffix.size());
  if (rest.starts_with(kBeaconSeparator)) rest.remove_prefix(kBeaconSeparator.size());
  beacon.text = rest;
  return beacon;
}

}  // namespace morvik
