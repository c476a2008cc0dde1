#pragma once

// A picture the program composes for a report, rather than a screenshot of its window: a white
// page, a raster placed on it, filled bars, and texts in the form's font at positions of their
// own, all in layout pixels. Every backend shows it the same way but for the texts, which each
// draws with its toolkit's text drawing, as its windows draw text. Only the program's own
// drawing and text take part: no control is painted.

#include "platform/canvas/Canvas.h"

#include <string>
#include <string_view>
#include <vector>

// A line of text whose top-left stands at (left, top), black.
struct TReportText {
    int left;
    int top;
    std::string text;
    bool bold = false;
};

struct TReportBar {
    int left;
    int top;
    int width;
    int height;
    TColor colour;
};

struct TReportPicture {
    int width = 0;
    int height = 0;
    // Shown one to one in layout pixels, its top-left at (rasterLeft, rasterTop); it must stay
    // as it is while the picture is used.
    const TRaster* raster = nullptr;
    int rasterLeft = 0;
    int rasterTop = 0;
    std::vector<TReportBar> bars;
    std::vector<TReportText> texts;
    std::string_view fontFamily;
    int fontPixelSize = 0;
};

// The picture's pixels at `scale` device pixels a layout pixel, a whole number from 1: the page,
// the raster enlarged by whole pixels and never smoothed, the bars, then the texts
// (DrawReportTexts).
TRaster RenderReportPicture(const TReportPicture& picture, int scale);

// Of the backend: the picture's texts drawn onto `raster` at `scale`, each in the picture's font
// at `fontPixelSize * scale` pixels, bold where it says, black, its top-left at (left, top) *
// scale, laid out as the toolkit lays out a label's caption.
void DrawReportTexts(TRaster& raster, const TReportPicture& picture, int scale);
