// Where points go: an InfluxDB 1.x server's URL and a database on it, as the user names them
// ("push-influx URL DATABASE", INFLUX= in conf.ini), and the requests made of them.
#pragma once

#include <string>
#include <string_view>
#include <variant>

namespace morvik {

struct InfluxTarget {
  std::string url;  // http:// or https://, a host, perhaps a port and a path; no "/" at the end
  std::string database;
  friend bool operator==(const InfluxTarget&, const InfluxTarget&) = default;
};

// Why a URL or database the user gave cannot be taken.
struct InfluxRefusal {
  std::string reason;
};

// url: http://HOST[:PORT][/PATH] or https://..., without blanks, control characters, a query, a
// fragment or a user name (the "/" at its end is dropped); database: not empty, no control
// characters.
std::variant<InfluxTarget, InfluxRefusal> CheckInfluxTarget(std::string_view url,
                                                            std::string_view database);

// conf.ini's INFLUX=: "<url> <database>", the database being everything after the first blank.
std::string InfluxSettingText(const InfluxTarget& target);
std::variant<InfluxTarget, InfluxRefusal> ReadInfluxSetting(std::string_view text);

// POST <url>/write?db=<database>&precision=ms, the body lines of line protocol.
std::string WriteUrl(const InfluxTarget& target);
// POST <url>/query, the body QueryForm(...).
std::string QueryUrl(const InfluxTarget& target);
// The body of a query: "q=<statement>" with the statement percent-encoded.
std::string QueryForm(std::string_view statement);
// CREATE DATABASE "<database>", the name quoted as InfluxQL quotes an identifier.
std::string CreateDatabaseStatement(std::string_view database);

// Every byte but A-Z a-z 0-9 - . _ ~ as %XX.
std::string PercentEncoded(std::string_view text);

}  // namespace morvik
