/*
 * Checks what becomes of an exception that escapes an event handler: one modal error box, after
 * which the window takes input as before. Two table tests first pin the pure text rules, the title
 * made from the program's path and the full stop added to a message. The window tests then throw
 * from replaced click handlers or from a bare QObject's event, let the event loop run, and read
 * from a BoxCatcher what was shown. The caption and final stop they expect there follow the same
 * rules as the tables.
 */
#include "tests/window/WindowTest.h"

#include "platform/controls/ErrorReport.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QTest>

namespace {

TEST(ApplicationTitle, IsTheFileNameCutAtTheFirstDotAndLowerCasedAfterItsFirstCharacter)
{
    struct Row {
        const char* name;
        const char* path;
        const char* expected;
    };
    // The dot is looked for in the file name alone: cut at the first dot of the whole path,
    // "/opt/app.d/v1.2/Tool" would lose its name. Characters are whole code points, not UTF-16
    // units: U+10400 is a surrogate pair, kept when first and lowered to U+10428 when second.
    const Row rows[] = {
        {"the program", "operator-reliability", "operator-reliability"},
        {"an upper-case name with an extension", "CALC.EXE", "Calc"},
        {"a path with directories", "/usr/local/bin/operator-reliability", "operator-reliability"},
        {"a capital first letter stays", "/usr/bin/Operator-Reliability", "Operator-reliability"},
        {"directories with dots", "/opt/app.d/v1.2/Tool", "Tool"},
        {"a name with several dots", "Report.Final.tar.gz", "Report"},
        {"a lower-case first letter stays", "calc", "calc"},
        {"mixed case after the first letter", "mYApp", "myapp"},
        {"a first character without case", "7ZIP.exe", "7zip"},
        {"a digraph first stays as it is", "\u01C4ABC", "\u01C4abc"},
        {"a Cyrillic name", "/home/user/ПРОГРАММА.bin", "Программа"},
        {"a first letter beyond the BMP stays whole", "\U00010400\U00010400", "\U00010400\U00010428"},
        {"a name that starts with a dot", "/tmp/.hidden", ""},
        {"a path that ends in a slash", "/usr/bin/", ""},
        {"nothing", "", ""},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ApplicationTitle(row.path), row.expected) << row.name;
}

TEST(FinalPeriod, IsAddedAfterAByteAboveTheFullStop)
{
    struct Row {
        const char* name;
        const char* message;
        const char* expected;
    };
    // The comparison is strict and unsigned, against 0x2E: "a-" (0x2D) and "Done." (0x2E) stay,
    // "a/" (0x2F) gains a stop. "значение" ends in byte 0xB5, which as a signed char would be -75
    // and wrongly count as below.
    const Row rows[] = {
        {"a letter", "Floating point overflow", "Floating point overflow."},
        {"an apostrophe, 0x27, is below", "'x'", "'x'"},
        {"the conversion message", "'' is not a valid floating point value", "'' is not a valid floating point value."},
        {"already a full stop", "Done.", "Done."},
        {"an exclamation mark, 0x21, is below", "Stop!", "Stop!"},
        {"a closing parenthesis, 0x29, is below", "(see above)", "(see above)"},
        {"a hyphen, 0x2D, is just below", "a-", "a-"},
        {"a slash, 0x2F, is just above", "a/", "a/."},
        {"a digit", "1E400", "1E400."},
        {"a question mark, 0x3F, is above", "Why?", "Why?."},
        {"a trailing space, 0x20, is below", "value ", "value "},
        {"a line break is below", "value\n", "value\n"},
        {"a Cyrillic letter: its last byte is above, unsigned", "значение", "значение."},
        {"a no-break space: its last byte 0xA0 is above", "5\u00A0", "5\u00A0."},
        {"empty stays empty", "", ""},
    };
    for (const Row& row : rows)
        EXPECT_EQ(WithFinalPeriod(row.message), row.expected) << row.name;
}

// Markup in the message, since a message quotes what the user typed.
constexpr const char* TypedMarkup = "'<b>5</b> &amp;' is not a valid floating point value";

TEST_F(MainWindowTest, AnErrorInAClickHandlerShowsOneBoxAndTheWindowGoesOn)
{
    ShowActive();
    // Replacing the handler makes the failure independent of the calculation; it changes Edit2
    // before throwing so that the test can tell whether that change is undone.
    Form1->Button1->OnClick = [] {
        Form1->Edit2->SetEnabled(false);
        throw EConvertError(TypedMarkup);
    };

    // Must exist before the click, since the box can open while the click is being handled. It
    // stays alive through both clicks, so the later count of 2 includes the first box.
    Automation::BoxCatcher catcher;
    QTest::mouseClick(QtWidget(Form1->Button1), Qt::LeftButton);
    QCoreApplication::processEvents();

    // ASSERT, not EXPECT: front() on an empty list would be undefined.
    ASSERT_EQ(QtBoxes(catcher).size(), 1u);
    const QtShownBox& box = QtBoxes(catcher).front();
    EXPECT_EQ(box.caption, TestTitle);
    EXPECT_EQ(box.text, QString::fromUtf8(TypedMarkup) + '.');
    EXPECT_EQ(box.icon, QMessageBox::Critical);
    // With Qt's automatic format the typed tags could be taken for rich text, showing a bold 5
    // instead of what the user entered.
    EXPECT_EQ(box.textFormat, Qt::PlainText);
    EXPECT_EQ(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(box.modality, Qt::ApplicationModal);

    // What the handler changed before it failed stays changed.
    EXPECT_FALSE(Form1->Edit2->Enabled());

    // The window works on: typing, and the same button again.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    QtWidget(Form1->Edit1)->setFocus();
    QTest::keyClicks(QtWidget(Form1->Edit1), "12,5");
    EXPECT_EQ(Form1->Edit1->Text(), "12,5");
    QTest::mouseClick(QtWidget(Form1->Button1), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(QtBoxes(catcher).size(), 2u);
    QTest::mouseClick(QtWidget(Form1->Button3), Qt::LeftButton);
    EXPECT_FALSE(QtWidget(Form1)->isVisible());
}

TEST_F(MainWindowTest, TheSilentErrorShowsNoBox)
{
    ShowActive();
    // Counting the runs tells a silenced exception from a click that never reached the handler;
    // the second click also shows that the first exception left the button working.
    int runs = 0;
    Form1->Button2->OnClick = [&runs] {
        ++runs;
        throw EAbort();
    };
    Automation::BoxCatcher catcher;
    QTest::mouseClick(QtWidget(Form1->Button2), Qt::LeftButton);
    QTest::mouseClick(QtWidget(Form1->Button2), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(QtBoxes(catcher).empty());
}

// An event handler of any object, not only a button's click: the report comes from around the
// event's dispatch, and the next event is delivered as usual.
class FailingReceiver : public QObject {
public:
    static inline const auto Fail = static_cast<QEvent::Type>(QEvent::User + 1);
    static inline const auto Count = static_cast<QEvent::Type>(QEvent::User + 2);
    int counted = 0;

    bool event(QEvent* event) override
    {
        if (event->type() == Fail)
            throw EZeroDivide();
        if (event->type() == Count) {
            ++counted;
            return true;
        }
        return QObject::event(event);
    }
};

TEST_F(MainWindowTest, AnErrorInAnyEventIsReportedAndTheLoopGoesOn)
{
    ShowActive();
    FailingReceiver receiver;
    Automation::BoxCatcher catcher;
    // The queue takes ownership of posted events, hence new without delete. Events of equal
    // priority arrive in posting order, so Fail throws before Count is delivered, and counted == 1
    // proves that the loop survived.
    QCoreApplication::postEvent(&receiver, new QEvent(FailingReceiver::Fail));
    QCoreApplication::postEvent(&receiver, new QEvent(FailingReceiver::Count));
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();

    ASSERT_EQ(QtBoxes(catcher).size(), 1u);
    EXPECT_EQ(QtBoxes(catcher).front().text, "Floating point division by zero.");
    EXPECT_EQ(QtBoxes(catcher).front().caption, TestTitle);
    EXPECT_EQ(receiver.counted, 1);
}

} // namespace
