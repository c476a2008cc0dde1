#include "tests/qt/window/WindowTest.h"

#include "ui/MainWindowLayout.h"

#include <QFontInfo>
#include <QRawFont>

#include <set>

namespace {

// The font the captions are drawn with is one of the stand-ins the set-up installs, and has a
// glyph of its own for every character of every caption: none falls back to another font or to
// an empty box.
TEST_F(MainWindowTest, TheCaptionFontHasEveryGlyphOfTheCaptions)
{
    std::set<char32_t> needed;
    const auto addAll = [&needed](std::string_view text) {
        for (const char32_t c : QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toUcs4())
            if (c != U' ')
                needed.insert(c);
    };
    addAll(MainWindowLayout.caption);
    for (const TControlDescription& row : MainWindowLayout.controls)
        addAll(row.text);
    ASSERT_TRUE(needed.contains(U'ф'));

    for (QWidget* control : {static_cast<QWidget*>(QtWidget(Form1->Label1)), static_cast<QWidget*>(QtWidget(Form1->Label21)),
                             static_cast<QWidget*>(QtWidget(Form1->Button1))}) {
        const QFont font = control->font();
        const QRawFont raw = QRawFont::fromFont(font);
        ASSERT_TRUE(raw.isValid());
        const QString family = QFontInfo(font).family();
        EXPECT_TRUE(family == "Liberation Sans Narrow" || family == "Liberation Sans" || family == "DejaVu Sans")
            << family.toStdString();
        EXPECT_EQ(raw.familyName().compare(family, Qt::CaseInsensitive), 0) << raw.familyName().toStdString();
        for (const char32_t c : needed)
            EXPECT_TRUE(raw.supportsCharacter(c)) << "U+" << std::hex << static_cast<unsigned>(c) << " in "
                                                  << family.toStdString() << (font.bold() ? " bold" : "");
    }
}

} // namespace
