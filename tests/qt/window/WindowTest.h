#pragma once

// What the window tests share: a fixture that creates the real main window as the program does,
// a catcher for error boxes, and pixel helpers on grabbed windows. The test executable's main
// runs everything on Qt's offscreen platform.

#include "platform/numeric/Conversions.h"
#include "tests/support/ScopedSeparator.h"
#include "platform/controls/qt/QtControls.h"
#include "tools/session/MainWindow.h"
#include "ui/MainWindow.h"

#include <QImage>
#include <QMenu>
#include <QRect>
#include <QString>

#include <gtest/gtest.h>

#include <functional>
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

// Runs `inspect` on the context menu or other popup that `open` shows, from inside the popup's
// own event loop, which `inspect` must end (by choosing an item or closing the popup). False
// when no popup was shown.
bool WithPopup(const std::function<void()>& open, const std::function<void(QMenu&)>& inspect);

// Pixels far from the form's background: text, frames, the chart's lines.
bool IsDark(QRgb pixel);
int CountDark(const QImage& image, const QRect& area);
