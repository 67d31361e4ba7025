#include "archive/heard_by.h"

#include <string_view>
#include <unordered_set>
#include <vector>

namespace morvik {

std::string HeardByText(std::span<const StoredReception> receptions, const NumberFormat& format) {
  std::vector<const StoredReception*> first;  // the earliest reception of each station
  std::unordered_set<std::string_view> seen;
  for (const StoredReception& reception : receptions) {
    if (seen.insert(reception.station).second) first.push_back(&reception);
  }
  if (first.empty()) return {};
  std::string text = "heard by " + std::to_string(first.size()) + ": ";
  const std::int64_t earliest = first.front()->time.milliseconds;
  for (std::size_t i = 0; i < first.size(); ++i) {
    if (i > 0) text += ", ";
    text += first[i]->station;
    if (i == 0) continue;
    text += " +";
    format.AppendAsText(text, static_cast<double>(first[i]->time.milliseconds - earliest) / 1000);
    text += " s";
  }
  return text;
}

}  // namespace morvik
