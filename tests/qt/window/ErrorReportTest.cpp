/*
 * Drives real clicks and posted events whose handlers throw, and checks what the user then sees:
 * one critical box for an ordinary error, none for EAbort. Each test sets up its failing code,
 * puts a BoxCatcher in place, triggers the failure, runs the event loop and then reads the boxes
 * through QtBoxes. The checks after that show that the program still takes input or delivers
 * events.
 */
#include "tests/qt/window/WindowTest.h"

#include "platform/controls/ErrorReport.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QTest>

namespace {

// Markup in the message, since a message quotes what the user typed.
constexpr const char* TypedMarkup = "'<b>5</b> &amp;' is not a valid floating point value";

TEST_F(MainWindowTest, AnErrorInAClickHandlerShowsOneBoxAndTheWindowGoesOn)
{
    ShowActive();
    Form1->Button1->OnClick = [] {
        Form1->Edit2->SetEnabled(false);
        throw EConvertError(TypedMarkup);
    };

    Automation::BoxCatcher catcher;
    QTest::mouseClick(QtWidget(Form1->Button1), Qt::LeftButton);
    QCoreApplication::processEvents();

    // An assertion, not an expectation: front() on an empty list would be undefined behaviour.
    ASSERT_EQ(QtBoxes(catcher).size(), 1u);
    const QtShownBox& box = QtBoxes(catcher).front();
    EXPECT_EQ(box.caption, TestTitle);
    EXPECT_EQ(box.text, QString::fromUtf8(TypedMarkup) + '.');
    EXPECT_EQ(box.icon, QMessageBox::Critical);
    // With Qt's automatic format the <b> in the message could be taken as rich text and its tags
    // would vanish.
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
    // The catcher keeps the first box, so the second failing click brings the count to 2.
    EXPECT_EQ(QtBoxes(catcher).size(), 2u);
    QTest::mouseClick(QtWidget(Form1->Button3), Qt::LeftButton);
    EXPECT_FALSE(QtWidget(Form1)->isVisible());
}

TEST_F(MainWindowTest, TheSilentErrorShowsNoBox)
{
    ShowActive();
    int runs = 0;
    Form1->Button2->OnClick = [&runs] {
        ++runs;
        throw EAbort();
    };
    Automation::BoxCatcher catcher;
    QTest::mouseClick(QtWidget(Form1->Button2), Qt::LeftButton);
    QTest::mouseClick(QtWidget(Form1->Button2), Qt::LeftButton);
    QCoreApplication::processEvents();
    // Two runs prove that both clicks reached the handler, so the empty list below means silence,
    // not a lost click.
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
    QCoreApplication::postEvent(&receiver, new QEvent(FailingReceiver::Fail));
    // Queued behind Fail, so it is still waiting when the exception leaves event(); counted
    // becomes 1 only if the queue survives that.
    QCoreApplication::postEvent(&receiver, new QEvent(FailingReceiver::Count));
    QCoreApplication::processEvents();
    // A second pass, in case the exception ended the first before Count was delivered.
    QCoreApplication::processEvents();

    ASSERT_EQ(QtBoxes(catcher).size(), 1u);
    EXPECT_EQ(QtBoxes(catcher).front().text, "Floating point division by zero.");
    EXPECT_EQ(QtBoxes(catcher).front().caption, TestTitle);
    EXPECT_EQ(receiver.counted, 1);
}

} // namespace
