// The toolkit's floor for start-up and memory: one Qt Widgets window holding one label, and
// nothing of the program. Its client area has the program's size, so that both pay for the same
// backing store, and the label is Cyrillic, so that both load a font with those glyphs.
#include <QApplication>
#include <QLabel>
#include <QWidget>

namespace {
constexpr int clientWidth = 707;
constexpr int clientHeight = 424;
}

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setFixedSize(clientWidth, clientHeight);
    QLabel label(QStringLiteral("Метка"), &window);
    window.show();
    return QApplication::exec();
}
