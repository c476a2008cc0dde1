#include "tests/qt/window/WindowTest.h"

#include "tests/support/Expect.h"
#include "ui/MainWindowLayout.h"

#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <array>

namespace {

constexpr std::array<TControlDescription, 1> oneBox{{
    {TControlKind::Edit, "Edit1", {8, 8, 100, 21}, "", {}, 0},
}};
constexpr TFormDescription probeLayout{
    .caption = "Probe", .left = 0, .top = 0, .clientWidth = 120, .clientHeight = 40,
    .fontFamily = "MS Sans Serif", .fontPixelSize = 11, .controls = oneBox,
};

// A form that looks at its own reference from its constructor body, can fail there, and
// counts its destructions.
class ProbeForm;
ProbeForm* Probe = nullptr;
bool failInConstructor = false;
bool referenceWasSet = false;
bool controlsExisted = false;
int probesDestroyed = 0;

class ProbeForm : public TForm {
public:
    ProbeForm()
        : TForm(probeLayout)
    {
        referenceWasSet = Probe == this;
        controlsExisted = FindControl<TEdit>("Edit1") != nullptr;
        if (failInConstructor)
            throw EConvertError("'x' is not a valid floating point value");
    }
    ~ProbeForm() override { ++probesDestroyed; }
};

TEST(CreateForm, SetsTheReferenceBeforeTheConstructorRuns)
{
    failInConstructor = false;
    referenceWasSet = controlsExisted = false;
    Application->CreateForm(Probe);
    EXPECT_TRUE(referenceWasSet);
    EXPECT_TRUE(controlsExisted);
    ASSERT_NE(Probe, nullptr);
    EXPECT_EQ(Application->MainForm(), Probe);
    Application->DestroyForm(Probe);
    EXPECT_EQ(Probe, nullptr);
    EXPECT_EQ(Application->MainForm(), nullptr);
}

TEST(CreateForm, ClearsTheReferenceWhenTheConstructorFailsAndPassesTheFailureOn)
{
    failInConstructor = true;
    referenceWasSet = false;
    EXPECT_TRUE(Raises<EConvertError>([] { Application->CreateForm(Probe); },
                                      "'x' is not a valid floating point value"));
    EXPECT_TRUE(referenceWasSet);
    EXPECT_EQ(Probe, nullptr);
    EXPECT_EQ(Application->MainForm(), nullptr);
    failInConstructor = false;
}

TEST(CreateForm, MakesTheFirstFormTheMainForm)
{
    EXPECT_EQ(Form1, nullptr);
    Application->CreateForm(Form1);
    Application->CreateForm(Probe);
    EXPECT_EQ(Application->MainForm(), Form1);
    Application->DestroyForm(Probe);
    Application->DestroyForm(Form1);
}

// Whichever of two forms came first, and so is the main form, DestroyForm destroys the one it
// is given, window and all, and leaves the other as it was.
TEST(DestroyForm, DestroysTheFormItIsGivenAndNoOther)
{
    for (const bool probeFirst : {false, true}) {
        SCOPED_TRACE(probeFirst ? "the probe created first" : "the main window created first");
        if (probeFirst)
            Application->CreateForm(Probe);
        Application->CreateForm(Form1);
        if (!probeFirst)
            Application->CreateForm(Probe);
        TForm* const mainForm = Application->MainForm();
        const QPointer<QWidget> probeWindow = QtWidget(Probe);
        const QPointer<QWidget> mainWindow = QtWidget(Form1);
        const int destroyedBefore = probesDestroyed;

        Application->DestroyForm(Probe);
        EXPECT_EQ(Probe, nullptr);
        EXPECT_EQ(probesDestroyed, destroyedBefore + 1);
        EXPECT_TRUE(probeWindow.isNull());
        EXPECT_FALSE(mainWindow.isNull());
        EXPECT_EQ(Application->MainForm(), probeFirst ? nullptr : mainForm);

        Application->DestroyForm(Form1);
        EXPECT_EQ(Form1, nullptr);
        EXPECT_TRUE(mainWindow.isNull());
        EXPECT_EQ(probesDestroyed, destroyedBefore + 1);
        EXPECT_EQ(Application->MainForm(), nullptr);
    }
}

// Runs the loop with `closeIt` run from inside it; true when the loop ended by itself. A
// watchdog ends a loop that would otherwise never end, and reports that.
bool RunEndsAfter(const std::function<void()>& closeIt)
{
    bool watchdogFired = false;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&watchdogFired] {
        watchdogFired = true;
        QCoreApplication::exit(1);
    });
    watchdog.start(10'000);
    QTimer::singleShot(0, closeIt);
    Application->Run();
    return !watchdogFired;
}

TEST_F(MainWindowTest, TheExitButtonEndsTheLoop)
{
    EXPECT_TRUE(RunEndsAfter([] { QTest::mouseClick(QtWidget(Form1->Button3), Qt::LeftButton); }));
    EXPECT_FALSE(QtWidget(Form1)->isVisible());
}

// The window manager's close request, as the close box or Alt+F4 send it.
TEST_F(MainWindowTest, TheCloseBoxEndsTheLoop)
{
    EXPECT_TRUE(RunEndsAfter([] { QtWidget(Form1)->windowHandle()->close(); }));
    EXPECT_FALSE(QtWidget(Form1)->isVisible());
}

TEST_F(MainWindowTest, RunShowsTheWindowWithTheCaretInTheKBox)
{
    bool shown = false;
    QWidget* focus = nullptr;
    EXPECT_TRUE(RunEndsAfter([&] {
        shown = QtWidget(Form1)->isVisible() && QTest::qWaitForWindowActive(QtWidget(Form1));
        focus = QApplication::focusWidget();
        Form1->Close();
    }));
    EXPECT_TRUE(shown);
    EXPECT_EQ(focus, QtWidget(Form1->Edit1));
}

// Terminate after the loop has returned has no loop to end, and must leave no quit pending:
// Qt's would end the next modal loop as it starts, and the error box would close unread.
TEST_F(MainWindowTest, TerminateAfterTheLoopHasReturnedLeavesTheNextErrorBoxOpen)
{
    ASSERT_TRUE(RunEndsAfter([] { Form1->Close(); }));
    Application->Terminate();
    ASSERT_TRUE(Automation::ShowActive(*Form1));
    const Automation::BoxCatcher catcher;
    Automation::Click(*Form1->Button1);
    Automation::ProcessEvents();
    ASSERT_EQ(catcher.Boxes().size(), 1u) << "the box closed before anybody saw it";
    EXPECT_EQ(catcher.Boxes().front().text, "'' is not a valid floating point value.");
}

} // namespace
