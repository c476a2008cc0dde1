#include "ui/MainWindow.h"

#include "ui/ChartDescription.h"
#include "ui/ChartReadout.h"
#include "ui/ChartReport.h"
#include "ui/MainWindowLayout.h"
#include "ui/ValuesTable.h"

#include "chart/Chart.h"
#include "model/Curve.h"
#include "platform/canvas/Png.h"
#include "platform/controls/Conventions.h"
#include "platform/numeric/Conversions.h"

#include <algorithm>
#include <array>
#include <string>

TForm1* Form1 = nullptr;
std::int32_t CurveCounter = 0;

namespace {

// The axis values stand under the black grid lines at x = 100, 200, 300 and 400, where t is a
// quarter, a half, three quarters and all of the 100 points.
constexpr std::array<int, 4> AxisLabelTimes{25, 50, 75, 100};

// The colours of a round of three curves; CurveCounter counts 1, 2, 3 and starts over.
constexpr std::array<TColor, 3> CurveColours{clBlack, clGreen, clRed};

// What a cleared axis value shows.
constexpr std::string_view BlankAxisLabel = " ";

// What the locked boxes say when the pointer rests on them.
constexpr std::string_view LockedTimesHint = "t1 и t2 не меняются до нажатия «Очистить»";

// The results out for a report: the listed curves' table, and the chart as a picture, saved,
// in either format, or printed.
constexpr TShortCut CopyTableKey{.letter = 'C', .control = true, .shift = true};
constexpr TShortCut SavePictureKey{.letter = 'S', .control = true};
constexpr TShortCut PrintPictureKey{.letter = 'P', .control = true};
constexpr std::string_view CopyTableCommand = "Копировать таблицу значений";
constexpr std::string_view SavePictureCommand = "Сохранить рисунок…";
// Where the save dialog cannot offer a choice of formats.
constexpr std::string_view SaveSvgCommand = "Сохранить рисунок SVG…";
constexpr std::string_view PrintPictureCommand = "Печать…";
constexpr std::string_view PictureBaseName = "График";
constexpr std::array<TFileFormat, 2> PictureFormats{{{"Рисунок PNG", "png"}, {"Рисунок SVG", "svg"}}};

// The chart's readout from the keyboard, from wherever the focus is: the picture is no stop of
// the Tab cycle, which stays the six controls'.
constexpr TShortCut ReadChartKey{.letter = 'G', .control = true};
// How many points Page Up and Page Down move the readout.
constexpr int ReadoutPageStep = 10;

} // namespace

TForm1::TForm1()
    : TForm(MainWindowLayout)
{
    static constexpr std::array<TPublishedMethod<TForm1>, 3> handlers{{
        {"Button1Click", &TForm1::Button1Click},
        {"Button2Click", &TForm1::Button2Click},
        {"Button3Click", &TForm1::Button3Click},
    }};
    BindEvents<TForm1>(*this, handlers);

    AddShortCut(CopyTableKey, [this] { CopyValuesTable(); });
    AddShortCut(SavePictureKey, [this] { SavePicture(); });
    AddShortCut(ReadChartKey, [this] { ReadChartFromKeyboard(); });
    AddShortCut(PrintPictureKey, [this] { PrintPicture(); });
    Image1->OnCopy = [this] { CopyPicture(); };
    Image1->AddMenuCommand(CopyTableCommand, CopyTableKey, [this] { CopyValuesTable(); });
    Image1->AddMenuCommand(SavePictureCommand, SavePictureKey, [this] { SavePicture(); });
    if (!SaveDialogChoosesFormat())
        Image1->AddMenuCommand(SaveSvgCommand, std::nullopt, [this] { SaveSvg(); });
    Image1->AddMenuCommand(PrintPictureCommand, PrintPictureKey, [this] { PrintPicture(); });
    SetPrintSource([this] { return Report(); });
    Image1->OnPointerMove = [this](TPoint at) { PointerMoved(at); };
    Image1->OnPointerLeave = [this] { PointerLeft(); };
    Image1->OnEnter = [this](TControl* previous) { ChartEntered(previous); };
    Image1->OnExit = [this] { ChartLeft(); };
    Image1->OnKey = [this](TPictureKey key) { return ChartKey(key); };

    // The raster is white and the pen at its first width, 1, as the grid needs.
    DrawGrid(Image1->Canvas());
    DescribeChart(ChartDescription(m_record, {}));
    CurveCounter = 0;
}

void TForm1::Button1Click()
{
    Edit2->SetEnabled(false);
    Edit3->SetEnabled(false);
    Edit2->SetHint(LockedTimesHint);
    Edit3->SetHint(LockedTimesHint);

    ++CurveCounter;
    Image1->Canvas().Pen().SetColor(CurveColours[static_cast<std::size_t>(CurveCounter - 1)]);
    if (CurveCounter == static_cast<std::int32_t>(CurveColours.size()))
        CurveCounter = 0;

    const double k = StrToFloat(Edit1->Text());
    const double t1 = StrToFloat(Edit2->Text());
    const double t2 = StrToFloat(Edit3->Text());
    CalculateCurve(k, t1, t2);

    TLabel* const axisLabels[] = {Label16, Label17, Label18, Label19};
    std::array<std::string, AxisLabelTimes.size()> axisValues;
    for (std::size_t i = 0; i < AxisLabelTimes.size(); ++i) {
        axisValues[i] = FloatToStrF(CurvePointAt(AxisLabelTimes[i]).X, ffGeneral, WindowNumberDigits);
        axisLabels[i]->SetCaption(axisValues[i]);
        // The last one runs past the window's edge; the whole value is one pointer away.
        axisLabels[i]->SetHint(axisValues[i]);
    }

    // Listed before it is drawn: where plotting fails part-way, the segments drawn so far stay,
    // and the calculation's table is whole.
    m_record.Add(Image1->Canvas().Pen().Color(), {k, t1, t2, Edit2->Text(), Edit3->Text()}, CurveTable);
    DescribeChart(ChartDescription(m_record, axisValues));
    // A pointer resting on the chart reads the new curve at once, as it reads the others.
    if (m_readoutShown)
        ShowReadout(m_readoutPoint, TAnnouncement::Quiet);
    else if (m_pointerOver)
        ShowReadout(NearestPoint(m_record, m_pointerX), TAnnouncement::Quiet);
    PlotCurve(Image1->Canvas());
}

void TForm1::Button2Click()
{
    EraseChart(Image1->Canvas());
    DrawGrid(Image1->Canvas());
    m_record.Clear();
    HideReadout();
    m_readoutPoint = 0;
    DescribeChart(ChartDescription(m_record, {}));

    for (TLabel* label : {Label16, Label17, Label18, Label19}) {
        label->SetCaption(BlankAxisLabel);
        label->SetHint("");
    }

    CurveCounter = 0;

    for (TEdit* edit : {Edit1, Edit2, Edit3})
        edit->SetText("");
    Edit2->SetEnabled(true);
    Edit3->SetEnabled(true);
    Edit2->SetHint("");
    Edit3->SetHint("");
    // Starting over starts at k, as the program does.
    Edit1->SetFocus();
}

void TForm1::Button3Click() { Close(); }

void TForm1::DescribeChart(std::string description)
{
    m_description = std::move(description);
    m_description.append(" Значения в точках: ").append(ShortCutText(ReadChartKey)).append(", затем стрелки.");
    Image1->SetDescription(m_description);
    // The readout names every listed curve already, where the pointer is.
    Image1->SetHint(m_readoutShown ? std::string_view() : m_description);
}

void TForm1::CopyValuesTable()
{
    if (!m_record.Empty())
        SetClipboardText(ValuesTable(m_record));
}

TReportPicture TForm1::Report() const
{
    const std::array<std::string, 4> axisValues{Label16->Caption(), Label17->Caption(), Label18->Caption(), Label19->Caption()};
    return ChartReport(Image1->Raster(), m_record, axisValues);
}

void TForm1::SavePicture()
{
    const TReportPicture report = Report();
    // Where the dialog cannot offer a choice, the first format is the picture's pixels, and
    // SaveSvg offers the other.
    SaveFileAs(PictureBaseName, PictureFormats, [&](std::size_t format) {
        return format == 0 ? EncodePng(RenderReportPicture(report, ReportScale(ScreenScale()))) : ChartReportSvg(report, m_record);
    });
}

void TForm1::SaveSvg()
{
    const TReportPicture report = Report();
    SaveFileAs(PictureBaseName, std::span(PictureFormats).last(1), [&](std::size_t) { return ChartReportSvg(report, m_record); });
}

void TForm1::CopyPicture() { SetClipboardPicture(RenderReportPicture(Report(), ReportScale(ScreenScale()))); }

void TForm1::PrintPicture() { PrintReportPicture(Report()); }

void TForm1::ReadChartFromKeyboard()
{
    if (!Image1->Focused())
        Image1->SetFocus();
}

void TForm1::ShowReadout(int t, TAnnouncement announcement)
{
    const int last = LastReadablePoint(m_record);
    if (last == 0) {
        HideReadout();
        return;
    }
    m_readoutPoint = std::clamp(t, 1, last);
    BuildReadout(m_record, m_readoutPoint, m_readout);
    Image1->ShowReadout(m_readout, announcement);
    if (!m_readoutShown) {
        m_readoutShown = true;
        Image1->SetHint("");
    }
}

void TForm1::HideReadout()
{
    if (!m_readoutShown)
        return;
    m_readoutShown = false;
    Image1->HideReadout();
    Image1->SetHint(m_description);
}

void TForm1::PointerMoved(TPoint at)
{
    m_pointerOver = true;
    m_pointerX = at.x;
    const int t = NearestPoint(m_record, at.x);
    // Most moves stay on the same point: nothing to draw again.
    if (t == 0 || (m_readoutShown && t == m_readoutPoint))
        return;
    ShowReadout(t, TAnnouncement::Quiet);
}

void TForm1::PointerLeft()
{
    m_pointerOver = false;
    if (!Image1->Focused())
        HideReadout();
}

void TForm1::ChartEntered(TControl* previous)
{
    if (previous != nullptr && previous != Image1)
        m_returnFocus = previous;
    if (!m_readoutShown)
        ShowReadout(m_readoutPoint == 0 ? 1 : m_readoutPoint, TAnnouncement::Announce);
}

void TForm1::ChartLeft()
{
    if (!m_pointerOver)
        HideReadout();
}

bool TForm1::ChartKey(TPictureKey key)
{
    const auto* lockedBox = dynamic_cast<const TEdit*>(m_returnFocus);
    const bool canReturn = m_returnFocus != nullptr && (lockedBox == nullptr || lockedBox->Enabled());
    switch (key) {
    case TPictureKey::Escape:
        HideReadout();
        if (canReturn)
            m_returnFocus->SetFocus();
        else
            SelectNext(m_returnFocus, true);
        return true;
    case TPictureKey::Tab: SelectNext(m_returnFocus, true); return true;
    case TPictureKey::ShiftTab: SelectNext(m_returnFocus, false); return true;
    default: break;
    }

    const int last = LastReadablePoint(m_record);
    if (last == 0)
        return true;
    const int at = m_readoutPoint == 0 ? 1 : m_readoutPoint;
    int t = at;
    switch (key) {
    case TPictureKey::Left: t = at - 1; break;
    case TPictureKey::Right: t = at + 1; break;
    case TPictureKey::Home: t = 1; break;
    case TPictureKey::End: t = last; break;
    // As on a slider: Page Up goes on along the axis, Page Down back.
    case TPictureKey::PageUp: t = at + ReadoutPageStep; break;
    case TPictureKey::PageDown: t = at - ReadoutPageStep; break;
    default: break;
    }
    ShowReadout(t, TAnnouncement::Announce);
    return true;
}
