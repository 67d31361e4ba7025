// Who heard each record, for the record view: the command that loaded the records knows it (the
// archive), the presenter asks for the record it shows.
#pragma once

#include <cstdint>
#include <string>

namespace morvik {

class RecordProvenance {
 public:
  // "heard by 3: DL1ABC, OK2XYZ +0.8 s, SatNOGS +1 s" for record n; empty when it is not known.
  virtual std::string HeardByLine(std::int64_t n) const = 0;

 protected:
  ~RecordProvenance() = default;
};

}  // namespace morvik
