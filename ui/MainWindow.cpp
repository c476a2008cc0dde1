#include "ui/MainWindow.h"

#include "ui/MainWindowLayout.h"

#include <array>

TForm1* Form1 = nullptr;

TForm1::TForm1()
    : TForm(MainWindowLayout)
{
    static constexpr std::array<TPublishedMethod<TForm1>, 3> handlers{{
        {"Button1Click", &TForm1::Button1Click},
        {"Button2Click", &TForm1::Button2Click},
        {"Button3Click", &TForm1::Button3Click},
    }};
    BindEvents<TForm1>(*this, handlers);
}

// Not yet: calculate and clear arrive with the grid on the chart.
void TForm1::Button1Click() {}

void TForm1::Button2Click() {}

void TForm1::Button3Click() { Close(); }
