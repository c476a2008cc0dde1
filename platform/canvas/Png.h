#pragma once

// A raster as a PNG file's bytes: 8-bit RGB, not interlaced, compressed with our own small
// deflate (fixed codes, matches found through a hash of three bytes), each row filtered the way
// that leaves it the smallest sum of differences. No library, so that every build writes the
// same bytes for the same raster.

#include "platform/canvas/Canvas.h"

#include <cstdint>
#include <vector>

std::vector<std::uint8_t> EncodePng(const TRaster& raster);
