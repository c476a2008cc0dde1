// What the window offers beyond its commands: the keypad's decimal key types the separator the
// numbers are read with, and the axis values and the chart can be copied.

#include "tests/qt/window/WindowTest.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QTest>

#include <utility>

namespace {

class CopyAndKeypadTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        ShowActive();
        // Nothing of an earlier test, or of this one's start, can pass for what is copied.
        QGuiApplication::clipboard()->clear();
    }

    static void Calculate(const char* k, const char* t1, const char* t2)
    {
        Form1->Edit1->SetText(k);
        Form1->Edit2->SetText(t1);
        Form1->Edit3->SetText(t2);
        QTest::mouseClick(QtWidget(Form1->Button1), Qt::LeftButton);
        QCoreApplication::processEvents();
    }

    // The chart's raster, read pixel by pixel from the canvas.
    static QImage Raster()
    {
        const TRaster& raster = Form1->Image1->Canvas().Raster();
        QImage image(raster.Width(), raster.Height(), QImage::Format_RGB32);
        for (int y = 0; y < raster.Height(); ++y)
            for (int x = 0; x < raster.Width(); ++x)
                image.setPixel(x, y, 0xFF000000u | raster.Pixel(x, y));
        return image;
    }

    static QImage ClipboardImage() { return QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32); }

    // Opens the control's context menu as a right click does and chooses the item `text`.
    static bool ChooseFromContextMenu(QWidget* control, const QString& text)
    {
        bool chosen = false;
        const bool shown = WithPopup(
            [control] {
                const QPoint at(3, 3);
                QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, control->mapToGlobal(at));
                QApplication::sendEvent(control, &menuEvent);
            },
            [&](QMenu& menu) {
                for (QAction* action : menu.actions()) {
                    if (action->text() == text) {
                        menu.setActiveAction(action);
                        QTest::keyClick(&menu, Qt::Key_Return);
                        chosen = true;
                        return;
                    }
                }
            });
        // The menu had the focus. A window manager hands it back to the window when the menu
        // closes; on the offscreen platform the test does.
        QtWidget(Form1)->activateWindow();
        return shown && chosen && QTest::qWaitForWindowActive(QtWidget(Form1));
    }

    ScopedSeparator m_comma{U','};
};

// Whatever the keypad's decimal key sends, "." or "," by the keyboard layout, it types the
// separator; the main keyboard's keys type themselves. U+066B, the Arabic decimal separator,
// shows that the separator is the conversions' own, not one of the two keys.
TEST_F(CopyAndKeypadTest, TheKeypadsDecimalKeyTypesTheSeparator)
{
    struct Row {
        const char* name;
        char32_t separator;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* typed;
    };
    const Row rows[] = {
        {"comma, keypad period", U',', Qt::Key_Period, Qt::KeypadModifier, "1,5"},
        {"comma, keypad comma", U',', Qt::Key_Comma, Qt::KeypadModifier, "1,5"},
        {"point, keypad comma", U'.', Qt::Key_Comma, Qt::KeypadModifier, "1.5"},
        {"point, keypad period", U'.', Qt::Key_Period, Qt::KeypadModifier, "1.5"},
        {"arabic separator, keypad period", U'\u066B', Qt::Key_Period, Qt::KeypadModifier, "1\u066B5"},
        {"comma, main keyboard period", U',', Qt::Key_Period, Qt::NoModifier, "1.5"},
        {"point, main keyboard comma", U'.', Qt::Key_Comma, Qt::NoModifier, "1,5"},
    };
    for (const Row& row : rows) {
        const ScopedSeparator separator(row.separator);
        for (TEdit* box : {Form1->Edit1, Form1->Edit2, Form1->Edit3}) {
            SCOPED_TRACE(testing::Message() << row.name << ", " << QtWidget(box)->objectName().toStdString());
            box->SetText("");
            QtWidget(box)->setFocus();
            QTest::keyClick(QtWidget(box), Qt::Key_1, Qt::KeypadModifier);
            QTest::keyClick(QtWidget(box), row.key, row.modifiers);
            QTest::keyClick(QtWidget(box), Qt::Key_5, Qt::KeypadModifier);
            EXPECT_EQ(box->Text(), row.typed);
        }
    }
}

// Typed on the keypad alone, the numbers are read: k = 1.5, t1 = 2.5, t2 = 2.5 put 100 / 5 = 20
// under the last grid line and 25 / 5 = 5 under the first.
TEST_F(CopyAndKeypadTest, NumbersTypedOnTheKeypadAreRead)
{
    const std::pair<TEdit*, Qt::Key> boxes[] = {
        {Form1->Edit1, Qt::Key_1}, {Form1->Edit2, Qt::Key_2}, {Form1->Edit3, Qt::Key_2}};
    for (const auto& [box, digit] : boxes) {
        QtWidget(box)->setFocus();
        QTest::keyClick(QtWidget(box), digit, Qt::KeypadModifier);
        QTest::keyClick(QtWidget(box), Qt::Key_Period, Qt::KeypadModifier);
        QTest::keyClick(QtWidget(box), Qt::Key_5, Qt::KeypadModifier);
    }
    EXPECT_EQ(Form1->Edit2->Text(), "2,5");
    const Automation::BoxCatcher boxesShown;
    QTest::mouseClick(QtWidget(Form1->Button1), Qt::LeftButton);
    EXPECT_TRUE(QtBoxes(boxesShown).empty());
    EXPECT_EQ(Form1->Label16->Caption(), "5");
    EXPECT_EQ(Form1->Label19->Caption(), "20");
}

// An axis value selected with the mouse is copied by Ctrl+C, the click having given the label
// the focus, or by its menu. 1, 1, 2: 25/3 and 100/3 in fifteen digits.
TEST_F(CopyAndKeypadTest, AnAxisValueSelectedWithTheMouseIsCopied)
{
    Calculate("1", "1", "2");
    TLabel* const first = Form1->Label16;
    ASSERT_EQ(first->Caption(), "8,33333333333333");
    const int middle = QtWidget(first)->height() / 2;
    QTest::mousePress(QtWidget(first), Qt::LeftButton, Qt::NoModifier, QPoint(0, middle));
    QTest::mouseMove(QtWidget(first), QPoint(QtWidget(first)->width() - 1, middle));
    QTest::mouseRelease(QtWidget(first), Qt::LeftButton, Qt::NoModifier, QPoint(QtWidget(first)->width() - 1, middle));
    EXPECT_EQ(QtWidget(first)->selectedText(), "8,33333333333333");
    EXPECT_EQ(QApplication::focusWidget(), QtWidget(first));
    QTest::keyClick(QtWidget(first), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "8,33333333333333");

    TLabel* const last = Form1->Label19;
    ASSERT_TRUE(ChooseFromContextMenu(QtWidget(last), QStringLiteral("Выделить всё")));
    ASSERT_TRUE(ChooseFromContextMenu(QtWidget(last), QStringLiteral("Копировать")));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "33,3333333333333");
}

// Three curves over the grid, then the chart goes to the clipboard as the picture for a report
// holds it, its raster pixel for pixel at (18, 20): by its context menu, and by Ctrl+C after a
// click on it.
TEST_F(CopyAndKeypadTest, TheChartIsCopiedAsThePictureForAReport)
{
    Calculate("2", "5", "5");
    for (const char* k : {"0,5", "1"}) {
        Form1->Edit1->SetText(k);
        QTest::mouseClick(QtWidget(Form1->Button1), Qt::LeftButton);
    }
    const QImage raster = Raster();
    ASSERT_EQ(raster.size(), QSize(401, 201));

    ASSERT_TRUE(ChooseFromContextMenu(QtWidget(Form1->Image1), QStringLiteral("Копировать")));
    const QImage picture = ClipboardImage();
    EXPECT_EQ(picture.copy(18, 20, 401, 201), raster);

    QGuiApplication::clipboard()->clear();
    ASSERT_TRUE(ClipboardImage().isNull());
    QTest::mouseClick(QtWidget(Form1->Image1), Qt::LeftButton, Qt::NoModifier, QPoint(200, 100));
    EXPECT_EQ(QApplication::focusWidget(), QtWidget(Form1->Image1));
    QTest::keyClick(QtWidget(Form1->Image1), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(ClipboardImage(), picture);

    // A copy, not a view: the chart drawn over since leaves the clipboard's picture as it was.
    QTest::mouseClick(QtWidget(Form1->Button2), Qt::LeftButton);
    EXPECT_NE(Raster(), raster);
    EXPECT_EQ(ClipboardImage(), picture);
}

// Ctrl+C in a box copies the box's own selection, not the chart.
TEST_F(CopyAndKeypadTest, CtrlCInABoxCopiesItsText)
{
    Form1->Edit1->SetText("2,5");
    QtWidget(Form1->Edit1)->setFocus();
    QtWidget(Form1->Edit1)->selectAll();
    QTest::keyClick(QtWidget(Form1->Edit1), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "2,5");
    EXPECT_TRUE(QGuiApplication::clipboard()->image().isNull());
}

} // namespace
