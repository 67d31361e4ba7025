// Uncompressed BMP files of 1, 4 or 8 bits a pixel, written without a toolkit, so that tests,
// benchmarks and the fuzz seeds state a picture by its pixels' palette numbers.
#pragma once

#include <cstdint>
#include <functional>

#include "support/frame_builder.h"

namespace morvik::testing {

// A bottom-up BMP with a palette of 2^bits colours, none of them grey; pixel (x, y) takes
// palette entry index(x, y) (its low bits).
Bytes IndexedBmp(int width, int height, int bits, const std::function<int(int x, int y)>& index);

}  // namespace morvik::testing
