#include "tools/offscreen/Offscreen.h"

#include "ui/MainWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QtGlobal>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace {

std::function<void(const QString&)> warningReceiver;

// The offscreen platform has no window system to pass a window's size limits to, to raise a
// window on or to grab the keyboard from, and says so whenever a window asks: the message box
// fixes its size after it is shown, a context menu raises itself and grabs the keyboard. On a
// real window system they are done; the tests of the program under X show that nothing warns
// there.
bool IsOffscreenLimitation(const QString& message)
{
    return message == QLatin1String("This plugin does not support propagateSizeHints()")
           || message == QLatin1String("This plugin does not support raise()")
           || message == QLatin1String("This plugin does not support grabbing the keyboard");
}

void ReceiveQtMessage(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtDebugMsg || type == QtInfoMsg)
        return;
    if (type == QtWarningMsg && IsOffscreenLimitation(message))
        return;
    if (warningReceiver)
        warningReceiver(message);
}

} // namespace

OffscreenSession::OffscreenSession(std::function<void(const QString&)> onWarning)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::unsetenv("QT_QPA_PLATFORMTHEME");
    ::unsetenv("QT_STYLE_OVERRIDE");
    // Qt asks for the session's runtime directory when it starts and warns without one. Outside
    // a login session, as on a build machine, this session gets a private one of its own.
    if (std::getenv("XDG_RUNTIME_DIR") == nullptr) {
        std::string path = (std::filesystem::temp_directory_path() / "offscreen-XXXXXX").string();
        if (::mkdtemp(path.data()) != nullptr) {
            m_runtimeDirectory = path;
            ::setenv("XDG_RUNTIME_DIR", m_runtimeDirectory.c_str(), 1);
        }
    }
    warningReceiver = std::move(onWarning);
    qInstallMessageHandler(ReceiveQtMessage);
}

OffscreenSession::~OffscreenSession()
{
    qInstallMessageHandler(nullptr);
    warningReceiver = nullptr;
    if (m_runtimeDirectory.empty())
        return;
    std::error_code ignored;
    std::filesystem::remove_all(m_runtimeDirectory, ignored);
}

void OpenMainWindow()
{
    if (Form1 != nullptr)
        Application->DestroyForm(Form1);
    ReadLocaleDecimalSeparator();
    Application->CreateForm(Form1);
    Form1->Show();
    QCoreApplication::processEvents();
}

BoxCatcher::BoxCatcher()
{
    m_timer.setInterval(0);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { Check(); });
    m_timer.start();
}

void BoxCatcher::Check()
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible())
        return;
    m_boxes.push_back({box->windowTitle(), box->text(), box->icon(), box->textFormat(), box->standardButtons(),
                       box->windowModality()});
    if (QAbstractButton* ok = box->button(QMessageBox::Ok))
        ok->click();
    else
        box->reject();
}
