#include "tools/driver/Ppm.h"

#include "tools/driver/Protocol.h"

#include <fstream>

namespace Driver {

void WritePpm(const TRaster& raster, const std::string& path)
{
    std::ofstream file(path, std::ios::binary);
    file << "P6\n" << raster.Width() << ' ' << raster.Height() << "\n255\n";
    file.write(reinterpret_cast<const char*>(raster.Bits()),
               static_cast<std::streamsize>(raster.BytesPerLine()) * raster.Height());
    file.close();
    if (!file)
        throw UsageError("cannot write " + Escape(path));
}

} // namespace Driver
