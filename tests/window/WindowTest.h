#pragma once

// What the window tests share: a fixture that creates the real main window as the program does,
// a catcher for error boxes, and pixel helpers on grabbed windows. The test executable's main
// runs everything on Qt's offscreen platform.

#include "ui/MainWindow.h"

#include <QImage>
#include <QMessageBox>
#include <QRect>
#include <QString>
#include <QTimer>

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

// Failures show Qt's strings as text.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

// The executable is window_tests, so the error box's caption is its title.
inline const QString TestTitle = QStringLiteral("window_tests");

class MainWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(Form1, nullptr);
        Application->CreateForm(Form1);
        ASSERT_NE(Form1, nullptr);
    }
    void TearDown() override { Application->DestroyForm(Form1); }

    // Shows the window and waits until it is active, as it is once the loop runs.
    static void ShowActive();
    static QImage Grab();
};

// What an error box showed.
struct ShownBox {
    QString caption;
    QString text;
    QMessageBox::Icon icon;
    Qt::TextFormat textFormat;
    QMessageBox::StandardButtons buttons;
    Qt::WindowModality modality;
};

// While it lives, records every message box that becomes the active modal window and closes it
// with its OK button, from a zero-interval timer that runs inside the box's own modal loop.
class BoxCatcher {
public:
    BoxCatcher();
    const std::vector<ShownBox>& Boxes() const { return m_boxes; }

private:
    void Check();

    QTimer m_timer;
    std::vector<ShownBox> m_boxes;
};

// Pixels far from the form's background: text, frames, the chart's lines.
bool IsDark(QRgb pixel);
int CountDark(const QImage& image, const QRect& area);
