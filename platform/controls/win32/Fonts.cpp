// The form's font: the layout's family where the system has it and it shows every text of the
// form, a stand-in otherwise.

#include "platform/controls/win32/Native.h"
#include "platform/controls/win32/Text.h"

#include <algorithm>
#include <array>
#include <cwchar>
#include <vector>

namespace Win32Backend {

namespace {

// The system's dialog font, where the layout's font is missing or cannot show its texts.
constexpr wchar_t DialogFontFamily[] = L"MS Shell Dlg";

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

} // namespace

// The layout's family in the default character set, where the system has that family itself
// and it shows every text of the form. The default set follows the system's code page, and
// under a Western one "MS Sans Serif" has no Cyrillic letters and would show bars for the
// Russian texts: then the same family is asked for in the Cyrillic set, and whatever face the
// system gives for that (its own stand-in, of the same widths on Windows) is taken when it shows
// every text. Last, the system's dialog font, likewise. A face taken from the system is then
// asked for by its own name, so that its bold is a real one.
Fonts ChooseFonts(const TFormDescription& description, int dpi)
{
    std::wstring texts;
    for (const TControlDescription& row : description.controls)
        texts += ToWide(row.text);
    const std::wstring family = ToWide(description.fontFamily);

    struct Candidate {
        std::wstring_view face;
        BYTE charset;
        bool faceMustMatch;
    };
    const std::array<Candidate, 4> candidates{{
        {family, DEFAULT_CHARSET, true},
        {family, RUSSIAN_CHARSET, false},
        {DialogFontFamily, DEFAULT_CHARSET, false},
        {DialogFontFamily, RUSSIAN_CHARSET, false},
    }};

    auto logical = [&](std::wstring_view face, BYTE charset) {
        LOGFONTW font{};
        font.lfHeight = -Scaled(description.fontPixelSize, dpi);
        font.lfWeight = FW_NORMAL;
        font.lfCharSet = charset;
        font.lfOutPrecision = OUT_DEFAULT_PRECIS;
        font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
        font.lfQuality = DEFAULT_QUALITY;
        font.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
        const std::size_t length = std::min(face.size(), std::size(font.lfFaceName) - 1);
        std::copy_n(face.data(), length, font.lfFaceName);
        return font;
    };

    LOGFONTW chosen = logical(candidates.back().face, candidates.back().charset);
    HDC screen = GetDC(nullptr);
    for (const Candidate& candidate : candidates) {
        const LOGFONTW wanted = logical(candidate.face, candidate.charset);
        HFONT font = CreateFontIndirectW(&wanted);
        if (font == nullptr)
            continue;
        HGDIOBJ previous = SelectObject(screen, font);
        std::array<wchar_t, LF_FACESIZE> given{};
        GetTextFaceW(screen, static_cast<int>(given.size()), given.data());
        const std::wstring_view face(given.data(), std::wcslen(given.data()));
        const bool usable = (!candidate.faceMustMatch || SameFace(face, candidate.face)) && HasGlyphs(screen, texts);
        SelectObject(screen, previous);
        DeleteObject(font);
        if (usable) {
            chosen = logical(face.empty() ? candidate.face : face, candidate.charset);
            break;
        }
    }
    ReleaseDC(nullptr, screen);

    Fonts fonts;
    fonts.regular = CreateFontIndirectW(&chosen);
    chosen.lfWeight = FW_BOLD;
    fonts.bold = CreateFontIndirectW(&chosen);
    return fonts;
}

} // namespace Win32Backend
