// The window tests' own main: Qt's offscreen platform whatever the machine has, Qt's own look
// whatever the desktop's settings, and any warning from Qt fails the run, since the terminal
// must stay clean.

#include "platform/controls/Forms.h"

#include <QtGlobal>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

int qtWarnings = 0;

// The offscreen platform cannot pass a window's size limits on, having no window system to pass
// them to, and says so whenever a shown window changes them: the message box fixes its size
// after it is shown. On a real window system the limits are passed on; the tests of the program
// under X show that nothing warns there.
bool IsOffscreenLimitation(const QString& message)
{
    return message == QLatin1String("This plugin does not support propagateSizeHints()");
}

void ReportQtMessage(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtWarningMsg && IsOffscreenLimitation(message))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(message));
    if (type == QtDebugMsg || type == QtInfoMsg)
        return;
    ++qtWarnings;
    if (testing::UnitTest::GetInstance()->current_test_info() != nullptr)
        ADD_FAILURE() << "Qt warned: " << message.toStdString();
}

// Qt asks for the session's runtime directory when it starts and warns without one. Outside a
// login session, as on a build machine, the tests get a private one of their own.
class RuntimeDirectory {
public:
    RuntimeDirectory()
    {
        if (std::getenv("XDG_RUNTIME_DIR") != nullptr)
            return;
        std::string path = (std::filesystem::temp_directory_path() / "window-tests-XXXXXX").string();
        if (::mkdtemp(path.data()) == nullptr)
            return;
        m_path = path;
        ::setenv("XDG_RUNTIME_DIR", m_path.c_str(), 1);
    }
    ~RuntimeDirectory()
    {
        if (m_path.empty())
            return;
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    RuntimeDirectory(const RuntimeDirectory&) = delete;
    RuntimeDirectory& operator=(const RuntimeDirectory&) = delete;

private:
    std::string m_path;
};

} // namespace

int main(int argc, char* argv[])
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::unsetenv("QT_QPA_PLATFORMTHEME");
    ::unsetenv("QT_STYLE_OVERRIDE");
    const RuntimeDirectory runtime;
    qInstallMessageHandler(ReportQtMessage);

    testing::InitGoogleTest(&argc, argv);
    int result = 0;
    {
        TApplication application(argc, argv);
        result = RUN_ALL_TESTS();
    }
    if (qtWarnings > 0) {
        std::fprintf(stderr, "Qt warned %d times\n", qtWarnings);
        return 1;
    }
    return result;
}
