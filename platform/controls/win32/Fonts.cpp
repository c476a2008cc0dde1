// The form's font: the layout's own where the system has it and it keeps the layout, a stand-in
// that shows every text and keeps the layout otherwise, a face that scales at any resolution but
// the layout's.

#include "platform/controls/win32/Native.h"
#include "platform/controls/win32/Text.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace Win32Backend {

namespace {

// The system's dialog font, where the layout's font is missing or cannot show its texts.
constexpr wchar_t DialogFontFamily[] = L"MS Shell Dlg";

// "MS Sans Serif" is a bitmap font of a few sizes, drawn for the system's resolution: at any
// other the size asked for falls between them and the texts grow or shrink by steps. Its outline
// counterpart on Windows, of the same widths, scales with the resolution; Tahoma, the system's
// dialog face since Windows 2000, is the next; the outline dialog font last.
constexpr std::array<const wchar_t*, 3> ScalableFamilies{L"Microsoft Sans Serif", L"Tahoma", L"MS Shell Dlg 2"};

// Below the layout's size by this much at most, in hundredths, to keep the layout's lines.
constexpr int SmallestShare = 80;

bool SameFace(std::wstring_view a, std::wstring_view b)
{
    return a.size() == b.size()
           && CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE)
                  == CSTR_EQUAL;
}

// Whether the font selected into `dc` has a glyph for every character of `text`.
bool HasGlyphs(HDC dc, const std::wstring& text)
{
    if (text.empty())
        return true;
    std::vector<WORD> glyphs(text.size());
    if (GetGlyphIndicesW(dc, text.c_str(), static_cast<int>(text.size()), glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS)
        == GDI_ERROR)
        return false;
    return std::ranges::none_of(glyphs, [](WORD glyph) { return glyph == 0xFFFF; });
}

LOGFONTW Logical(std::wstring_view face, BYTE charset, int pixelHeight)
{
    LOGFONTW font{};
    font.lfHeight = -pixelHeight;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = charset;
    font.lfOutPrecision = OUT_DEFAULT_PRECIS;
    font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    font.lfQuality = DEFAULT_QUALITY;
    font.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    const std::size_t length = std::min(face.size(), std::size(font.lfFaceName) - 1);
    std::copy_n(face.data(), length, font.lfFaceName);
    return font;
}

Fonts Create(LOGFONTW logical)
{
    Fonts fonts;
    fonts.regular = CreateFontIndirectW(&logical);
    logical.lfWeight = FW_BOLD;
    fonts.bold = CreateFontIndirectW(&logical);
    return fonts;
}

std::wstring AllTexts(const FontRequest& request)
{
    std::wstring texts;
    for (const FontRequest::Text& row : request.texts)
        texts += row.text;
    return texts;
}

// What the system gives for a request: its face, and whether that is an outline face that
// scales and has every character of the form.
struct Given {
    std::wstring face;
    bool scales;
    bool showsAll;
};

Given Realize(HDC dc, const LOGFONTW& logical, const std::wstring& texts)
{
    HFONT font = CreateFontIndirectW(&logical);
    if (font == nullptr)
        return {{}, false, false};
    HGDIOBJ previous = SelectObject(dc, font);
    std::array<wchar_t, LF_FACESIZE> face{};
    GetTextFaceW(dc, static_cast<int>(face.size()), face.data());
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    Given given{face.data(), (metrics.tmPitchAndFamily & (TMPF_TRUETYPE | TMPF_VECTOR)) != 0, HasGlyphs(dc, texts)};
    SelectObject(dc, previous);
    DeleteObject(font);
    return given;
}

// Whether every text keeps within its row's rectangle scaled to `dpi` as the controls lay it
// out: a wrapping label's lines within its width and height, any other label's line within its
// width and height, a button's caption inside its frame. Blank captions stand for the values a
// command writes and are not measured.
bool Fits(HDC dc, const Fonts& fonts, const FontRequest& request, int dpi)
{
    const int edge = GetSystemMetrics(SM_CXEDGE);
    for (const FontRequest::Text& row : request.texts) {
        if (row.text.find_first_not_of(L' ') == std::wstring::npos)
            continue;
        if (row.kind != TControlKind::Label && row.kind != TControlKind::Button)
            continue;
        const RECT place = Scaled(row.bounds, dpi);
        const int width = place.right - place.left;
        const int height = place.bottom - place.top;
        HGDIOBJ previous = SelectObject(dc, row.bold ? fonts.bold : fonts.regular);
        UINT format = DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS | DT_LEFT;
        if (row.kind == TControlKind::Label && row.wordWrap)
            format |= DT_WORDBREAK;
        else
            format |= DT_SINGLELINE;
        RECT extent{0, 0, width, 0};
        DrawTextW(dc, row.text.c_str(), static_cast<int>(row.text.size()), &extent, format);
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        SelectObject(dc, previous);
        const int room = row.kind == TControlKind::Button ? 2 * edge : 0;
        if (extent.right + metrics.tmOverhang + room > width || extent.bottom + room > height)
            return false;
    }
    return true;
}

// The largest size from the logical font's down to SmallestShare of it at which every text keeps
// within its scaled rectangle; none where even the smallest does not.
std::optional<LOGFONTW> Fitted(HDC dc, LOGFONTW logical, const FontRequest& request, int dpi)
{
    const int size = -logical.lfHeight;
    for (int pixels = size; pixels >= std::max(1, size * SmallestShare / 100); --pixels) {
        logical.lfHeight = -pixels;
        Fonts fonts = Create(logical);
        const bool fits = Fits(dc, fonts, request, dpi);
        DeleteFonts(fonts);
        if (fits)
            return logical;
    }
    return std::nullopt;
}

// A font the form may take where the system has it and it shows every text, at the layout's size
// scaled. A face taken from the system is asked for by its own name, so that its bold is a real
// one. The layout's own face is taken at its size or not at all.
struct Candidate {
    std::wstring_view face;
    BYTE charset;
    bool layoutsOwn;
    bool mustScale;
};

std::optional<LOGFONTW> Realized(HDC dc, const Candidate& candidate, int size, const std::wstring& texts)
{
    const Given given = Realize(dc, Logical(candidate.face, candidate.charset, size), texts);
    if (!given.showsAll || (candidate.mustScale && !given.scales) || (candidate.layoutsOwn && !SameFace(given.face, candidate.face)))
        return std::nullopt;
    return Logical(given.face.empty() ? candidate.face : std::wstring_view(given.face), candidate.charset, size);
}

// At the layout's resolution, first the layout's family in the default character set, where
// the system has that family itself and it shows every text of the form. The default set
// follows the system's code page, and under a Western one "MS Sans Serif" has no Cyrillic
// letters and would show bars for the Russian texts: then the same family in the Cyrillic set,
// whatever face the system gives for that (its own stand-in, of the same widths on Windows;
// Liberation Sans under Wine, which is wider); then the system's dialog font, likewise.
//
// At any resolution, then the faces that scale.
std::vector<Candidate> Candidates(const FontRequest& request, int dpi)
{
    std::vector<Candidate> candidates;
    if (dpi == LayoutDpi) {
        candidates.push_back({request.family, DEFAULT_CHARSET, true, false});
        candidates.push_back({request.family, RUSSIAN_CHARSET, false, false});
        candidates.push_back({DialogFontFamily, DEFAULT_CHARSET, false, false});
        candidates.push_back({DialogFontFamily, RUSSIAN_CHARSET, false, false});
    }
    for (const wchar_t* family : ScalableFamilies)
        for (const BYTE charset : {BYTE{DEFAULT_CHARSET}, BYTE{RUSSIAN_CHARSET}})
            candidates.push_back({family, charset, false, true});
    return candidates;
}

} // namespace

FontRequest RequestFonts(const TFormDescription& description)
{
    FontRequest request;
    request.family = ToWide(description.fontFamily);
    request.pixelSize = description.fontPixelSize;
    for (const TControlDescription& row : description.controls)
        request.texts.push_back({ToWide(row.text), row.kind, row.bounds, row.options.bold, row.options.wordWrap});
    return request;
}

// The first candidate that keeps every text within its scaled rectangle: the layout's own face
// at its size (at its own resolution, on a system of that resolution, it is what the layout was
// drawn in), any other at the largest size that does, down to a fifth below the layout's; the
// faces that stand in for the layout's are not all as narrow as it, and the layout's texts fill
// their widths to the pixel. Where none does, the first at the layout's size, whose labels size
// themselves to their texts all the same.
Fonts ChooseFonts(const FontRequest& request, int dpi)
{
    const std::wstring texts = AllTexts(request);
    const int size = Scaled(request.pixelSize, dpi);
    HDC screen = GetDC(nullptr);
    std::optional<LOGFONTW> chosen;
    std::optional<LOGFONTW> first;
    // Each candidate asked of the system only until one is taken: a face is loaded as it is asked for.
    for (const Candidate& candidate : Candidates(request, dpi)) {
        const std::optional<LOGFONTW> logical = Realized(screen, candidate, size, texts);
        if (!logical)
            continue;
        if (!first)
            first = logical;
        if (candidate.layoutsOwn) {
            Fonts fonts = Create(*logical);
            if (Fits(screen, fonts, request, dpi))
                chosen = logical;
            DeleteFonts(fonts);
        } else {
            chosen = Fitted(screen, *logical, request, dpi);
        }
        if (chosen)
            break;
    }
    ReleaseDC(nullptr, screen);
    return Create(chosen.value_or(first.value_or(Logical(DialogFontFamily, DEFAULT_CHARSET, size))));
}

void DeleteFonts(Fonts& fonts) noexcept
{
    if (fonts.regular != nullptr)
        DeleteObject(fonts.regular);
    if (fonts.bold != nullptr)
        DeleteObject(fonts.bold);
    fonts = {};
}

} // namespace Win32Backend
