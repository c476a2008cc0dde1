/*
 * Shows the fixture's window and grabs it, drives a popup from inside its own event loop, and
 * counts dark pixels in a picture.
 */
#include "tests/qt/window/WindowTest.h"

#include <QApplication>
#include <QPixmap>
#include <QTest>
#include <QTimer>

void MainWindowTest::ShowActive()
{
    Form1->Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(QtWidget(Form1)));
}

QImage MainWindowTest::Grab() { return QtWidget(Form1)->grab().toImage().convertToFormat(QImage::Format_RGB32); }

bool WithPopup(const std::function<void()>& open, const std::function<void(QMenu&)>& inspect)
{
    bool shown = false;
    // Queued before open() is called, because a popup with its own loop blocks there: the timer
    // fires inside that loop, and closing a popup still visible lets open() return.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr)
            return;
        shown = true;
        inspect(*menu);
        if (menu->isVisible())
            menu->close();
    });
    open();
    QCoreApplication::processEvents();
    return shown;
}

bool IsDark(QRgb pixel) { return qGray(pixel) < 128; }

int CountDark(const QImage& image, const QRect& area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += IsDark(image.pixel(x, y)) ? 1 : 0;
    return count;
}
