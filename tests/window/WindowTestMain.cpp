// The window tests' own main: Qt's offscreen platform whatever the machine has, Qt's own look
// whatever the desktop's settings, and any warning from Qt fails the run, since the terminal
// must stay clean. Built with WINDOW_TESTS_SCALE_FACTOR, it tells Qt before it starts that the
// screen has that many device pixels to each logical one, as QT_SCALE_FACTOR tells a program.

#include "platform/controls/Forms.h"
#include "tools/offscreen/Offscreen.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

int qtWarnings = 0;

void FailOnWarning(const QString& message)
{
    std::fprintf(stderr, "%s\n", qPrintable(message));
    ++qtWarnings;
    if (testing::UnitTest::GetInstance()->current_test_info() != nullptr)
        ADD_FAILURE() << "Qt warned: " << message.toStdString();
}

} // namespace

int main(int argc, char* argv[])
{
    const OffscreenSession offscreen(FailOnWarning);
#ifdef WINDOW_TESTS_SCALE_FACTOR
    ::setenv("QT_SCALE_FACTOR", WINDOW_TESTS_SCALE_FACTOR, 1);
#endif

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
