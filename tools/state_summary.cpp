// Prints a short human summary of a window state written by morvik-batch's "state" action.
//
// usage: state-summary STATE.json
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

// Loads the whole JSON document first, then prints its fields in a fixed order to standard output.
// An absent key falls back to zero, empty text or an empty array, so a partial state still gives a
// summary. Complaints go to standard error, with status 2 for a wrong argument count and 1 for
// unusable input.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: state-summary STATE.json\n";
    return 2;
  }
  std::ifstream file(argv[1]);
  if (!file) {
    std::cerr << "state-summary: cannot read " << argv[1] << '\n';
    return 1;
  }
  // The false turns parse exceptions off: malformed text yields a discarded value, tested next.
  const nlohmann::json state = nlohmann::json::parse(file, nullptr, false);
  // value() throws on anything but an object, so a valid top-level array or number must stop here.
  if (state.is_discarded() || !state.is_object()) {
    std::cerr << "state-summary: " << argv[1] << " is not a window state\n";
    return 1;
  }
  const std::string beacons = state.value("BeaconLog", "");
  std::size_t beaconLines = 0;
  // Counts line ends, stepping over both characters of each: "a\r\nb\r\n" gives 2, "a\r\nb" gives
  // 1, empty text 0.
  for (std::size_t at = beacons.find("\r\n"); at != std::string::npos;
       at = beacons.find("\r\n", at + 2)) {
    ++beaconLines;
  }
  std::cout << "records:          " << state.value("RecordCount", 0) << '\n'
            << "                  " << state.value("TimeSpanLabel", "") << '\n'
            << "record shown:     " << state.value("RecordCounter", "") << "  "
            << state.value("RecordTimeLabel", "") << '\n'
            << "charted channel:  " << state.value("ChannelChartCaption", "") << '\n'
            << "beacon lines:     " << beaconLines << '\n'
            << "fragments stored: " << state.value("FragmentStore", nlohmann::json::array()).size()
            << '\n'
            << "announced files:\n";
  for (const auto& entry : state.value("FileCatalogue", nlohmann::json::array())) {
    std::cout << "  " << entry.get<std::string>() << '\n';
  }
  for (const auto& message : state.value("Messages", nlohmann::json::array())) {
    std::cout << "message: " << message.value("Title", "") << ": " << message.value("Text", "")
              << '\n';
  }
  return 0;
}
