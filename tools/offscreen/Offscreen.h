#pragma once

// Running the program's real window without a display, for the tests and the driver: Qt's
// offscreen platform whatever the machine has, Qt's own look whatever the desktop's settings,
// a private runtime directory where the session has none, and every warning from Qt passed to
// the caller, since the terminal must stay clean. Also a catcher for the error boxes that the
// window shows, which a person would close with OK.

#include <QMessageBox>
#include <QString>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

class OffscreenSession {
public:
    // Before the application object: the environment Qt reads when it starts. Warnings and
    // worse go to onWarning; debug and info messages are dropped.
    explicit OffscreenSession(std::function<void(const QString&)> onWarning);
    ~OffscreenSession();
    OffscreenSession(const OffscreenSession&) = delete;
    OffscreenSession& operator=(const OffscreenSession&) = delete;

private:
    std::string m_runtimeDirectory;  // ours to remove; empty when the session had one
};

// Opens the main window as the program does at start, in place of any window before it: the
// locale's decimal separator read, Form1 created (its constructor draws the grid) and shown,
// and the events that showing it posts dispatched.
void OpenMainWindow();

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
