#pragma once

// The main window: built from MainWindowLayout, with a reference to each control under its
// name and the published handlers that the layout binds to the three buttons. The handlers
// only move values between the controls, the model and the chart, and keep the record of the
// listed curves, the chart's description for a screen reader and the tooltips in step; no
// handler catches a failure, which ends the command where it arises and goes to the
// application's report. Two commands take results out for a report, from the keyboard and the
// chart's context menu. The chart's readout follows the pointer, a finger or the arrow keys.

#include "platform/controls/Forms.h"
#include "platform/controls/Report.h"
#include "ui/CurveRecord.h"

#include <cstdint>
#include <string>

// The curves drawn since the last clear, modulo 3: it picks the next curve's colour.
extern std::int32_t CurveCounter;

class TForm1 : public TForm {
public:
    TForm1();

    TEdit* const Edit1 = Component<TEdit>("Edit1");
    TEdit* const Edit2 = Component<TEdit>("Edit2");
    TEdit* const Edit3 = Component<TEdit>("Edit3");
    TLabel* const Label1 = Component<TLabel>("Label1");
    TLabel* const Label2 = Component<TLabel>("Label2");
    TLabel* const Label3 = Component<TLabel>("Label3");
    TButton* const Button1 = Component<TButton>("Button1");
    TImage* const Image1 = Component<TImage>("Image1");
    TLabel* const Label4 = Component<TLabel>("Label4");
    TLabel* const Label5 = Component<TLabel>("Label5");
    TLabel* const Label6 = Component<TLabel>("Label6");
    TLabel* const Label7 = Component<TLabel>("Label7");
    TLabel* const Label8 = Component<TLabel>("Label8");
    TLabel* const Label9 = Component<TLabel>("Label9");
    TLabel* const Label10 = Component<TLabel>("Label10");
    TLabel* const Label11 = Component<TLabel>("Label11");
    TLabel* const Label12 = Component<TLabel>("Label12");
    TLabel* const Label13 = Component<TLabel>("Label13");
    TLabel* const Label14 = Component<TLabel>("Label14");
    TLabel* const Label15 = Component<TLabel>("Label15");
    TLabel* const Label16 = Component<TLabel>("Label16");
    TLabel* const Label17 = Component<TLabel>("Label17");
    TLabel* const Label18 = Component<TLabel>("Label18");
    TLabel* const Label19 = Component<TLabel>("Label19");
    TLabel* const Label21 = Component<TLabel>("Label21");
    TLabel* const Label22 = Component<TLabel>("Label22");
    TLabel* const Label23 = Component<TLabel>("Label23");
    TLabel* const Label25 = Component<TLabel>("Label25");
    TBevel* const Bevel1 = Component<TBevel>("Bevel1");
    TLabel* const Label24 = Component<TLabel>("Label24");
    TLabel* const Label26 = Component<TLabel>("Label26");
    TLabel* const Label27 = Component<TLabel>("Label27");
    TLabel* const Label20 = Component<TLabel>("Label20");
    TLabel* const Label28 = Component<TLabel>("Label28");
    TLabel* const Label29 = Component<TLabel>("Label29");
    TLabel* const Label30 = Component<TLabel>("Label30");
    TLabel* const Label31 = Component<TLabel>("Label31");
    TLabel* const Label32 = Component<TLabel>("Label32");
    TButton* const Button2 = Component<TButton>("Button2");
    TButton* const Button3 = Component<TButton>("Button3");

    // Calculate: locks t1 and t2, picks the next colour, reads k, t1 and t2, fills the curve
    // table, writes the four axis values and plots the curve over the ones before.
    void Button1Click();
    // Clear: the empty grid, blank axis values, empty boxes with t1 and t2 unlocked.
    void Button2Click();
    // Exit: closes the window, as its close box does.
    void Button3Click();

    // The listed curves' table on the clipboard, as a spreadsheet takes it; nothing before a
    // curve or after a clear.
    void CopyValuesTable();
    // The chart for a report (ChartReport), saved where the user chooses as a PNG file of its
    // pixels at the screen's scale or as an SVG file; copied as a picture; printed.
    void SavePicture();
    void SaveSvg();
    void CopyPicture();
    void PrintPicture();

    // The chart's readout from the keyboard: the chart takes the focus from wherever it is.
    void ReadChartFromKeyboard();

private:
    TReportPicture Report() const;

    // What a screen reader says of the chart, and its tooltip while there is no readout.
    void DescribeChart(std::string description);

    // The readout: at point t, shown or taken away; the keys, the pointer and the focus that
    // move it.
    void ShowReadout(int t, TAnnouncement announcement);
    void HideReadout();
    void PointerMoved(TPoint at);
    void PointerLeft();
    void ChartEntered(TControl* previous);
    void ChartLeft();
    bool ChartKey(TPictureKey key);

    // The last curves since the clear, with their tables and vertices: the readout, the copied
    // table and the description read them. Its tables are allocated once, with the window.
    CurveRecord m_record;
    std::string m_description;
    // The readout's point, kept while it is hidden so that the keys start where it last stood; 0
    // before the first. Whether it is shown, and whether the pointer is over the chart.
    int m_readoutPoint = 0;
    bool m_readoutShown = false;
    bool m_pointerOver = false;
    int m_pointerX = 0;  // the raster's column under the pointer, while it is over the chart
    TReadout m_readout;
    // Where the focus was before the chart took it: Escape gives it back, and Tab goes on from there.
    TControl* m_returnFocus = nullptr;
};

// The main window: null until it is created, set before its constructor runs, and null again
// when that constructor fails.
extern TForm1* Form1;
