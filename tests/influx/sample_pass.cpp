#include "influx/sample_pass.h"

#include "net/curl_poster.h"

namespace morvik::testing {

PushReport PushAll(const LineProtocolSources& sources, const InfluxTarget& target,
                   const PushTimings& timings) {
  LineProtocolBatches batches(sources);
  CurlPoster http;
  return PushLines(
      http, target, [&batches](std::string& batch) { return batches.Next(batch); }, timings);
}

std::string Utf8(std::string_view latin1) {
  std::string text;
  for (const char c : latin1) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      text += c;
    } else {
      text += static_cast<char>(0xC0 | (byte >> 6));
      text += static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  return text;
}

}  // namespace morvik::testing
