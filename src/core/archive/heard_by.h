// Who heard a frame, for the record view: "heard by 3: DL1ABC, OK2XYZ +0.8 s, SatNOGS +1 s".
// Each station once, at its earliest reception, the earliest first; every station after the
// first with how much later it heard the frame.
#pragma once

#include <span>
#include <string>

#include "archive/reception.h"
#include "text/number_format.h"

namespace morvik {

// receptions: as Archive::ReceptionsOf gives them, the earliest first. Empty for none.
std::string HeardByText(std::span<const StoredReception> receptions, const NumberFormat& format);

}  // namespace morvik
