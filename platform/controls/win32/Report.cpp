// The picture for a report on Win32: its texts drawn with GDI in the form's font, as the labels
// draw theirs, and its page, drawn by one function onto the printer's device context and into
// the enhanced metafile a tool prints to.

#include "platform/controls/win32/Native.h"
#include "platform/controls/win32/Text.h"

#include "platform/controls/Conventions.h"

#include <commdlg.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace Win32Backend {

namespace {

// The form's font request where the picture's font is the main form's, so that the picture's
// texts are in the face the window's labels show; the picture's family and size otherwise. The
// picture's own texts are asked to be shown too (the legend's words are not all the form's),
// though no row of them is measured against a place.
FontRequest ReportFontRequest(const TReportPicture& picture)
{
    FontRequest request;
    const std::wstring family = ToWide(picture.fontFamily);
    if (Application != nullptr && Application->MainForm() != nullptr) {
        const FontRequest& form = Application->MainForm()->GetNative().fontRequest;
        if (CompareStringOrdinal(form.family.c_str(), -1, family.c_str(), -1, TRUE) == CSTR_EQUAL
            && form.pixelSize == picture.fontPixelSize)
            request = form;
    }
    if (request.family.empty()) {
        request.family = family;
        request.pixelSize = picture.fontPixelSize;
    }
    for (const TReportText& text : picture.texts)
        request.texts.push_back({ToWide(text.text), TControlKind::Edit, {}, text.bold, false});
    return request;
}

COLORREF Colour(TColor colour) { return RGB((colour >> 16) & 0xFFu, (colour >> 8) & 0xFFu, colour & 0xFFu); }

// The advance of each UTF-16 unit of `text` in the font selected into `measure`, whose pixels
// are the page's: a metafile lays its texts out with them rather than with the reference
// screen's far coarser ones.
std::vector<int> Advances(HDC measure, const std::wstring& text)
{
    std::vector<int> extents(text.size());
    SIZE whole{};
    if (text.empty()
        || !GetTextExtentExPointW(measure, text.c_str(), static_cast<int>(text.size()), 0, nullptr, extents.data(), &whole))
        return {};
    std::vector<int> advances(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
        advances[i] = extents[i] - (i > 0 ? extents[i - 1] : 0);
    return advances;
}

// A sheet of paper as a device of `dpi` pixels an inch sees it: its whole size, and where the
// part the device prints on stands in it, whose corner is the device's origin.
struct Sheet {
    int dpi;
    SIZE size;
    POINT printableOffset;
    SIZE printable;
};

// Every sheet keeps this margin at least, in millimetres, where the device prints nearer the edge.
constexpr int MarginMillimetres = 10;

// Where the picture may go on the sheet, in the device's pixels from its origin.
RECT PageArea(const Sheet& sheet)
{
    const int margin = MulDiv(MarginMillimetres * 10, sheet.dpi, 254);
    RECT area{std::max(0L, static_cast<LONG>(margin - sheet.printableOffset.x)),
              std::max(0L, static_cast<LONG>(margin - sheet.printableOffset.y)),
              std::min(sheet.printable.cx, sheet.size.cx - margin - sheet.printableOffset.x),
              std::min(sheet.printable.cy, sheet.size.cy - margin - sheet.printableOffset.y)};
    if (area.right <= area.left || area.bottom <= area.top)
        area = {0, 0, sheet.printable.cx, sheet.printable.cy};
    return area;
}

// The page: the picture at the most whole device pixels a layout pixel that the area holds
// across and down, its top at the area's top, centred across it; the raster enlarged by whole
// pixels, never smoothed; the bars; the texts in the form's font at that scale. `dc`'s logical
// units are the page's device pixels; `measure` is a device context in its own pixels at the
// same resolution, where the texts are laid out.
void PaintPage(HDC dc, HDC measure, const TReportPicture& picture, RECT area)
{
    if (picture.width <= 0 || picture.height <= 0)
        return;
    const int across = std::max(1, static_cast<int>((area.right - area.left) / picture.width));
    const int down = std::max(1, static_cast<int>((area.bottom - area.top) / picture.height));
    const int scale = std::min(across, down);
    const POINT origin{area.left + (area.right - area.left - picture.width * scale) / 2, area.top};
    const auto at = [&](int left, int top) { return POINT{origin.x + left * scale, origin.y + top * scale}; };

    if (picture.raster != nullptr) {
        const TRaster& raster = *picture.raster;
        const BITMAPINFO info = DibInfo(raster);
        const POINT corner = at(picture.rasterLeft, picture.rasterTop);
        SetStretchBltMode(dc, COLORONCOLOR);
        StretchDIBits(dc, corner.x, corner.y, raster.Width() * scale, raster.Height() * scale, 0, 0, raster.Width(),
                      raster.Height(), raster.Words(), &info, DIB_RGB_COLORS, SRCCOPY);
    }
    for (const TReportBar& bar : picture.bars) {
        const POINT corner = at(bar.left, bar.top);
        const RECT filled{corner.x, corner.y, corner.x + bar.width * scale, corner.y + bar.height * scale};
        HBRUSH brush = CreateSolidBrush(Colour(bar.colour));
        FillRect(dc, &filled, brush);
        DeleteObject(brush);
    }

    Fonts fonts = ChooseFonts(ReportFontRequest(picture), LayoutDpi * scale);
    const HGDIOBJ previous = SelectObject(dc, fonts.regular);
    const HGDIOBJ measured = SelectObject(measure, fonts.regular);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    for (const TReportText& text : picture.texts) {
        HFONT font = text.bold ? fonts.bold : fonts.regular;
        SelectObject(dc, font);
        SelectObject(measure, font);
        const std::wstring wide = ToWide(text.text);
        std::vector<int> advances = Advances(measure, wide);
        const POINT corner = at(text.left, text.top);
        ExtTextOutW(dc, corner.x, corner.y, 0, nullptr, wide.c_str(), static_cast<UINT>(wide.size()),
                    advances.empty() ? nullptr : advances.data());
    }
    SelectObject(measure, measured);
    SelectObject(dc, previous);
    DeleteFonts(fonts);
}

// A sheet of A4 at 600 pixels an inch, printed on edge to edge, for the metafile a tool prints
// to.
constexpr int MetafileDpi = 600;
constexpr SIZE A4Hundredths{21000, 29700};  // of a millimetre

Sheet MetafileSheet()
{
    const SIZE size{MulDiv(A4Hundredths.cx, MetafileDpi, 2540), MulDiv(A4Hundredths.cy, MetafileDpi, 2540)};
    return {MetafileDpi, size, {0, 0}, size};
}

// The page as an enhanced metafile of an A4 sheet whose logical units are 600ths of an inch. A
// metafile's device is its reference (the screen); the mapping makes a logical unit a 600th of
// an inch by the reference's own measure of itself, with whole numbers, so that nothing drifts
// across the page.
std::vector<std::uint8_t> PageMetafile(const TReportPicture& picture)
{
    const RECT frame{0, 0, A4Hundredths.cx, A4Hundredths.cy};
    HDC emf = CreateEnhMetaFileW(nullptr, nullptr, &frame, L"Рассчет операционной способности системы\0График\0");
    if (emf == nullptr)
        throw EPrintError(PrintFailedMessage(SystemMessage(GetLastError())));
    SetMapMode(emf, MM_ANISOTROPIC);
    SetWindowExtEx(emf, GetDeviceCaps(emf, HORZSIZE) * MetafileDpi * 10, GetDeviceCaps(emf, VERTSIZE) * MetafileDpi * 10, nullptr);
    SetViewportExtEx(emf, GetDeviceCaps(emf, HORZRES) * 254, GetDeviceCaps(emf, VERTRES) * 254, nullptr);
    HDC measure = CreateCompatibleDC(nullptr);
    if (measure != nullptr) {
        PaintPage(emf, measure, picture, PageArea(MetafileSheet()));
        DeleteDC(measure);
    }
    HENHMETAFILE metafile = CloseEnhMetaFile(emf);
    if (metafile == nullptr || measure == nullptr) {
        if (metafile != nullptr)
            DeleteEnhMetaFile(metafile);
        throw EPrintError(PrintFailedMessage(SystemMessage(GetLastError())));
    }
    std::vector<std::uint8_t> bytes(GetEnhMetaFileBits(metafile, 0, nullptr));
    GetEnhMetaFileBits(metafile, static_cast<UINT>(bytes.size()), bytes.data());
    DeleteEnhMetaFile(metafile);
    return bytes;
}

// What the system's print spooler says of its printers: whether it has any at all.
bool AnyPrinter()
{
    using EnumPrinters = BOOL(WINAPI*)(DWORD, LPWSTR, DWORD, LPBYTE, DWORD, LPDWORD, LPDWORD);
    static HMODULE spooler = LoadLibraryW(L"winspool.drv");
    const auto enumPrinters =
        spooler != nullptr ? reinterpret_cast<EnumPrinters>(reinterpret_cast<void*>(GetProcAddress(spooler, "EnumPrintersW")))
                           : nullptr;
    if (enumPrinters == nullptr)
        return false;
    DWORD needed = 0;
    DWORD count = 0;
    enumPrinters(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 4, nullptr, 0, &needed, &count);
    if (needed == 0)
        return false;
    std::vector<BYTE> buffer(needed);
    return enumPrinters(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 4, buffer.data(), needed, &needed, &count) != FALSE
           && count > 0;
}

// The printer's DC the person chose in the system's print dialog; null where they cancelled.
HDC ChoosePrinter()
{
    if (!AnyPrinter())
        throw EPrintError(std::string(PrintUnavailableMessage));
    using PrintDialog = HRESULT(WINAPI*)(PRINTDLGEXW*);
    static HMODULE dialogs = LoadLibraryW(L"comdlg32.dll");
    const auto printDialog =
        dialogs != nullptr ? reinterpret_cast<PrintDialog>(reinterpret_cast<void*>(GetProcAddress(dialogs, "PrintDlgExW"))) : nullptr;
    if (printDialog == nullptr)
        throw EPrintError(PrintFailedMessage(SystemMessage(GetLastError())));
    PRINTDLGEXW dialog{};
    dialog.lStructSize = sizeof dialog;
    // The dialog needs an owner: the main form's window, shown or not.
    dialog.hwndOwner = Application != nullptr && Application->MainForm() != nullptr ? Application->MainForm()->GetNative().window
                                                                                     : GetDesktopWindow();
    dialog.Flags = PD_RETURNDC | PD_NOPAGENUMS | PD_NOSELECTION | PD_NOCURRENTPAGE | PD_USEDEVMODECOPIESANDCOLLATE;
    dialog.nCopies = 1;
    dialog.nStartPage = START_PAGE_GENERAL;
    const HRESULT shown = printDialog(&dialog);
    if (dialog.hDevMode != nullptr)
        GlobalFree(dialog.hDevMode);
    if (dialog.hDevNames != nullptr)
        GlobalFree(dialog.hDevNames);
    if (FAILED(shown)) {
        if (dialog.hDC != nullptr)
            DeleteDC(dialog.hDC);
        if (!AnyPrinter())
            throw EPrintError(std::string(PrintUnavailableMessage));
        throw EPrintError(PrintFailedMessage(SystemMessage(static_cast<DWORD>(shown))));
    }
    if (dialog.dwResultAction != PD_RESULT_PRINT) {
        if (dialog.hDC != nullptr)
            DeleteDC(dialog.hDC);
        return nullptr;
    }
    if (dialog.hDC == nullptr)
        throw EPrintError(std::string(PrintUnavailableMessage));
    return dialog.hDC;
}

// The page printed on the printer of `dc`; false where the person cancelled at the spooler (a
// printer that prints to a file asks for its name).
bool PrintPage(HDC dc, const TReportPicture& picture)
{
    const Sheet sheet{GetDeviceCaps(dc, LOGPIXELSX),
                      {GetDeviceCaps(dc, PHYSICALWIDTH), GetDeviceCaps(dc, PHYSICALHEIGHT)},
                      {GetDeviceCaps(dc, PHYSICALOFFSETX), GetDeviceCaps(dc, PHYSICALOFFSETY)},
                      {GetDeviceCaps(dc, HORZRES), GetDeviceCaps(dc, VERTRES)}};
    const std::wstring name = L"График";
    DOCINFOW document{};
    document.cbSize = sizeof document;
    document.lpszDocName = name.c_str();
    if (StartDocW(dc, &document) <= 0) {
        const DWORD error = GetLastError();
        if (error == ERROR_CANCELLED)
            return false;
        throw EPrintError(PrintFailedMessage(SystemMessage(error)));
    }
    if (StartPage(dc) <= 0) {
        const DWORD error = GetLastError();
        AbortDoc(dc);
        throw EPrintError(PrintFailedMessage(SystemMessage(error)));
    }
    PaintPage(dc, dc, picture, PageArea(sheet));
    if (EndPage(dc) <= 0 || EndDoc(dc) <= 0) {
        const DWORD error = GetLastError();
        AbortDoc(dc);
        throw EPrintError(PrintFailedMessage(SystemMessage(error)));
    }
    return true;
}

} // namespace

std::optional<std::string>& PrintAnswer()
{
    static std::optional<std::string> answer;
    return answer;
}

} // namespace Win32Backend

using namespace Win32Backend;

// Into a DIB section holding the picture's pixels, with DrawText, as a label draws its caption:
// one line from its top-left, no prefix characters.
void DrawReportTexts(TRaster& raster, const TReportPicture& picture, int scale)
{
    const BITMAPINFO info = DibInfo(raster);
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = dc != nullptr ? CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
    if (bitmap == nullptr || bits == nullptr) {
        if (bitmap != nullptr)
            DeleteObject(bitmap);
        if (dc != nullptr)
            DeleteDC(dc);
        throw Exception("Out of system resources");
    }
    const std::size_t bytes = static_cast<std::size_t>(raster.BytesPerLine()) * static_cast<std::size_t>(raster.Height());
    std::memcpy(bits, raster.Words(), bytes);
    const HGDIOBJ previousBitmap = SelectObject(dc, bitmap);
    Fonts fonts = ChooseFonts(ReportFontRequest(picture), LayoutDpi * scale);
    const HGDIOBJ previousFont = SelectObject(dc, fonts.regular);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    for (const TReportText& text : picture.texts) {
        SelectObject(dc, text.bold ? fonts.bold : fonts.regular);
        const std::wstring wide = ToWide(text.text);
        RECT room{text.left * scale, text.top * scale, raster.Width(), raster.Height()};
        DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &room, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    }
    GdiFlush();
    // GDI leaves the byte above red as it likes; the raster's is always 0xFF.
    const auto* drawn = static_cast<const std::uint32_t*>(bits);
    std::uint32_t* words = raster.Words();
    for (std::size_t i = 0; i < bytes / sizeof(std::uint32_t); ++i)
        words[i] = drawn[i] | 0xFF000000u;
    SelectObject(dc, previousFont);
    SelectObject(dc, previousBitmap);
    DeleteFonts(fonts);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

bool PrintReportPicture(const TReportPicture& picture)
{
    if (const std::optional<std::string>& answer = PrintAnswer()) {
        // A tool's answer, in a person's place: the page as a metafile written to the file.
        if (answer->empty())
            return false;
        WriteFileWhole(ToWide(*answer), PageMetafile(picture));
        return true;
    }
    HDC printer = ChoosePrinter();
    if (printer == nullptr)
        return false;
    try {
        const bool printed = PrintPage(printer, picture);
        DeleteDC(printer);
        return printed;
    } catch (...) {
        DeleteDC(printer);
        throw;
    }
}
