// The clipboard: text, with Windows' line ends, and the picture as a bitmap.

#include "platform/controls/win32/Native.h"
#include "platform/controls/win32/Text.h"

#include "platform/controls/Conventions.h"

#include <algorithm>
#include <cstdint>

namespace {

HWND MainWindow()
{
    return Application != nullptr && Application->MainForm() != nullptr ? Application->MainForm()->GetNative().window : nullptr;
}

// Gives `memory` to the clipboard as its only content, in `format`; the clipboard owns it from
// then on, or it is freed here where the clipboard would not take it.
void HandToClipboard(HWND owner, UINT format, HGLOBAL memory)
{
    if (!OpenClipboard(owner)) {
        GlobalFree(memory);
        return;
    }
    EmptyClipboard();
    if (SetClipboardData(format, memory) == nullptr)
        GlobalFree(memory);
    CloseClipboard();
}

} // namespace

void SetClipboardText(std::string_view text)
{
    // Lines end in "\r\n" on the Windows clipboard, as every program there reads and writes them.
    const std::wstring wide = ToWide(WithLineEnds(text, "\r\n"));
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (wide.size() + 1) * sizeof(wchar_t));
    if (memory == nullptr)
        return;
    auto* units = static_cast<wchar_t*>(GlobalLock(memory));
    std::copy(wide.begin(), wide.end(), units);
    units[wide.size()] = L'\0';
    GlobalUnlock(memory);
    // The clipboard takes data only from a window that opened it.
    HandToClipboard(MainWindow(), CF_UNICODETEXT, memory);
}

void SetClipboardPicture(const TRaster& picture) { Win32Backend::HandPictureToClipboard(MainWindow(), picture); }

namespace Win32Backend {

void HandPictureToClipboard(HWND owner, const TRaster& raster)
{
    // A copy of the picture for other programs, in the bitmap format every one of them reads:
    // the header, then the rows from the bottom, as a positive height says. The system offers
    // it as a bitmap and a version 5 DIB as well.
    BITMAPINFOHEADER header = DibInfo(raster).bmiHeader;
    header.biHeight = raster.Height();
    const auto rowBytes = static_cast<std::size_t>(raster.BytesPerLine());
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, sizeof header + rowBytes * static_cast<std::size_t>(raster.Height()));
    if (memory == nullptr)
        return;
    auto* bytes = static_cast<std::uint8_t*>(GlobalLock(memory));
    std::copy_n(reinterpret_cast<const std::uint8_t*>(&header), sizeof header, bytes);
    for (int y = 0; y < raster.Height(); ++y)
        std::copy_n(raster.Bits() + static_cast<std::size_t>(y) * rowBytes, rowBytes,
                    bytes + sizeof header + static_cast<std::size_t>(raster.Height() - 1 - y) * rowBytes);
    GlobalUnlock(memory);
    HandToClipboard(owner, CF_DIB, memory);
}

// The program's own picture where it has one (the chart for a report), the bare raster otherwise.
void CopyPictureToClipboard(const TImage& image)
{
    if (image.OnCopy)
        CallHandler(image.OnCopy);
    else
        HandPictureToClipboard(image.GetNative().owner.GetNative().window, image.Raster());
}

} // namespace Win32Backend
