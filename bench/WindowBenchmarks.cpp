// The whole calculate command on the real window, beside one repaint of its picture alone.
//
// The window is the program's TForm1 on Qt's offscreen platform, shown and exposed, so that a
// repaint really paints into the window's backing store, and cleared before each benchmark, so
// that none measures what an earlier one left. A command is what a calculation makes the
// program do: the three texts set, the click, the axis labels and the raster updated, and the
// return to the event loop, which paints whatever changed: the picture, and a box or a label
// whose text changed. Returning to the loop matters: events that are posted and never
// dispatched pile up, and each new one is compared with all of them.

#include "bench/Window.h"

#include "platform/controls/qt/QtControls.h"
#include "ui/MainWindow.h"

#include <benchmark/benchmark.h>

#include <QClipboard>
#include <QGuiApplication>

#include <array>
#include <cstddef>

namespace {

struct Inputs {
    const char* k;
    const char* t1;
    const char* t2;
};

// Two calculations each, taken in turn. Whole numbers read the same under either separator.
//   next curve: a new k over the locked t1 and t2, which are set again as they stand, so the
//     four axis values stay as they are: the way the window is used to compare curves.
//   new times: every text changes, and so do the four axis values: a calculation after a clear.
//   repeated: the same texts again, so nothing but the picture has anything new to paint: the
//     program's own part of a command.
constexpr std::array<Inputs, 2> nextCurve{{{"2", "5", "5"}, {"1", "5", "5"}}};
constexpr std::array<Inputs, 2> newTimes{{{"2", "5", "5"}, {"1", "1", "2"}}};
constexpr std::array<Inputs, 2> repeated{{{"2", "5", "5"}, {"2", "5", "5"}}};

// What a command does, once.
void Command(TForm1& form, const Inputs& input)
{
    // The boxes of t1 and t2 are locked after the first command; their texts can still be set
    // from here.
    form.Edit1->SetText(input.k);
    form.Edit2->SetText(input.t1);
    form.Edit3->SetText(input.t2);
    Automation::Click(*form.Button1);
    Automation::ProcessEvents();
}

// `clicksBefore` calculations before the timing, without a clear: a window that has been used.
void RunCommands(benchmark::State& state, const std::array<Inputs, 2>& inputs, int clicksBefore = 0)
{
    TForm1* const form = Bench::ClearedWindow(state);
    if (form == nullptr)
        return;
    // A command that failed would show the error box and wait in it for an OK: this closes it,
    // and the run is reported as failed.
    Automation::BoxCatcher catcher;
    std::size_t next = 0;
    for (int i = 0; i < clicksBefore; ++i) {
        Command(*form, inputs[next]);
        next ^= 1;
    }
    for (auto _ : state) {
        Command(*form, inputs[next]);
        next ^= 1;
    }
    if (!catcher.Boxes().empty())
        state.SkipWithError("the command showed an error box");
}

void BM_CalculateCommand(benchmark::State& state) { RunCommands(state, nextCurve); }
BENCHMARK(BM_CalculateCommand);

// A click costs what it did on a fresh window, however many came before.
void BM_CalculateCommandAfterManyClicks(benchmark::State& state) { RunCommands(state, nextCurve, 10'000); }
BENCHMARK(BM_CalculateCommandAfterManyClicks);

void BM_CalculateCommandNewTimes(benchmark::State& state) { RunCommands(state, newTimes); }
BENCHMARK(BM_CalculateCommandNewTimes);

void BM_CalculateCommandRepeated(benchmark::State& state) { RunCommands(state, repeated); }
BENCHMARK(BM_CalculateCommandRepeated);

// The readout following the pointer over three curves: each move goes to the next point, so
// that the readout's text, cursor, rings and box are new every time, and the event loop paints
// them. Nothing is calculated again; it should cost no more than a calculation that draws the
// next curve (BM_CalculateCommand).
void BM_ReadoutMove(benchmark::State& state)
{
    TForm1* const form = Bench::ClearedWindow(state);
    if (form == nullptr)
        return;
    Automation::BoxCatcher catcher;
    for (const char* k : {"0.5", "1", "2"})
        Command(*form, {k, "5", "5"});
    // Points 20 ... 79, four pixels apart, and back: the box changes side half way along.
    constexpr int first = 80;
    constexpr int last = 316;
    int x = first;
    int step = 4;
    for (auto _ : state) {
        Automation::MovePointer(*form->Image1, TPoint{x, 100});
        Automation::ProcessEvents();
        if (x + step > last || x + step < first)
            step = -step;
        x += step;
    }
    if (!catcher.Boxes().empty() || Automation::ReadoutText(*form->Image1).empty())
        state.SkipWithError("the pointer showed no readout");
    Automation::MovePointer(*form->Image1, std::nullopt);
    Automation::ProcessEvents();
}
BENCHMARK(BM_ReadoutMove);

void BM_RepaintFloor(benchmark::State& state)
{
    TForm1* const form = Bench::ClearedWindow(state);
    if (form == nullptr)
        return;
    QWidget* const picture = QtWidget(form->Image1);
    for (auto _ : state) {
        picture->update();
        Automation::ProcessEvents();
    }
}
BENCHMARK(BM_RepaintFloor);

// A calculation with a mebibyte of digits pasted into the k box, which keeps as much of it as
// a line edit holds (counter box_chars): no valid value, so the error box shows the text. The
// box is closed from a zero timer in its own loop as soon as it is up, so the figure is the
// time from the paste to the box.
void BM_CalculateCommandLongText(benchmark::State& state)
{
    TForm1* const form = Bench::ClearedWindow(state);
    if (form == nullptr)
        return;
    QGuiApplication::clipboard()->setText(QString(static_cast<qsizetype>(Bench::LongTextBytes), QLatin1Char('7')));
    QLineEdit* const box = QtWidget(form->Edit1);
    Automation::BoxCatcher catcher;
    std::size_t boxes = 0;
    qsizetype held = 0;
    for (auto _ : state) {
        box->clear();
        box->paste();
        Automation::Click(*form->Button1);
        Automation::ProcessEvents();
        if (catcher.Boxes().size() != ++boxes) {
            state.SkipWithError("the command showed no error box");
            break;
        }
        held = box->text().size();
    }
    state.counters["box_chars"] = static_cast<double>(held);
    QGuiApplication::clipboard()->clear();
    box->clear();
}
BENCHMARK(BM_CalculateCommandLongText)->Unit(benchmark::kMillisecond);

} // namespace
