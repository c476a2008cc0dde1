// The high-DPI tests' own main: as the window tests', with Qt told before it starts that the
// screen has two device pixels to each logical one, as QT_SCALE_FACTOR=2 tells a real program.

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
    ::setenv("QT_SCALE_FACTOR", "2", 1);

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
