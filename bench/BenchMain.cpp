// operator-reliability-bench: Google Benchmark's main, with the program's toolkit started
// first on Qt's offscreen platform for the benchmarks of the window. Every warning of Qt is
// printed, so that a run that is not clean shows it.

#include "bench/Window.h"

#include "platform/controls/Forms.h"
#include "tools/offscreen/Offscreen.h"
#include "ui/MainWindow.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QWindow>

#include <cstdio>

namespace Bench {

TForm1* ShownWindow(benchmark::State& state)
{
    if (Form1 == nullptr) {
        Application->CreateForm(Form1);
        Form1->Show();
    }
    // Bounded: a window that never comes up fails the benchmark instead of hanging it.
    const QDeadlineTimer deadline(5000);
    while (Form1->windowHandle() == nullptr || !Form1->windowHandle()->isExposed()) {
        if (deadline.hasExpired()) {
            state.SkipWithError("the window was not exposed within 5 s");
            return nullptr;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    // Whatever showing it left to paint, so that no benchmark pays for it.
    QCoreApplication::processEvents();
    return Form1;
}

} // namespace Bench

namespace {

void PrintQtWarning(const QString& message) { std::fprintf(stderr, "%s\n", qPrintable(message)); }

} // namespace

int main(int argc, char* argv[])
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    const OffscreenSession offscreen(PrintQtWarning);
    {
        TApplication application(argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        if (Form1 != nullptr)
            Application->DestroyForm(Form1);
    }
    benchmark::Shutdown();
    return 0;
}
