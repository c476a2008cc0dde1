#include "ui/MainWindow.h"

#include "ui/MainWindowLayout.h"
#include "ui/ValuesTable.h"

#include "chart/Chart.h"
#include "model/Curve.h"
#include "platform/canvas/Png.h"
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

// The results out for a report: the table of the last curve drawn, and the chart as a picture.
constexpr TShortCut CopyTableKey{.letter = 'C', .control = true, .shift = true};
constexpr TShortCut SavePictureKey{.letter = 'S', .control = true};
constexpr std::string_view CopyTableCommand = "Копировать таблицу значений";
constexpr std::string_view SavePictureCommand = "Сохранить рисунок…";
constexpr std::string_view PictureFileName = "График.png";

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
    Image1->AddMenuCommand(CopyTableCommand, CopyTableKey, [this] { CopyValuesTable(); });
    Image1->AddMenuCommand(SavePictureCommand, SavePictureKey, [this] { SavePicture(); });

    // The raster is white and the pen at its first width, 1, as the grid needs.
    DrawGrid(Image1->Canvas());
    DescribeChart(ChartDescription(0, {}, 0, 0, {}));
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

    // Described before it is drawn: where plotting fails partway, the segments drawn so far stay.
    m_lastCurves[m_curvesDrawn % m_lastCurves.size()] = {Image1->Canvas().Pen().Color(), k};
    ++m_curvesDrawn;
    const std::size_t described = static_cast<std::size_t>(std::min<std::uint64_t>(m_curvesDrawn, m_lastCurves.size()));
    std::array<DrawnCurve, DescribedCurveCount> inOrder{};
    for (std::size_t i = 0; i < described; ++i)
        inOrder[i] = m_lastCurves[(m_curvesDrawn - described + i) % m_lastCurves.size()];
    DescribeChart(ChartDescription(m_curvesDrawn, std::span(inOrder).first(described), t1, t2, axisValues));
    PlotCurve(Image1->Canvas());
    // Only a whole curve's table: a calculation that failed part-way rewrote part of CurveTable.
    m_drawnTable = CurveTable;
    m_hasDrawnTable = true;
}

void TForm1::Button2Click()
{
    EraseChart(Image1->Canvas());
    DrawGrid(Image1->Canvas());
    m_curvesDrawn = 0;
    m_hasDrawnTable = false;
    DescribeChart(ChartDescription(0, {}, 0, 0, {}));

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

void TForm1::DescribeChart(const std::string& description)
{
    Image1->SetDescription(description);
    Image1->SetHint(description);
}

void TForm1::CopyValuesTable()
{
    if (m_hasDrawnTable)
        SetClipboardText(ValuesTable(m_drawnTable));
}

void TForm1::SavePicture()
{
    SaveFileAs(PictureFileName, EncodePng(Snapshot(ChartWithAxisTexts)));
}
