// Whatever reaches a box: pasted through the clipboard, typed as key events, or set through the
// box itself, including what no keyboard and no X selection carries (NUL, lone UTF-16
// surrogates). A text that the grammar rejects gives the conversion error box quoting the text
// as the box holds it; a text that is a number gives none; and the window calculates as before
// afterwards.

#include "tests/qt/window/WindowTest.h"

#include "platform/numeric/Conversions.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QTest>

#include <string>
#include <vector>

namespace {

class BadInputTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        ShowActive();
        Form1->Edit2->SetText("5");
        Form1->Edit3->SetText("5");
    }

    void TearDown() override
    {
        QGuiApplication::clipboard()->clear();
        MainWindowTest::TearDown();
    }

    // As a person pastes: the whole text of the k box selected, then the paste key.
    static void PasteIntoK(const QString& text)
    {
        QGuiApplication::clipboard()->setText(text);
        QtWidget(Form1->Edit1)->setFocus();
        QtWidget(Form1->Edit1)->selectAll();
        QTest::keyClick(QtWidget(Form1->Edit1), Qt::Key_V, Qt::ControlModifier);
    }

    // Presses "Рассчет" with t1 = t2 = 5 and returns the texts of the error boxes it showed.
    static std::vector<QString> Calculate()
    {
        Automation::BoxCatcher catcher;
        QTest::mouseClick(QtWidget(Form1->Button1), Qt::LeftButton);
        QCoreApplication::processEvents();
        std::vector<QString> texts;
        for (const QtShownBox& box : QtBoxes(catcher)) {
            EXPECT_EQ(box.textFormat, Qt::PlainText);
            texts.push_back(box.text);
        }
        return texts;
    }

    static QString ConversionError(const QString& text)
    {
        return QLatin1Char('\'') + text + QStringLiteral("' is not a valid floating point value.");
    }

    // The window still works: a clear, then k = 2, t1 = t2 = 5 gives its four axis values and
    // no box.
    static void ExpectAGoodCalculation()
    {
        QTest::mouseClick(QtWidget(Form1->Button2), Qt::LeftButton);
        QCoreApplication::processEvents();
        QTest::keyClicks(QtWidget(Form1->Edit1), QStringLiteral("2"));
        QTest::keyClicks(QtWidget(Form1->Edit2), QStringLiteral("5"));
        QTest::keyClicks(QtWidget(Form1->Edit3), QStringLiteral("5"));
        EXPECT_TRUE(Calculate().empty());
        EXPECT_EQ(Form1->Label16->Caption(), "2,5");
        EXPECT_EQ(Form1->Label19->Caption(), "10");
    }

private:
    ScopedSeparator m_comma{U','};
};

// One character is a number only when it is a digit, or the separator alone (which is 0).
TEST_F(BadInputTest, EveryCharacterOfOneByteIsANumberOnlyWhenItIsADigitOrTheSeparator)
{
    for (char16_t code = 0; code <= 0xFF; ++code) {
        SCOPED_TRACE(testing::Message() << "U+" << std::hex << static_cast<int>(code));
        const QString text(QChar{code});
        PasteIntoK(text);
        ASSERT_EQ(QtWidget(Form1->Edit1)->text(), text);
        const bool number = (code >= u'0' && code <= u'9') || code == u',';
        const std::vector<QString> boxes = Calculate();
        if (number) {
            EXPECT_TRUE(boxes.empty());
            EXPECT_EQ(Form1->Label16->Caption(), "2,5");
        } else {
            EXPECT_EQ(boxes, std::vector<QString>{ConversionError(text)});
        }
    }
    ExpectAGoodCalculation();
}

// A byte above 0x7F on its own is no UTF-8: the box holds the replacement character, and the
// message quotes that.
TEST_F(BadInputTest, EveryByteThatIsNoUtf8ReachesTheBoxAsTheReplacementCharacter)
{
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        SCOPED_TRACE(byte);
        Form1->Edit1->SetText(std::string(1, static_cast<char>(byte)));
        EXPECT_EQ(Calculate(), std::vector<QString>{ConversionError(QStringLiteral("\uFFFD"))});
    }
    ExpectAGoodCalculation();
}

// Pasted texts keep NUL, control characters and line breaks, which no key types; none of them
// is a space, so each makes the text no number. Markup is text like any other.
TEST_F(BadInputTest, PastedControlCharactersAndMarkupAreNoNumber)
{
    const QString texts[] = {
        QString(QChar(u'\0')),
        QStringLiteral("5") + QChar(u'\0'),
        QChar(u'\0') + QStringLiteral("5"),
        QStringLiteral("5\t"),
        QStringLiteral("2,5\n"),
        QStringLiteral("\r\n5"),
        QStringLiteral("\x1b[1m5"),
        QStringLiteral("5\x7f"),
        QStringLiteral("\x01\x02\x03"),
        QStringLiteral("<b>5</b>"),
        QStringLiteral("<img src=x onerror=alert(1)>"),
        QStringLiteral("&amp;5"),
        QStringLiteral("<!-- 5 -->"),
    };
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        PasteIntoK(text);
        ASSERT_EQ(QtWidget(Form1->Edit1)->text(), text);
        EXPECT_EQ(Calculate(), std::vector<QString>{ConversionError(text)});
    }
    ExpectAGoodCalculation();
}

// Scripts that no installed font shapes: the box as for any other text, and no word from the
// toolkit about its fonts on the terminal (this test program fails on any warning).
TEST_F(BadInputTest, ScriptsWithoutAFontGiveTheBoxAndNoWarning)
{
    const QString texts[] = {
        QStringLiteral("\u0915\u094D\u0937"),  // Devanagari
        QStringLiteral("\u0B95\u0BCD"),         // Tamil
        QStringLiteral("\u1000\u103A"),         // Myanmar
        QStringLiteral("\U0001F600"),            // an emoji, beyond the BMP
    };
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        PasteIntoK(text);
        EXPECT_EQ(Calculate(), std::vector<QString>{ConversionError(text)});
    }
    ExpectAGoodCalculation();
}

// A UTF-16 surrogate without its partner is no character: it reaches the program as the
// replacement character, while a whole pair stays the character it encodes. Whether pasted or
// set, and in whichever box the calculation reads first.
TEST_F(BadInputTest, LoneSurrogatesArriveAsTheReplacementCharacter)
{
    struct Row {
        QString boxText;
        QString quoted;
    };
    const QChar high(char16_t{0xD83D});
    const QChar low(char16_t{0xDE00});
    const Row rows[] = {
        {QString(high), QStringLiteral("\uFFFD")},
        {QStringLiteral("5") + low, QStringLiteral("5\uFFFD")},
        {QString(low) + high, QStringLiteral("\uFFFD\uFFFD")},
        {QStringLiteral("2,") + high + QStringLiteral("5"), QStringLiteral("2,\uFFFD5")},
        {QString(high) + low, QString(high) + low},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.quoted.toStdString());
        PasteIntoK(row.boxText);
        ASSERT_EQ(QtWidget(Form1->Edit1)->text(), row.boxText);
        EXPECT_EQ(Calculate(), std::vector<QString>{ConversionError(row.quoted)});

        // t1 read after a good k: its box holds the lone surrogate.
        Form1->Edit1->SetText("2");
        QTest::mouseClick(QtWidget(Form1->Button2), Qt::LeftButton);
        Form1->Edit1->SetText("2");
        QtWidget(Form1->Edit2)->setText(row.boxText);
        Form1->Edit3->SetText("5");
        EXPECT_EQ(Calculate(), std::vector<QString>{ConversionError(row.quoted)});
        QTest::mouseClick(QtWidget(Form1->Button2), Qt::LeftButton);
        Form1->Edit2->SetText("5");
        Form1->Edit3->SetText("5");
    }
    ExpectAGoodCalculation();
}

// A mebibyte of digits: the box takes as much as a line edit holds, 32767 characters, whose
// value is beyond the extended range, so the text is no number; the box quotes all of it.
TEST_F(BadInputTest, AMebibytePasteIsCutToWhatTheBoxHoldsAndReported)
{
    constexpr int held = 32767;
    PasteIntoK(QString(1 << 20, QLatin1Char('7')));
    ASSERT_EQ(QtWidget(Form1->Edit1)->text(), QString(held, QLatin1Char('7')));
    EXPECT_EQ(Calculate(), std::vector<QString>{ConversionError(QString(held, QLatin1Char('7')))});
    ExpectAGoodCalculation();
}

} // namespace
