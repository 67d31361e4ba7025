// The element sets the program keeps (tle.txt) and the one of them it uses: the set of the
// satellite's NORAD number, or of the only satellite of the file, with its propagator.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "orbit/sgp4.h"
#include "orbit/tle.h"

namespace morvik {

// An element set that can be propagated, and its propagator.
struct ElementsInUse {
  TwoLineElements elements;
  Sgp4 propagator;
};

// The set of norad among entries (as ChooseElements chooses it) with its propagator, or why none
// can be used: none fits, or the one that fits gives no positions (a deep-space orbit).
std::variant<ElementsInUse, std::string> UsableElements(const std::vector<TwoLineElements>& entries,
                                                        std::optional<std::int64_t> norad);

class SatelliteElements {
 public:
  // Keeps the sets of a file and uses the set of norad among them, or none.
  void Keep(std::vector<TwoLineElements> entries, std::optional<std::int64_t> norad);
  // The satellite's NORAD number was set anew: the set to use is chosen again.
  void Choose(std::optional<std::int64_t> norad);

  bool AnyKept() const { return !entries_.empty(); }
  // The set in use; none without sets, or when none of them fits.
  const ElementsInUse* InUse() const { return inUse_ ? &*inUse_ : nullptr; }
  // Why no set is used although sets are kept; empty otherwise.
  const std::string& NotUsed() const { return notUsed_; }

 private:
  std::vector<TwoLineElements> entries_;
  std::optional<ElementsInUse> inUse_;
  std::string notUsed_;
};

}  // namespace morvik
