/*
 * Reopens the main window, destroying the old one before CreateForm overwrites the Form1 pointer.
 */
#include "tools/session/MainWindow.h"

#include "ui/MainWindow.h"

void OpenMainWindow()
{
    if (Form1 != nullptr)
        Application->DestroyForm(Form1);
    ReadLocaleDecimalSeparator();
    Application->CreateForm(Form1);
    Form1->Show();
    Automation::ProcessEvents();
}
