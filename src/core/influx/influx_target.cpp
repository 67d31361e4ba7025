#include "influx/influx_target.h"

#include <algorithm>

#include "text/ascii_case.h"
#include "text/hex_text.h"
#include "text/trim.h"

namespace morvik {

namespace {

bool IsControl(char c) {
  return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
}

bool IsUnreserved(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

}  // namespace

std::variant<InfluxTarget, InfluxRefusal> CheckInfluxTarget(std::string_view url,
                                                            std::string_view database) {
  const std::string_view trimmed = TrimBlanks(url);
  const auto refused = [&] {
    return InfluxRefusal{"\"" + std::string(trimmed) +
                         "\" is not the URL of an InfluxDB server: http://HOST:PORT or "
                         "https://HOST:PORT/PATH"};
  };
  std::string_view rest;
  for (const std::string_view scheme : {"https://", "http://"}) {
    if (trimmed.size() > scheme.size() &&
        EqualsIgnoringCase(trimmed.substr(0, scheme.size()), scheme)) {
      rest = trimmed.substr(scheme.size());
    }
  }
  const auto blankOrControl = [](char c) { return c == ' ' || IsControl(c); };
  if (rest.empty() || trimmed.size() > 2000 ||
      std::any_of(trimmed.begin(), trimmed.end(), blankOrControl) ||
      rest.find_first_of("?#@") != std::string_view::npos) {
    return refused();
  }
  const std::string_view host = rest.substr(0, rest.find('/'));
  if (host.empty() || host.front() == ':') return refused();
  const std::string_view name = TrimBlanks(database);
  if (name.empty() || name.size() > 255 || std::any_of(name.begin(), name.end(), IsControl)) {
    return InfluxRefusal{"\"" + std::string(name) +
                         "\" is not a database name: 1 to 255 characters without control "
                         "characters"};
  }
  std::string base(trimmed);
  while (base.ends_with('/')) base.pop_back();
  return InfluxTarget{base, std::string(name)};
}

std::string InfluxSettingText(const InfluxTarget& target) {
  return target.url + " " + target.database;
}

std::variant<InfluxTarget, InfluxRefusal> ReadInfluxSetting(std::string_view text) {
  const std::string_view trimmed = TrimBlanks(text);
  const std::size_t blank = trimmed.find(' ');
  if (blank == std::string_view::npos) {
    return InfluxRefusal{"\"" + std::string(trimmed) +
                         "\" does not name an InfluxDB server and a database: URL DATABASE"};
  }
  return CheckInfluxTarget(trimmed.substr(0, blank), trimmed.substr(blank + 1));
}

std::string WriteUrl(const InfluxTarget& target) {
  return target.url + "/write?db=" + PercentEncoded(target.database) + "&precision=ms";
}

std::string QueryUrl(const InfluxTarget& target) {
  return target.url + "/query";
}

std::string QueryForm(std::string_view statement) {
  return "q=" + PercentEncoded(statement);
}

std::string CreateDatabaseStatement(std::string_view database) {
  std::string statement = "CREATE DATABASE \"";
  for (const char c : database) {
    if (c == '"' || c == '\\') statement += '\\';
    statement += c;
  }
  statement += '"';
  return statement;
}

std::string PercentEncoded(std::string_view text) {
  std::string encoded;
  for (const char c : text) {
    if (IsUnreserved(c)) {
      encoded += c;
      continue;
    }
    const auto byte = static_cast<unsigned char>(c);
    encoded += '%';
    encoded += kUpperHexDigits[byte >> 4];
    encoded += kUpperHexDigits[byte & 15];
  }
  return encoded;
}

}  // namespace morvik
