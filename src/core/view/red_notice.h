// The texts of the desktop notification that values turned red during a live pass.
#pragma once

#include <string>
#include <vector>

#include "decoding/record_store.h"
#include "limits/red_arrivals.h"
#include "text/number_format.h"

namespace morvik {

// "Red value: CPU temp", "Red values: CPU temp, nice battery"
std::string RedValuesSummary(const std::vector<RedArrival>& arrivals);

// A line per value: "CPU temp 27.40 C at 2026-03-14 10:30:00 UTC (#288): above the red high bound
// 27 C"; a record without a time gives "in record #288".
std::string RedValuesBody(const std::vector<RedArrival>& arrivals, const RecordStore& records,
                          const NumberFormat& format);

}  // namespace morvik
