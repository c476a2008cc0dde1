/*
 * Paints a report picture into a new raster in layers, so that bars cover the placed raster and
 * texts are drawn last, over both.
 */
#include "platform/controls/Report.h"

#include <algorithm>
#include <cassert>

TRaster RenderReportPicture(const TReportPicture& picture, int scale)
{
    assert(scale >= 1 && picture.width > 0 && picture.height > 0);
    TRaster page(picture.width * scale, picture.height * scale);
    if (picture.raster != nullptr) {
        const TRaster& raster = *picture.raster;
        for (int y = 0; y < raster.Height(); ++y) {
            for (int x = 0; x < raster.Width(); ++x) {
                // With rasterLeft 10 and scale 3, x = 2 fills from 36 to 39, where x = 3 starts,
                // so neighbours leave no gap.
                const int left = (picture.rasterLeft + x) * scale;
                const int top = (picture.rasterTop + y) * scale;
                page.Fill(left, top, left + scale, top + scale, raster.Pixel(x, y));
            }
        }
    }
    for (const TReportBar& bar : picture.bars)
        page.Fill(bar.left * scale, bar.top * scale, (bar.left + bar.width) * scale, (bar.top + bar.height) * scale, bar.colour);
    DrawReportTexts(page, picture, scale);
    return page;
}
