// The masked edit (formatted text and unformatted value, typed for real)
// and the numeric edit.
#include <QtCore/QLocale>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QFormLayout>

#include "uikit/MaskEditCtrl.h"
#include "uikit/NumericEditCtrl.h"
#include "tests/uikit/Screenshot.h"

// These tests drive the masked edit and the numeric edit with real key events and with their
// setters, then read back text and value. Each test builds its own controls, so no control carries
// over from one to the next. What they do share is QLocale's default, which the numeric test
// changes and sets again before it goes on. The typing test runs once for each row of its _data
// slot.
class CEditCtrlTest : public QObject {
    Q_OBJECT
private slots:
    // Each row gives a mask, the keys typed, the text with its literals and the value without
    // them. The column names must match the QFETCH names in the test of the same name.
    void typedCharactersFillTheMask_data() {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("formatted");
        QTest::addColumn<QString>("unformatted");
        QTest::newRow("member id") << "###-##-####" << "123456789" << "123-45-6789" << "123456789";
        // A refused letter uses up no place: the 3 of "12a3b" lands in the third place, and no "-"
        // is added after it.
        QTest::newRow("letters refused in digit places") << "###-##-####" << "12a3b" << "123" << "123";
        QTest::newRow("too many digits") << "###-##-####" << "12345678901" << "123-45-6789" << "123456789";
        QTest::newRow("phone") << "(###) ###-####" << "5551234567" << "(555) 123-4567" << "5551234567";
        QTest::newRow("zip takes anything") << "*********" << "K1A 0B1" << "K1A 0B1" << "K1A 0B1";
        // The text stops at the last character typed, so "12345" gives "123-45" without the second
        // "-".
        QTest::newRow("partly typed") << "###-##-####" << "12345" << "123-45" << "12345";
        QTest::newRow("nothing typed") << "###-##-####" << "" << "" << "";
        QTest::newRow("no mask") << "" << "free text" << "free text" << "free text";
        // The compiler turns "\\#" into "\#". That "#" is then a literal like "ID": it shows in
        // the text but is left out of the value.
        QTest::newRow("escaped # is a literal") << "ID\\#@@-####" << "ab1234" << "ID#ab-1234" << "ab1234";
        QTest::newRow("escaped @ and * are literals") << "\\@\\*#*" << "1x" << "@*1x" << "1x";
        QTest::newRow("digits refused in letter places") << "@@@-##" << "a1b2c34" << "abc-34" << "abc34";
        QTest::newRow("letter places take spaces") << "@@@" << "a b" << "a b" << "a b";
    }
    void typedCharactersFillTheMask() {
        QFETCH(QString, mask);
        QFETCH(QString, typed);
        QFETCH(QString, formatted);
        QFETCH(QString, unformatted);
        CMaskEditCtrl edit;
        edit.SetMask(mask);
        edit.show();
        edit.setFocus();
        // Typing starts at the first place, wherever taking the focus left the cursor.
        edit.setCursorPosition(0);
        QTest::keyClicks(&edit, typed);
        QCOMPARE(edit.FormattedText(), formatted);
        QCOMPARE(edit.UnformattedValue(), unformatted);
    }

    void valuesSetByCode() {
        CMaskEditCtrl edit;
        edit.SetMask("###-##-####");
        edit.SetUnformattedValue("987654321");
        QCOMPARE(edit.FormattedText(), QString("987-65-4321"));
        edit.SetFormattedText("000-00-1234");  // a stored id's display form
        QCOMPARE(edit.UnformattedValue(), QString("000001234"));
        edit.SetFormattedText("111223333");    // without the literals
        QCOMPARE(edit.FormattedText(), QString("111-22-3333"));
        // Setting an empty value empties the text too: the literals "--" do not stay behind.
        edit.SetUnformattedValue(QString());
        QCOMPARE(edit.FormattedText(), QString());
        QCOMPARE(edit.UnformattedValue(), QString());

        // "@" places take the "*" of a stored id's display form.
        edit.SetMask("@@@-@@-####");
        edit.SetFormattedText("***-**-1234");
        // Three "*" and two "*" come before the digits, hence five in the value.
        QCOMPARE(edit.UnformattedValue(), QString("*****1234"));
        QCOMPARE(edit.FormattedText(), QString("***-**-1234"));

        // The participant dialog's display form keeps the mask's "\#": it
        // shows whole, and the "*" stay while a digit is typed over.
        edit.SetMask("ID\\#@@-####");
        edit.SetFormattedText("ID\\#**-4321");
        QCOMPARE(edit.displayText(), QString("ID#**-4321"));
        QCOMPARE(edit.UnformattedValue(), QString("**4321"));
        edit.show();
        edit.setFocus();
        // Positions count the characters shown, without the backslash. In "ID#**-4321" the first 4
        // is at 6, so the 9 replaces it and the "*" at 3 and 4 stay.
        edit.setCursorPosition(6);
        QTest::keyClicks(&edit, "9");
        QCOMPARE(edit.displayText(), QString("ID#**-9321"));

        // A phone with seven digits keeps them; the box shows the rest empty.
        edit.SetMask("(###) ###-####");
        edit.SetUnformattedValue("5551234");
        QCOMPARE(edit.UnformattedValue(), QString("5551234"));
        QCOMPARE(edit.displayText(), QString("(555) 123-4___"));
    }

    void maskAndDisplayStyleChangesKeepTheCharacters() {
        CMaskEditCtrl edit;
        edit.SetMask("###-##-####");
        edit.SetUnformattedValue("123456789");
        edit.SetMask("#########");
        QCOMPARE(edit.FormattedText(), QString("123456789"));
        edit.SetMask("###-###");
        QCOMPARE(edit.UnformattedValue(), QString("123456"));  // what still fits
        edit.SetUnformattedValue("12");
        QCOMPARE(edit.displayText(), QString("12_-___"));
        // Style 0 shows an empty place as a space instead of "_". These spaces are no part of the
        // value.
        edit.SetDisplayStyle(0);
        QCOMPARE(edit.DisplayStyle(), 0);
        QCOMPARE(edit.displayText(), QString("12 -   "));
        QCOMPARE(edit.UnformattedValue(), QString("12"));
    }

    void passwordModeHidesTheCharacters() {
        CMaskEditCtrl edit;
        edit.SetPasswordMode(true);
        QTest::keyClicks(&edit, "secret");
        QCOMPARE(edit.UnformattedValue(), QString("secret"));
        QCOMPARE(edit.echoMode(), QLineEdit::Password);
    }

    void numericEditTakesNumbersOnly() {
        CNumericEditCtrl edit;
        edit.show();
        edit.setFocus();
        // Made after show() and setFocus(), so it counts signals from the typing. The check allows
        // more than one signal a digit.
        QSignalSpy changes(&edit, &CNumericEditCtrl::valueChanged);
        QTest::keyClicks(&edit, "1a2.-3");
        QCOMPARE(edit.text(), QString("123"));
        QCOMPARE(edit.IntValue(), 123L);
        QVERIFY(changes.count() >= 3);

        edit.SetDecimals(2);
        edit.SetRange(-10, 1000);
        // An empty box also reads as 0.0, so only IsEmpty() tells it from a typed zero.
        edit.clear();
        QVERIFY(edit.IsEmpty());
        QCOMPARE(edit.Value(), 0.0);
        // The third decimal is refused as it is typed, not rounded: rounding would give -2.57.
        QTest::keyClicks(&edit, "-2.567");
        QCOMPARE(edit.text(), QString("-2.56"));
        QCOMPARE(edit.Value(), -2.56);

        // A comma locale does not change the text.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        edit.SetValue(3.5);
        QCOMPARE(edit.text(), QString("3.50"));
        // The default locale belongs to the whole process, so it is set to C before the tests that
        // follow.
        QLocale::setDefault(QLocale::c());
        edit.SetValue(5000);  // above the maximum
        QCOMPARE(edit.Value(), 1000.0);
        // The maximum of 1000 still holds here, and 42 is inside it. With no decimals the text has
        // no ".00".
        edit.SetDecimals(0);
        edit.SetIntValue(42);
        QCOMPARE(edit.text(), QString("42"));
    }

    void screenshot() {
        // The form is on the stack and is the parent of the edits, so they are deleted with it.
        QWidget form;
        auto* layout = new QFormLayout(&form);
        auto* id = new CMaskEditCtrl(&form);
        id->SetMask("###-##-####");
        id->SetUnformattedValue("12345");
        auto* phone = new CMaskEditCtrl(&form);
        phone->SetMask("(###) ###-####");
        phone->SetUnformattedValue("5551234567");
        auto* number = new CNumericEditCtrl(&form);
        number->SetDecimals(2);
        number->SetValue(12.5);
        layout->addRow("ID Number:", id);
        layout->addRow("Phone:", phone);
        layout->addRow("Rating:", number);
        form.resize(300, 110);
        UIKIT_SCREENSHOT(&form, "edits");
    }
};
VK_QTEST_REGISTER(CEditCtrlTest);

#include "EditCtrlTest.moc"
