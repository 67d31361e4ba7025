#include "orbit/satellite_elements.h"

namespace morvik {

std::variant<ElementsInUse, std::string> UsableElements(const std::vector<TwoLineElements>& entries,
                                                        std::optional<std::int64_t> norad) {
  auto chosen = ChooseElements(entries, norad);
  if (auto* why = std::get_if<std::string>(&chosen)) return std::move(*why);
  TwoLineElements& elements = std::get<TwoLineElements>(chosen);
  auto made = Sgp4::Make(elements);
  if (auto* why = std::get_if<std::string>(&made)) return std::move(*why);
  return ElementsInUse{std::move(elements), std::get<Sgp4>(made)};
}

void SatelliteElements::Keep(std::vector<TwoLineElements> entries,
                             std::optional<std::int64_t> norad) {
  entries_ = std::move(entries);
  Choose(norad);
}

void SatelliteElements::Choose(std::optional<std::int64_t> norad) {
  inUse_.reset();
  notUsed_.clear();
  if (entries_.empty()) return;
  auto usable = UsableElements(entries_, norad);
  if (auto* why = std::get_if<std::string>(&usable)) {
    notUsed_ = std::move(*why);
    return;
  }
  inUse_ = std::move(std::get<ElementsInUse>(usable));
}

}  // namespace morvik
