// What a student at the lab PC needs of the window beyond the commands: the locked t1 and t2
// still readable, the whole axis values and the chart's legend one pointer away, the focus
// back in the k box after a clear, an error box as wide as its caption, and the results out
// for a report: the table of the last curve on the clipboard and the chart saved as a picture.

#include "tests/qt/window/WindowTest.h"
#include "tests/support/Lines.h"

#include "platform/controls/Readability.h"
#include "platform/numeric/Conversions.h"
#include "ui/MainWindowLayout.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Relative luminance and contrast as the accessibility guidelines define them (WCAG 2).
double Luminance(QRgb colour)
{
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(colour)) + 0.7152 * linear(qGreen(colour)) + 0.0722 * linear(qBlue(colour));
}

double Contrast(QRgb first, QRgb second)
{
    const double a = Luminance(first);
    const double b = Luminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

class ReportTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        ShowActive();
        QGuiApplication::clipboard()->setText(Untouched);
    }

    static void Calculate(const char* k, const char* t1 = "5", const char* t2 = "5")
    {
        Form1->Edit1->SetText(k);
        if (Form1->Edit2->Enabled())
            Form1->Edit2->SetText(t1);
        if (Form1->Edit3->Enabled())
            Form1->Edit3->SetText(t2);
        QTest::mouseClick(QtWidget(Form1->Button1), Qt::LeftButton);
        QCoreApplication::processEvents();
    }

    static std::string Clipboard() { return QGuiApplication::clipboard()->text().toStdString(); }

    // Answers the next file dialog as a person would: types `path` and presses Save; records
    // the name the dialog offered.
    static void AnswerFileDialog(const QString& path, QString* offered)
    {
        auto* timer = new QTimer;
        timer->setInterval(0);
        QObject::connect(timer, &QTimer::timeout, [timer, path, offered] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr || !dialog->isVisible())
                return;
            timer->stop();
            timer->deleteLater();
            if (offered != nullptr && !dialog->selectedFiles().isEmpty())
                *offered = dialog->selectedFiles().front();
            dialog->selectFile(path);
            QMetaObject::invokeMethod(dialog, "accept");  // as the Save button does
        });
        timer->start();
    }

    ScopedSeparator m_comma{U','};
    static inline const QString Untouched = QStringLiteral("what the clipboard held");
};

// --- Readable and whole ---------------------------------------------------------------------

// The test's own contrast of Qt's colours measures as the program's does.
TEST(Contrast, MeasuresQtColoursAsTheProgramDoes)
{
    EXPECT_NEAR(Contrast(qRgb(0x12, 0x34, 0x56), qRgb(0xEF, 0xEF, 0xEF)), ContrastRatio(0x123456, 0xEFEFEF), 1e-9);
}

// Locked after a calculation, t1 and t2 still read at 4.5 : 1: the colours of the palette the box
// is drawn with, and the darkest pixel of the text as it is painted, against the box's field.
TEST_F(ReportTest, LockedTimesAreDrawnReadablyAndSayWhyTheyAreLocked)
{
    Calculate("2");
    for (TEdit* box : {Form1->Edit2, Form1->Edit3}) {
        SCOPED_TRACE(box->Name());
        ASSERT_FALSE(box->Enabled());
        const QPalette& colours = QtWidget(box)->palette();
        const QRgb text = colours.color(QPalette::Disabled, QPalette::Text).rgb();
        const QRgb field = colours.color(QPalette::Disabled, QPalette::Base).rgb();
        EXPECT_GE(Contrast(text, field), 4.5);

        const QImage shot = QtWidget(box)->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRgb inside = shot.pixel(shot.width() - 4, shot.height() / 2);  // past the text
        QRgb darkest = inside;
        for (int y = 2; y < shot.height() - 2; ++y)
            for (int x = 2; x < shot.width() / 2; ++x)
                if (Luminance(shot.pixel(x, y)) < Luminance(darkest))
                    darkest = shot.pixel(x, y);
        EXPECT_GE(Contrast(darkest, inside), 4.5) << "the text \"5\" as painted";

        EXPECT_EQ(box->Hint(), "t1 и t2 не меняются до нажатия «Очистить»");
        // The tooltip shows on the locked box itself.
        const QPoint middle = QtWidget(box)->rect().center();
        QHelpEvent help(QEvent::ToolTip, middle, QtWidget(box)->mapToGlobal(middle));
        QApplication::sendEvent(QtWidget(box), &help);
        EXPECT_TRUE(QToolTip::isVisible());
        EXPECT_EQ(QToolTip::text().toStdString(), box->Hint());
        QToolTip::hideText();
    }
    QTest::mouseClick(QtWidget(Form1->Button2), Qt::LeftButton);
    EXPECT_EQ(Form1->Edit2->Hint(), "");
    EXPECT_EQ(Form1->Edit3->Hint(), "");
}

// Label19 runs past the window's edge; each axis value's tooltip holds it whole, and the chart's
// tooltip tells which curve is which, as its description does.
TEST_F(ReportTest, TheAxisValuesAndTheChartsLegendAreOnePointerAway)
{
    Calculate("1", "1", "2");
    EXPECT_EQ(Form1->Label19->Caption(), "33,3333333333333");
    const TBounds last = Form1->Label19->Bounds();
    EXPECT_GT(last.left + last.width, MainWindowLayout.clientWidth) << "the value runs past the edge";
    const TLabel* const values[] = {Form1->Label16, Form1->Label17, Form1->Label18, Form1->Label19};
    for (const TLabel* value : values)
        EXPECT_EQ(value->Hint(), value->Caption()) << value->Name();

    Calculate("0,5");
    EXPECT_EQ(Form1->Image1->Hint(), Form1->Image1->Description());
    EXPECT_EQ(Form1->Image1->Hint(),
              "Кривых: 2; t1 = 1; t2 = 2. Чёрная: k = 1. Зелёная: k = 0,5. "
              "Под осью t/(t1 + t2): 8,33333333333333; 16,6666666666667; 25; 33,3333333333333. Значения в точках: Ctrl+G, затем стрелки.");

    QTest::mouseClick(QtWidget(Form1->Button2), Qt::LeftButton);
    for (const TLabel* value : values)
        EXPECT_EQ(value->Hint(), "") << value->Name();
    EXPECT_EQ(Form1->Image1->Hint(), "Сетка без кривых. Значения в точках: Ctrl+G, затем стрелки.");
}

// «Очистить» starts over where the program starts: in the k box, so that the next Tab goes to
// t1, not to «Выход».
TEST_F(ReportTest, AfterAClearTheFocusIsInTheKBox)
{
    Calculate("2");
    QtWidget(Form1->Button2)->setFocus();
    QTest::keyClick(QtWidget(Form1->Button2), Qt::Key_Space);
    EXPECT_EQ(QApplication::focusWidget(), QtWidget(Form1->Edit1));
    EXPECT_EQ(Form1->ActiveControl(), Form1->Edit1);
    QTest::keyClicks(QApplication::focusWidget(), "3");
    EXPECT_EQ(Form1->Edit1->Text(), "3");
}

// A short message makes a narrow box; it is still as wide as its caption in bold, with
// room for a title bar's icon and buttons (each about 24 pixels at 96 dpi).
TEST_F(ReportTest, TheErrorBoxIsAsWideAsItsCaptionNeeds)
{
    Automation::BoxCatcher catcher;
    // The shortest text a box can have.
    Form1->Button1->OnClick = [] { throw Exception("!"); };
    QTest::mouseClick(QtWidget(Form1->Button1), Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_EQ(QtBoxes(catcher).size(), 1u);
    QFont bold = QApplication::font();
    bold.setBold(true);
    const int caption = QFontMetrics(bold).horizontalAdvance(QtBoxes(catcher).front().caption);
    EXPECT_GE(QtBoxes(catcher).front().size.width(), caption + 4 * 24);
}

// --- The table on the clipboard -------------------------------------------------------------

TEST_F(ReportTest, TheChartsContextMenuCopiesTheTableAndOffersToSaveThePicture)
{
    Calculate("2");
    QStringList items;
    const bool shown = WithPopup(
        [] {
            const QPoint at(200, 100);
            QContextMenuEvent menu(QContextMenuEvent::Mouse, at, QtWidget(Form1->Image1)->mapToGlobal(at));
            QApplication::sendEvent(QtWidget(Form1->Image1), &menu);
        },
        [&items](QMenu& menu) {
            for (QAction* action : menu.actions())
                items << action->text();
            for (QAction* action : menu.actions()) {
                if (action->text().startsWith(QStringLiteral("Копировать таблицу значений"))) {
                    menu.setActiveAction(action);
                    QTest::keyClick(&menu, Qt::Key_Return);
                    return;
                }
            }
        });
    ASSERT_TRUE(shown);
    ASSERT_EQ(items.size(), 4) << items.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(items[0], QStringLiteral("Копировать"));
    EXPECT_TRUE(items[1].startsWith(QStringLiteral("Копировать таблицу значений\t"))) << items[1].toStdString();
    EXPECT_TRUE(items[2].startsWith(QStringLiteral("Сохранить рисунок…\t"))) << items[2].toStdString();
    EXPECT_TRUE(items[3].startsWith(QStringLiteral("Печать…\t"))) << items[3].toStdString();
    // The times, the header and a row a point.
    EXPECT_EQ(Lines(Clipboard()).size(), 102u);
}

// --- The picture ----------------------------------------------------------------------------

// Ctrl+S saves the chart for a report as a PNG file: the raster pixel for pixel, the texts
// around it, the last axis value whole, and the legend; the clipboard gets the same picture.
TEST_F(ReportTest, ThePictureIsTheChartWithItsTextsAndALegend)
{
    Calculate("2", "1", "2");
    Calculate("0,5");
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("отчёт.png"));
    QString offered;
    AnswerFileDialog(path, &offered);
    Automation::BoxCatcher catcher;
    QTest::keyClick(QtWidget(Form1->Edit1), Qt::Key_S, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_TRUE(QtBoxes(catcher).empty());
    EXPECT_EQ(QFileInfo(offered).fileName(), QStringLiteral("График.png"));

    QImage saved(path);
    ASSERT_FALSE(saved.isNull()) << "no picture at " << path.toStdString();
    saved = saved.convertToFormat(QImage::Format_RGB32);
    // Two legend rows of curves and one of the times, 16 pixels each, from y = 248.
    // As wide as 33,3333333333333 after x = 641 needs, at 7 pixels a character: 641 + 16 * 7 + 4.
    ASSERT_EQ(saved.size(), QSize(641 + 16 * 7 + 4 - 224, 248 + 3 * 16 + 4));
    // The chart at (242, 34) of the window stands at (18, 20).
    const QImage chart = QtPicture(*Form1->Image1).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(saved.copy(18, 20, 401, 201), chart);
    // The tick "1,0" at (226, 27) of the window, and the last axis value, 33,3333333333333,
    // beyond the window's edge at x = 707, which cut it there.
    EXPECT_GT(CountDark(saved, QRect(2, 13, 15, 13)), 10);
    EXPECT_GT(CountDark(saved, QRect(707 - 224, 226, 40, 13)), 0) << "the last axis value is cut";
    // The legend's samples: black for k = 2, green for k = 0,5.
    EXPECT_EQ(saved.pixel(30, 248 + 6) & 0xFFFFFF, clBlack);
    EXPECT_EQ(saved.pixel(30, 248 + 16 + 6) & 0xFFFFFF, clGreen);
    EXPECT_GT(CountDark(saved, QRect(48, 248, 120, 13)), 20) << "no text beside the sample";

    Form1->Image1->SetFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(Form1->Image1->Focused());
    Automation::Press(*Form1, {.key = Automation::Key::Letter, .letter = 'C', .control = true});
    const QImage copied = QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(copied.size(), saved.size());
    EXPECT_EQ(copied, saved);
    // Only the picture is there, nothing written beside it.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("отчёт.png")});
}

// The dialog offers both formats, PNG first; choosing SVG in it offers «График.svg».
TEST_F(ReportTest, TheSaveDialogOffersPngAndSvg)
{
    Calculate("2");
    QStringList filters;
    QString offeredAfterChoosing;
    auto* timer = new QTimer;
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || !dialog->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        filters = dialog->nameFilters();
        // As a person picks the second kind of file in the dialog's list of them.
        if (auto* kinds = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))) {
            kinds->setFocus();
            QTest::keyClick(kinds, Qt::Key_Down);
        }
        if (!dialog->selectedFiles().isEmpty())
            offeredAfterChoosing = QFileInfo(dialog->selectedFiles().front()).fileName();
        dialog->reject();
    });
    timer->start();
    QTest::keyClick(QtWidget(Form1->Edit1), Qt::Key_S, Qt::ControlModifier);
    QCoreApplication::processEvents();
    ASSERT_EQ(filters.size(), 2) << filters.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(filters[0], QStringLiteral("Рисунок PNG (*.png)"));
    EXPECT_EQ(filters[1], QStringLiteral("Рисунок SVG (*.svg)"));
    EXPECT_EQ(offeredAfterChoosing, QStringLiteral("График.svg"));
}

// A name ending in .svg is saved as SVG, whichever format the dialog showed.
TEST_F(ReportTest, ANameEndingInSvgIsSavedAsSvg)
{
    Calculate("2");
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("отчёт.SVG"));
    AnswerFileDialog(path, nullptr);
    QTest::keyClick(QtWidget(Form1->Edit1), Qt::Key_S, Qt::ControlModifier);
    QCoreApplication::processEvents();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray svg = file.readAll();
    EXPECT_TRUE(svg.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ")) << svg.left(80).toStdString();
    EXPECT_TRUE(svg.contains("<polyline")) << "no curve";
    EXPECT_TRUE(svg.contains("чёрная: k = 2")) << "no legend";
}

// A file that cannot be written is reported in the error box and leaves nothing behind: no file
// can be made in /proc, whoever the user is.
TEST_F(ReportTest, APictureThatCannotBeWrittenIsReportedAndLeavesNoFile)
{
    Calculate("2");
    const QString path = QStringLiteral("/proc/график.png");
    AnswerFileDialog(path, nullptr);
    Automation::BoxCatcher catcher;
    QTest::keyClick(QtWidget(Form1->Edit1), Qt::Key_S, Qt::ControlModifier);
    QCoreApplication::processEvents();
    ASSERT_EQ(QtBoxes(catcher).size(), 1u);
    const QString text = QtBoxes(catcher).front().text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("Не удалось сохранить файл «") + path + QStringLiteral("»: ")))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith(QLatin1Char('.'))) << text.toStdString();
    EXPECT_EQ(QtBoxes(catcher).front().icon, QMessageBox::Critical);
    EXPECT_FALSE(QFileInfo::exists(path));
    // The window goes on.
    QtWidget(Form1)->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(QtWidget(Form1)));
    Calculate("1");
    EXPECT_EQ(QtBoxes(catcher).size(), 1u);
}

} // namespace
