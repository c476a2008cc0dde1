// The window tests' own main: the toolkit started as for every tool (Automation::Session: Qt's
// offscreen platform, Qt's own look), and any warning from Qt fails the run, since the terminal
// must stay clean. Built with WINDOW_TESTS_SCALE_FACTOR, it tells Qt before it starts that the
// screen has that many device pixels to each logical one, as QT_SCALE_FACTOR tells a program.
// The offscreen platform's screen is the one of WINDOW_TESTS_SCREEN (a configuration file of
// screens: large-screen.json holds the window at every scale where the layout puts it), unless
// the test names screens of its own (QT_QPA_PLATFORM=offscreen:configfile=...): the window opens
// wholly on its screen, and the platform's own screen of 800 x 800 holds it at no scale above 1.

#include "platform/controls/Forms.h"
#include "platform/controls/Automation.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

int qtWarnings = 0;

void FailOnWarning(std::string_view message)
{
    std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
    ++qtWarnings;
    if (testing::UnitTest::GetInstance()->current_test_info() != nullptr)
        ADD_FAILURE() << "Qt warned: " << message;
}

} // namespace

int main(int argc, char* argv[])
{
#ifdef WINDOW_TESTS_SCALE_FACTOR
    ::setenv("QT_SCALE_FACTOR", WINDOW_TESTS_SCALE_FACTOR, 1);
#endif
#ifdef WINDOW_TESTS_SCREEN
    ::setenv("QT_QPA_PLATFORM", "offscreen:configfile=" WINDOW_TESTS_SCREEN, 0);
#endif

    testing::InitGoogleTest(&argc, argv);
    int result = 0;
    {
        const Automation::Session session(argc > 0 ? argv[0] : "window_tests", FailOnWarning);
        result = RUN_ALL_TESTS();
    }
    if (qtWarnings > 0) {
        std::fprintf(stderr, "Qt warned %d times\n", qtWarnings);
        return 1;
    }
    return result;
}
