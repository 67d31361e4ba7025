#include "forward/sids_request.h"

#include <curl/curl.h>

#include <array>
#include <charconv>
#include <cmath>
#include <memory>

#include "net/libcurl_ready.h"
#include "text/ascii_case.h"
#include "text/hex_text.h"
#include "text/number_format.h"
#include "text/program_info.h"
#include "text/time_text.h"

namespace morvik {

namespace {

constexpr std::size_t kDateTimeChars = 19;  // "YYYY-MM-DD HH:MM:SS"
constexpr std::size_t kMostFractionDigits = 9;
constexpr int kPositionDecimals = 5;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

std::string Hemisphere(double degrees, char positive, char negative) {
  // Enough for every finite double written with 5 decimals.
  std::array<char, 320> buffer{};
  const auto written =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(degrees),
                    std::chars_format::fixed, kPositionDecimals);
  std::string text(buffer.data(), written.ptr);
  const bool zero = text.find_first_not_of("0.") == std::string::npos;
  text += degrees < 0 && !zero ? negative : positive;
  return text;
}

void AppendEncoded(std::string& out, std::string_view text) {
  LibcurlReady();
  const std::unique_ptr<char, decltype(&curl_free)> encoded(
      curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size())), &curl_free);
  if (encoded) out += encoded.get();
}

struct CurlUrlDeleter {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

struct CurlTextDeleter {
  void operator()(char* text) const { curl_free(text); }
};

std::optional<std::string> UrlPart(CURLU* url, CURLUPart part) {
  char* text = nullptr;
  if (curl_url_get(url, part, &text, 0) != CURLUE_OK) return std::nullopt;
  const std::unique_ptr<char, CurlTextDeleter> owned(text);
  return std::string(text);
}

}  // namespace

std::optional<std::string> SidsTimestamp(std::string_view time) {
  if (time.size() < kDateTimeChars) return std::nullopt;
  std::string stamp(time.substr(0, kDateTimeChars));
  if (stamp[10] == 'T') stamp[10] = ' ';
  if (!DateToUnixTime(stamp)) return std::nullopt;
  std::string_view rest = time.substr(kDateTimeChars);
  std::string millis = "000";
  if (!rest.empty() && rest.front() == '.') {
    std::size_t digits = 1;
    while (digits < rest.size() && IsDigit(rest[digits])) ++digits;
    --digits;
    if (digits == 0 || digits > kMostFractionDigits) return std::nullopt;
    for (std::size_t i = 0; i < digits && i < millis.size(); ++i) millis[i] = rest[1 + i];
    rest.remove_prefix(1 + digits);
  }
  if (!rest.empty() && rest != "Z" && rest != " UTC") return std::nullopt;
  stamp[10] = 'T';
  return stamp + "." + millis + "Z";
}

std::string SidsLatitude(double degrees) {
  return Hemisphere(degrees, 'N', 'S');
}

std::string SidsLongitude(double degrees) {
  return Hemisphere(degrees, 'E', 'W');
}

std::optional<std::vector<SidsField>> SidsFields(const SidsStation& station,
                                                 const ForwardedFrame& frame) {
  std::optional<std::string> timestamp = SidsTimestamp(frame.time);
  if (!timestamp) return std::nullopt;
  std::vector<SidsField> fields;
  fields.reserve(8);
  fields.push_back({"noradID", IntegerText(station.norad)});
  fields.push_back({"source", station.callsign});
  fields.push_back({"timestamp", std::move(*timestamp)});
  fields.push_back({"frame", HexBytes(frame.ax25)});
  fields.push_back({"locator", "longLat"});
  fields.push_back({"longitude", SidsLongitude(station.longitude)});
  fields.push_back({"latitude", SidsLatitude(station.latitude)});
  fields.push_back({"version", std::string(kProgramVersion)});
  return fields;
}

std::string FormEncoded(const std::vector<SidsField>& fields) {
  std::string text;
  for (const SidsField& field : fields) {
    if (!text.empty()) text += '&';
    AppendEncoded(text, field.name);
    text += '=';
    AppendEncoded(text, field.value);
  }
  return text;
}

std::string WithQuery(std::string_view url, std::string_view query) {
  const std::size_t fragment = std::min(url.find('#'), url.size());
  const std::string_view before = url.substr(0, fragment);
  std::string text(before);
  if (before.find('?') == std::string_view::npos) {
    text += '?';
  } else if (!before.ends_with('?') && !before.ends_with('&')) {
    text += '&';
  }
  text += query;
  text += url.substr(fragment);
  return text;
}

std::optional<SidsRequest> BuildSidsRequest(std::string_view url, const SidsStation& station,
                                            const ForwardedFrame& frame) {
  const std::optional<std::vector<SidsField>> fields = SidsFields(station, frame);
  if (!fields) return std::nullopt;
  SidsRequest request;
  request.body = FormEncoded(*fields);
  request.url = WithQuery(url, request.body);
  return request;
}

std::optional<std::string> ForwardUrlProblem(const std::string& url) {
  LibcurlReady();
  const std::unique_ptr<CURLU, CurlUrlDeleter> parsed(curl_url());
  if (!parsed) return "out of memory";
  const CURLUcode code =
      curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME);
  if (code != CURLUE_OK) return "not a URL: " + std::string(curl_url_strerror(code));
  const std::string scheme = UrlPart(parsed.get(), CURLUPART_SCHEME).value_or("");
  if (!EqualsIgnoringCase(scheme, "http") && !EqualsIgnoringCase(scheme, "https"))
    return "not an http or https URL";
  if (UrlPart(parsed.get(), CURLUPART_HOST).value_or("").empty()) return "a URL without a host";
  return std::nullopt;
}

}  // namespace morvik
