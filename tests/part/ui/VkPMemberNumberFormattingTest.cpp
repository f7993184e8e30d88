// The member-number formatting dialog on an empty database (SQLite): what it
// opens with, what the style, mask and SSN controls do to each other and to
// the sample, and what OK stores (the settings changed, beside another
// administrator's); a refused store keeps the dialog open.
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include "uikit/MaskEditCtrl.h"
#include "data/Options.h"
#include "tests/common/QtCampusFixture.h"
#include "tests/common/QtTestRegistry.h"
#include "tests/common/QtWindowTest.h"
#include "part/ui/VkPMemberNumberFormatting.h"

namespace {

CString Flag(const char* option) {
    COptions options;
    return options.SelectByOption(option, "flag") > 0 ? options.GetAt(0)->GetFlag() : CString("<none>");
}

}  // namespace

class VkPMemberNumberFormattingTest : public QObject, public vktest::QtCampusFixture {
    Q_OBJECT

    // Clicks a button; a radio button or check box on its indicator (its
    // middle may lie beyond a short text).
    void Click(QAbstractButton* button) {
        if (qobject_cast<QPushButton*>(button))
            QTest::mouseClick(button, Qt::LeftButton);
        else
            QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(8, button->height() / 2));
    }

private slots:
    void initTestCase() { StartDatabase("VkPart"); }
    void init() { LoadEmptySchema(); }
    void cleanupTestCase() { StopDatabase(); }

    void theControlsFollowEachOtherAndOKStoresTheFive() {
        CVkPMemberNumberFormatting dlg;
        dlg.show();
        // No rows: Formatted, the SSN mask and every switch on.
        QVERIFY(dlg.StyleRadio(CVkPMemberNumberOptions::Formatted)->isChecked());
        QCOMPARE(dlg.MaskEdit()->text(), QString("###-##-####"));
        QVERIFY(dlg.SSNCheck()->isChecked());
        QVERIFY(dlg.SaveMaskCheck()->isChecked());
        QVERIFY(dlg.NewMemberCheck()->isChecked());
        QCOMPARE(dlg.Sample()->Mask(), QString("###-##-####"));
        // Typed from its first place, as a click into it does.
        dlg.Sample()->setFocus();
        dlg.Sample()->setCursorPosition(0);
        QTest::keyClicks(dlg.Sample(), "123456789");
        QCOMPARE(dlg.Sample()->FormattedText(), QString("123-45-6789"));
        vktest::SaveScreenshot(&dlg, "VkPart-member-number-formatting");

        // A style of one's own clears the SSN format; ticking it again
        // restores Formatted and its mask.
        Click(dlg.StyleRadio(CVkPMemberNumberOptions::LedBold));
        QVERIFY(!dlg.SSNCheck()->isChecked());
        QCOMPARE(dlg.Sample()->DisplayStyle(), int(CVkPMemberNumberOptions::LedBold));
        vktest::SaveScreenshot(&dlg, "VkPart-member-number-formatting-led");
        Click(dlg.SSNCheck());
        QVERIFY(dlg.StyleRadio(CVkPMemberNumberOptions::Formatted)->isChecked());
        // So does a mask of one's own; the mask may be empty.
        dlg.MaskEdit()->selectAll();
        QTest::keyClick(dlg.MaskEdit(), Qt::Key_Delete);
        QVERIFY(!dlg.SSNCheck()->isChecked());
        QCOMPARE(dlg.Sample()->Mask(), QString());
        QTest::keyClicks(dlg.MaskEdit(), "@@-###");
        QCOMPARE(dlg.Sample()->Mask(), QString("@@-###"));
        Click(dlg.StyleRadio(CVkPMemberNumberOptions::Odometer));
        Click(dlg.SaveMaskCheck());
        Click(dlg.findChild<QPushButton*>("buttonOK"));
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(Flag("SSN"), CString("0"));
        QCOMPARE(Flag("Display_Style"), CString("2"));
        QCOMPARE(Flag("Mask"), CString("@@-###"));
        QCOMPARE(Flag("New_Member_Check"), CString("<none>"));  // left alone: not written
        QCOMPARE(Flag("Save_Mask"), CString("0"));
        QCOMPARE(vktest::QueryLong(m_db, "SELECT COUNT(*) FROM options"), 4L);

        // Opened again it shows what was stored.
        CVkPMemberNumberFormatting again;
        QVERIFY(again.StyleRadio(CVkPMemberNumberOptions::Odometer)->isChecked());
        QCOMPARE(again.MaskEdit()->text(), QString("@@-###"));
        QVERIFY(!again.SaveMaskCheck()->isChecked());
    }

    void aRefusedStoreKeepsTheDialogOpenAndStoresNothing() {
        m_db.ExecuteSQL("CREATE TRIGGER refuse_mask BEFORE INSERT ON options WHEN NEW.option = 'Display_Style' BEGIN "
                        "SELECT RAISE(ABORT, 'refused by test'); END");
        CVkPMemberNumberFormatting dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        Click(dlg.StyleRadio(CVkPMemberNumberOptions::Normal));
        QVERIFY(!dlg.SSNCheck()->isChecked());
        Click(dlg.findChild<QPushButton*>("buttonOK"));
        QVERIFY(dlg.isVisible());
        QVERIFY(dlg.result() != QDialog::Accepted);
        QCOMPARE(m_notices.Count(), size_t(1));
        QVERIFY(m_notices.LastText().Find("refused by test") >= 0);
        QCOMPARE(vktest::QueryLong(m_db, "SELECT COUNT(*) FROM options"), 0L);
        m_db.ExecuteSQL("DROP TRIGGER refuse_mask");
    }

    // Two administrators with the dialog open at once: each OK stores what
    // its dialog changed; a change of a setting the other stored since is
    // refused in a message box, the dialog stays open and nothing is stored.
    void dialogsOpenAtOnceKeepEachOthersChanges() {
        CVkPMemberNumberFormatting first, second, third;
        for (QDialog* dlg : {&first, &second, &third}) {
            dlg->show();
            QVERIFY(QTest::qWaitForWindowExposed(dlg));
        }
        Click(first.SaveMaskCheck());
        Click(first.findChild<QPushButton*>("buttonOK"));
        QCOMPARE(first.result(), int(QDialog::Accepted));
        Click(second.StyleRadio(CVkPMemberNumberOptions::Odometer));
        Click(second.findChild<QPushButton*>("buttonOK"));
        QCOMPARE(second.result(), int(QDialog::Accepted));
        QCOMPARE(Flag("Save_Mask"), CString("0"));
        QCOMPARE(Flag("Display_Style"), CString("2"));
        QCOMPARE(m_notices.Count(), size_t(0));

        Click(third.NewMemberCheck());
        Click(third.SaveMaskCheck());
        Click(third.findChild<QPushButton*>("buttonOK"));
        QVERIFY(third.isVisible());
        QVERIFY(third.result() != QDialog::Accepted);
        QCOMPARE(m_notices.Count(), size_t(1));
        QCOMPARE(m_notices.LastText(), CString(COptions::kChangedByAnotherUserText));
        QCOMPARE(Flag("New_Member_Check"), CString("<none>"));
        QCOMPARE(Flag("Save_Mask"), CString("0"));
        // The dialog read the options again: OK over them saves.
        QVERIFY(!third.SaveMaskCheck()->isChecked());
        QVERIFY(third.StyleRadio(CVkPMemberNumberOptions::Odometer)->isChecked());
        Click(third.NewMemberCheck());
        Click(third.findChild<QPushButton*>("buttonOK"));
        QCOMPARE(third.result(), int(QDialog::Accepted));
        QCOMPARE(Flag("New_Member_Check"), CString(third.NewMemberCheck()->isChecked() ? "1" : "0"));
        QCOMPARE(Flag("Save_Mask"), CString("0"));
    }
};
VK_QTEST_REGISTER(VkPMemberNumberFormattingTest);

#include "VkPMemberNumberFormattingTest.moc"
