/*
 * Writes a raster as a binary PPM: a short text header, then three bytes a pixel, row by row.
 */
#include "tools/driver/Ppm.h"

#include "tools/driver/Protocol.h"

#include <fstream>
#include <vector>

namespace Driver {

void WritePpm(const TRaster& raster, const std::string& path)
{
    std::vector<char> rows;
    rows.reserve(static_cast<std::size_t>(raster.Width()) * static_cast<std::size_t>(raster.Height()) * 3);
    for (int y = 0; y < raster.Height(); ++y) {
        for (int x = 0; x < raster.Width(); ++x) {
            const TColor colour = raster.Pixel(x, y);
            // The cast keeps the low eight bits: 0x12AB34 gives 0x12, 0xAB, 0x34.
            rows.push_back(static_cast<char>(colour >> 16));
            rows.push_back(static_cast<char>(colour >> 8));
            rows.push_back(static_cast<char>(colour));
        }
    }
    std::ofstream file(path, std::ios::binary);
    file << "P6\n" << raster.Width() << ' ' << raster.Height() << "\n255\n";
    file.write(rows.data(), static_cast<std::streamsize>(rows.size()));
    file.close();
    // Checked after close, since buffered bytes may fail only then; a failed open shows here too.
    if (!file)
        throw UsageError("cannot write " + Escape(path));
}

} // namespace Driver
