#pragma once

#include "platform/canvas/Canvas.h"

#include <string>

namespace Driver {

// Binary PPM (P6): the header, then the rows from the top, red, green and blue bytes a pixel.
// A file that cannot be written is a UsageError.
void WritePpm(const TRaster& raster, const std::string& path);

} // namespace Driver
