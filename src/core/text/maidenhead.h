// Maidenhead locators (the IARU's grid of fields, squares and subsquares: "JN49ar"), as radio
// amateurs give the position of a station.
#pragma once

#include <string>
#include <string_view>
#include <variant>

namespace morvik {

struct GridPosition {
  double latitude = 0;   // degrees, north positive
  double longitude = 0;  // degrees, east positive
};

// The centre of a locator of 4, 6 or 8 characters (field, square, subsquare, extended square:
// "JN49", "JN49ar", "JN49ar37"), letters in any case; or why it is not one.
std::variant<GridPosition, std::string> LocatorCentre(std::string_view locator);

// The 6-character locator of a position ("JN49ar"): field and square letters in upper case, the
// subsquare in lower case, as it is written. The poles and the antimeridian belong to the last
// field. Empty for a position that is not a number.
std::string LocatorOf(double latitude, double longitude);

}  // namespace morvik
