// The window as a desktop program: its icon, the desktop entry it names, the toolkit's texts.

#include "tests/qt/window/WindowTest.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QIcon>
#include <QTest>

#include <algorithm>

namespace {

// The sizes the build renders the icon in, as desktops and the window manager ask for them.
const QList<QSize> IconSizes{{16, 16}, {32, 32}, {48, 48}, {64, 64}, {128, 128}, {256, 256}};

QList<QSize> Sorted(QList<QSize> sizes)
{
    std::ranges::sort(sizes, {}, &QSize::width);
    return sizes;
}

// The window has the icon from its creation on; the application takes it as its own, for the
// windows that come later, once the window is on the screen.
TEST_F(MainWindowTest, TheWindowShowsTheApplicationIconInEverySize)
{
    const QIcon icon = QtWidget(Form1)->windowIcon();
    EXPECT_EQ(Sorted(icon.availableSizes()), IconSizes);
    ShowActive();
    ASSERT_FALSE(QApplication::windowIcon().isNull());
    EXPECT_EQ(Sorted(QApplication::windowIcon().availableSizes()), IconSizes);
    EXPECT_EQ(QApplication::windowIcon().cacheKey(), icon.cacheKey());

    for (const QSize& size : IconSizes) {
        SCOPED_TRACE(size.width());
        const QImage picture = icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(picture.size(), size);
        // The rounded corners of the drawing are transparent, its middle is not.
        EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0);
        EXPECT_EQ(qAlpha(picture.pixel(size.width() / 2, size.height() / 2)), 255);
        // Not a blank square: the dark axes and the green curve are there.
        bool green = false;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QRgb pixel = picture.pixel(x, y);
                green = green || (qAlpha(pixel) == 255 && qGreen(pixel) > qRed(pixel) + 60 && qGreen(pixel) > qBlue(pixel) + 60);
            }
        EXPECT_TRUE(green);
        EXPECT_GT(CountDark(picture, picture.rect()), 0);
    }
}

// The desktop entry is installed under the executable's name, here the test's.
TEST_F(MainWindowTest, TheDesktopEntryIsNamedAfterTheExecutable)
{
    EXPECT_EQ(QGuiApplication::desktopFileName(), TestTitle);
}

// The standard menu of an edit box is Qt's, in the program's language.
TEST_F(MainWindowTest, TheToolkitsOwnMenusAreRussian)
{
    ShowActive();
    QStringList items;
    const bool shown = WithPopup(
        [] {
            const QPoint at(4, 4);
            QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, QtWidget(Form1->Edit1)->mapToGlobal(at));
            QApplication::sendEvent(QtWidget(Form1->Edit1), &menuEvent);
        },
        [&items](QMenu& menu) {
            for (const QAction* action : menu.actions())
                if (!action->isSeparator())
                    items << action->text().section(QLatin1Char('\t'), 0, 0);
        });
    ASSERT_TRUE(shown);
    EXPECT_TRUE(items.contains(QStringLiteral("&Копировать"))) << items.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(items.contains(QStringLiteral("В&ставить"))) << items.join(QLatin1Char('|')).toStdString();
}

} // namespace
