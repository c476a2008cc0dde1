// The picture for a report on the page: its texts drawn by the browser's text engine, as the
// page draws its labels, and the page for the printer, made for the program's print command and
// for the browser's own Print (PageReport.js).

#include "platform/controls/web/Native.h"

#include <emscripten.h>

#include <array>
#include <string>
#include <vector>

using namespace WebBackend;

namespace {

// The texts as they cross to the page: four ints a text, and their UTF-8 one after the other.
struct Texts {
    std::vector<int> places;
    std::string utf8;
};

Texts Crossing(const std::vector<TReportText>& texts)
{
    Texts crossing;
    for (const TReportText& text : texts) {
        crossing.places.insert(crossing.places.end(), {text.left, text.top, text.bold ? 1 : 0, static_cast<int>(text.text.size())});
        crossing.utf8 += text.text;
    }
    return crossing;
}

Element FormElement(const TForm* form) { return form != nullptr ? form->GetNative().element : 0; }

// The page for the printer in the form's element, from the picture; it stays there, shown only
// to a printer, until the print is over.
void Prepare(const TForm* form, const TReportPicture& picture)
{
    const Texts texts = Crossing(picture.texts);
    std::vector<int> bars;
    for (const TReportBar& bar : picture.bars)
        bars.insert(bars.end(), {bar.left, bar.top, bar.width, bar.height, static_cast<int>(bar.colour & 0xFFFFFF)});
    const std::array<int, 5> geometry{picture.width, picture.height, picture.rasterLeft, picture.rasterTop, picture.fontPixelSize};
    const std::string font = FontStack(picture.fontFamily);
    const TRaster* raster = picture.raster;
    page_print_prepare(FormElement(form), raster != nullptr ? raster->Words() : nullptr, raster != nullptr ? raster->Width() : 0,
                       raster != nullptr ? raster->Height() : 0, geometry.data(), bars.data(), static_cast<int>(picture.bars.size()),
                       texts.places.data(), static_cast<int>(picture.texts.size()), texts.utf8.data(), font.data(), font.size());
}

} // namespace

void DrawReportTexts(TRaster& raster, const TReportPicture& picture, int scale)
{
    const Texts texts = Crossing(picture.texts);
    const std::string font = FontStack(picture.fontFamily);
    page_report_draw_texts(raster.Words(), raster.Width(), raster.Height(), font.data(), font.size(), picture.fontPixelSize, scale,
                           texts.places.data(), static_cast<int>(picture.texts.size()), texts.utf8.data());
}

// The browser's print dialog, for the page made from the picture. Its dialog says where there is
// no printer (and always offers a PDF file), and the page learns nothing of a cancel.
bool PrintReportPicture(const TReportPicture& picture)
{
    Prepare(::Application != nullptr ? ::Application->MainForm() : nullptr, picture);
    return page_print() != 0;
}

// The browser's own Print, from its menu: the form's picture for a report on the page, as the
// program's print command prints it; 0 where the form has none.
extern "C" EMSCRIPTEN_KEEPALIVE int PagePrintRequested(TForm* form) noexcept
{
    bool prepared = false;
    CallHandler([form, &prepared] {
        if (const auto& source = form->PrintSource()) {
            Prepare(form, source());
            prepared = true;
        }
    });
    return prepared ? 1 : 0;
}
