/*
 * Shows and grabs the main window, dismisses message boxes from a timer while their modal loops
 * hold up the test, and counts dark pixels.
 */
#include "tests/window/WindowTest.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPixmap>
#include <QTest>

void MainWindowTest::ShowActive()
{
    Form1->Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
}

QImage MainWindowTest::Grab() { return Form1->grab().toImage().convertToFormat(QImage::Format_RGB32); }

BoxCatcher::BoxCatcher()
{
    m_timer.setInterval(0);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { Check(); });
    m_timer.start();
}

void BoxCatcher::Check()
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // With no modal window, or one of another kind, nothing is done until a later tick.
    if (box == nullptr || !box->isVisible())
        return;
    // Copied before the click, as the box need not outlive its modal loop.
    m_boxes.push_back({box->windowTitle(), box->text(), box->icon(), box->textFormat(), box->standardButtons(),
                       box->windowModality()});
    if (QAbstractButton* ok = box->button(QMessageBox::Ok))
        ok->click();
    else
        box->reject();
}

bool IsDark(QRgb pixel) { return qGray(pixel) < 128; }

int CountDark(const QImage& image, const QRect& area)
{
    int count = 0;
    // QRect's bottom() is top + height - 1, hence <=: top 10 and height 5 give rows 10 to 14. The
    // area must lie within the image.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += IsDark(image.pixel(x, y)) ? 1 : 0;
    return count;
}
