// operator-reliability-bench: Google Benchmark's main, with the program's toolkit started
// first, headless, for the benchmarks of the window. Every warning of the toolkit is printed,
// so that a run that is not clean shows it.

#include "bench/Window.h"

#include "platform/controls/Automation.h"
#include "ui/MainWindow.h"

#include <cstdio>
#include <string_view>

namespace Bench {

TForm1* ClearedWindow(benchmark::State& state)
{
    if (Form1 == nullptr)
        Application->CreateForm(Form1);
    if (!Automation::ShowActive(*Form1)) {
        state.SkipWithError("the window was not shown and exposed within 5 s");
        return nullptr;
    }
    Automation::Click(*Form1->Button2);
    // Whatever the clear left to paint, so that no benchmark pays for it.
    Automation::ProcessEvents();
    return Form1;
}

} // namespace Bench

namespace {

void PrintWarning(std::string_view message)
{
    std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
}

} // namespace

int main(int argc, char* argv[])
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    {
        const Automation::Session session("operator-reliability-bench", PrintWarning);
        benchmark::RunSpecifiedBenchmarks();
        if (Form1 != nullptr)
            Application->DestroyForm(Form1);
    }
    benchmark::Shutdown();
    return 0;
}
