// The chart for a report printed, in the running program under Wine, which has no printer: the
// command says so and changes nothing; and the page a tool prints to a file instead, an enhanced
// metafile of an A4 sheet at 600 pixels an inch, played back into a bitmap as a viewer or a
// printer's driver plays it.

#include "tests/win32/ReportTest.h"

#include "platform/canvas/Png.h"
#include "platform/controls/Conventions.h"

#include <winspool.h>

#include <cstdlib>

namespace {

using namespace WineReport;

// Whether the system's spooler lists a printer.
bool AnyPrinter()
{
    DWORD needed = 0;
    DWORD count = 0;
    EnumPrintersW(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 4, nullptr, 0, &needed, &count);
    if (needed == 0)
        return false;
    std::vector<BYTE> buffer(needed);
    return EnumPrintersW(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 4, buffer.data(), needed, &needed, &count) != FALSE
           && count > 0;
}

std::wstring TemporaryPath(const wchar_t* name)
{
    std::array<wchar_t, MAX_PATH> folder{};
    GetTempPathW(static_cast<DWORD>(folder.size()), folder.data());
    return std::wstring(folder.data()) + name + std::to_wstring(GetCurrentProcessId()) + L".emf";
}

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

class PrintTest : public ReportTest {
protected:
    void TearDown() override
    {
        DeleteFileW(m_path.c_str());
        ReportTest::TearDown();
    }

    Recorded m_recorded;
    const std::wstring m_path = TemporaryPath(L"print-test-");
};

// Ctrl+P and «Печать…» of the chart's menu, with no printer installed: the error box says there
// is none, and the chart, the boxes and the clipboard stay as they were.
TEST_F(PrintTest, WithoutAPrinterTheCommandSaysSoAndChangesNothing)
{
    if (AnyPrinter())
        GTEST_SKIP() << "this system has a printer";
    m_recorded.Calculate("2", "1", "2");
    m_recorded.Calculate("0,5");
    const struct {
        const char* how;
        std::function<void()> print;
    } ways[] = {
        {"Ctrl+P", [] { Press('P', false, true); }},
        {"the chart's menu", [] {
             const MenuChooser chooser(3);
             OpenChartsMenu();
             EXPECT_EQ(chooser.Items(), ChartsMenu);
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        SetClipboard(L"what the clipboard held");
        const std::vector<std::uint8_t> chart = EncodePng(Form1->Image1->Raster());
        const std::string k = Form1->Edit1->Text();
        const Automation::BoxCatcher catcher;
        way.print();
        ASSERT_TRUE(Within(5000, [&] { return !catcher.Boxes().empty(); })) << "no box";
        ASSERT_EQ(catcher.Boxes().size(), 1u);
        EXPECT_EQ(catcher.Boxes().front().caption, TestTitle);
        EXPECT_EQ(catcher.Boxes().front().text, std::string(PrintUnavailableMessage) + ".");
        EXPECT_TRUE(Win32Boxes(catcher).front().stopIcon);
        EXPECT_EQ(EncodePng(Form1->Image1->Raster()), chart);
        EXPECT_EQ(Form1->Edit1->Text(), k);
        EXPECT_FALSE(Form1->Edit2->Enabled()) << "t1 is still locked";
        EXPECT_EQ(ClipboardText(), L"what the clipboard held");
    }
}

// Where a tool answers the dialog, the page is written as an enhanced metafile of an A4 sheet,
// 600 pixels an inch: the picture within margins of 10 mm, as wide as whole pixels of the page a
// layout pixel let it be, centred; played back, each raster pixel is a block of the page's
// pixels in its colour, the legend's samples are in the curves' colours, and the texts are there,
// drawn at the page's resolution rather than enlarged.
TEST_F(PrintTest, AnsweredTheDialogPrintsThePageAsAMetafileAt600Dpi)
{
    m_recorded.Calculate("2", "1", "2");
    m_recorded.Calculate("0,5");
    {
        const Automation::PrintDialogAnswer answer(FromWide(m_path));
        const Automation::BoxCatcher catcher;
        Press('P', false, true);
        EXPECT_TRUE(catcher.Boxes().empty()) << catcher.Boxes().front().text;
    }
    ASSERT_TRUE(Exists(m_path));
    std::unique_ptr<std::remove_pointer_t<HENHMETAFILE>, decltype(&DeleteEnhMetaFile)> metafile(GetEnhMetaFileW(m_path.c_str()),
                                                                                               &DeleteEnhMetaFile);
    ASSERT_NE(metafile.get(), nullptr) << "not an enhanced metafile";
    ENHMETAHEADER header{};
    ASSERT_GT(GetEnhMetaFileHeader(metafile.get(), sizeof header, &header), 0u);
    // The frame is the sheet's, in hundredths of a millimetre.
    EXPECT_EQ(header.rclFrame.left, 0);
    EXPECT_EQ(header.rclFrame.top, 0);
    EXPECT_NEAR(header.rclFrame.right, 21000, 2);
    EXPECT_NEAR(header.rclFrame.bottom, 29700, 2);

    // The sheet at 600 pixels an inch, and the part of it the picture takes.
    constexpr int Width = 4961;  // 210 mm
    constexpr int Height = 7016; // 297 mm
    constexpr int Margin = 236;  // 10 mm
    const TReportPicture report = m_recorded.Picture();
    const int scale = (Width - 2 * Margin) / report.width;
    ASSERT_GE(scale, 8);
    const int left = Margin + (Width - 2 * Margin - report.width * scale) / 2;
    const int top = Margin;

    // Played back onto a white sheet: the picture's part of it.
    const int shownHeight = top + report.height * scale + Margin;
    BITMAPINFO info{};
    info.bmiHeader = {sizeof info.bmiHeader, Width, -shownHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(bitmap, nullptr);
    const HGDIOBJ previous = SelectObject(dc, bitmap);
    const RECT sheet{0, 0, Width, Height};
    FillRect(dc, &sheet, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    EXPECT_TRUE(PlayEnhMetaFile(dc, metafile.get(), &sheet));
    GdiFlush();
    TRaster page(Width, shownHeight);
    std::copy_n(static_cast<const std::uint32_t*>(bits), static_cast<std::size_t>(Width) * static_cast<std::size_t>(shownHeight), page.Words());
    for (int i = 0; i < Width * shownHeight; ++i)
        page.Words()[i] |= 0xFF000000u;
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
    // To look at the page: PRINT_TEST_PAGE names the PNG to write it to.
    if (const char* shown = std::getenv("PRINT_TEST_PAGE"); shown != nullptr && *shown != '\0') {
        std::ofstream file(shown, std::ios::binary);
        const std::vector<std::uint8_t> png = EncodePng(page);
        file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }

    // The middle of the page's block that shows the picture's pixel (x, y).
    const auto middle = [&](int x, int y) { return POINT{left + x * scale + scale / 2, top + y * scale + scale / 2}; };
    const TRaster& chart = Form1->Image1->Raster();
    for (int y = 0; y < chart.Height(); ++y) {
        for (int x = 0; x < chart.Width(); ++x) {
            const POINT at = middle(report.rasterLeft + x, report.rasterTop + y);
            ASSERT_EQ(page.Pixel(at.x, at.y), chart.Pixel(x, y)) << "the chart's pixel " << x << ", " << y;
        }
    }
    ASSERT_EQ(report.bars.size(), 2u);
    for (const TReportBar& bar : report.bars) {
        const POINT at = middle(bar.left + bar.width / 2, bar.top);
        EXPECT_EQ(page.Pixel(at.x, at.y), bar.colour);
    }
    // Nothing outside the picture's part of the page.
    EXPECT_EQ(DarkPixels(page, {0, 0, left, shownHeight}, 1), 0);
    EXPECT_EQ(DarkPixels(page, {left + report.width * scale, 0, Width, shownHeight}, 1), 0);
    // Each text inked where it stands, and drawn at the page's resolution, not enlarged by
    // pixels: an enlarged text's ink would fill whole blocks of the scale's pixels.
    bool finerThanBlocks = false;
    for (const TReportText& text : report.texts) {
        SCOPED_TRACE(text.text);
        const RECT line{left + text.left * scale, top + text.top * scale, left + (text.left + 40) * scale,
                        top + (text.top + 13) * scale};
        EXPECT_GT(DarkPixels(page, line, 1), 20 * scale);
        for (int y = line.top; y + scale <= line.bottom; y += scale)
            for (int x = line.left; x + scale <= line.right; x += scale)
                for (int i = 0; i < scale * scale && !finerThanBlocks; ++i)
                    finerThanBlocks = page.Pixel(x + i % scale, y + i / scale) != page.Pixel(x, y);
    }
    EXPECT_TRUE(finerThanBlocks) << "the texts are the screen's, enlarged";
}

// An empty answer is a cancel: nothing is printed, nothing is said.
TEST_F(PrintTest, AnEmptyAnswerCancelsAndPrintsNothing)
{
    m_recorded.Calculate("2");
    const Automation::PrintDialogAnswer answer("");
    const Automation::BoxCatcher catcher;
    Press('P', false, true);
    EXPECT_TRUE(catcher.Boxes().empty()) << catcher.Boxes().front().text;
}

} // namespace
