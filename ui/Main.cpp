// operator-reliability: the one window of the calculator.

#include "ui/MainWindow.h"

#include "platform/controls/Forms.h"

int main(int argc, char* argv[])
{
    TApplication application(argc, argv);
    try {
        Application->CreateForm(Form1);
        Application->Run();
    } catch (const Exception& error) {
        // A failure at start-up: the window never opens, and the program still ends normally.
        Application->HandleException(error);
    }
    return 0;
}
