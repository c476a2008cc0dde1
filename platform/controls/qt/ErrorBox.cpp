// The error box on Qt: Qt's message box with the stop icon, widened to its caption.

#include "platform/controls/qt/Native.h"
#include "platform/controls/qt/Text.h"

#include "platform/controls/ErrorReport.h"

#include <QFont>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

namespace {

// What a title bar needs beside its caption: the window's icon and three buttons, each about as
// wide as the bar is high (24 pixels at 96 dpi), and their margins.
constexpr int TitleBarAllowance = 4 * 24 + 32;

} // namespace

void TApplication::ShowErrorBox(const TErrorText& message)
{
    const std::string text = message.Joined();
    QtBackend::ShowApplicationIcon();
    // Modal for the whole application, over the main form where it is shown.
    QMessageBox box(QtBackend::DialogOwner());
    box.setWindowModality(Qt::ApplicationModal);
    box.setIcon(QMessageBox::Critical);
    box.setWindowTitle(ToQString(m_title));
    // Before the text: the message holds what the user typed, which is never markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(ToQString(text));
    box.setStandardButtons(QMessageBox::Ok);
    // A short message makes a narrow box, whose title bar would cut the caption: the box is at
    // least as wide as the caption in bold, as title bars write it, and the bar's icon and
    // buttons beside it.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        QFont bold = box.font();
        bold.setBold(true);
        const int width = QFontMetrics(bold).horizontalAdvance(box.windowTitle()) + TitleBarAllowance;
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      grid->columnCount());
    }
    box.exec();
}
