// The control editor on the sample campus: a game sheet added through the
// name, the file list of its folder and a cell typed into the grid, read
// back from the database; the same control opened for editing shows what
// was saved, another control's name is refused in the balloon, a save
// the database refuses shows in a message box.
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

#include <fstream>

#include "uikit/DataGridCtrl.h"
#include "tests/common/GridCellTyping.h"
#include "server/ui/reports/ExcelControlDlg.h"
#include "tests/server/ui/reports/PrintPaneFixture.h"
#include "data/QBExcelControls.h"
#include "tests/common/TestDb.h"

class ExcelControlDlgTest : public QObject, public vktest::PrintPaneFixture {
    Q_OBJECT
private slots:
    void initTestCase() { StartPanes(false); }
    void init() {
        FillPanes();
        std::filesystem::create_directories(m_folder->Path() / "GameSheets");
        std::ofstream(m_folder->Path() / "GameSheets" / "Editor Sheet.xls") << "x";
    }
    void cleanupTestCase() { StopPanes(); }

    void addsAControlAndEditsIt() {
        CExcelControlDlg dlg;
        dlg.show();
        QCOMPARE(dlg.windowTitle(), QString("Add New Control"));
        QVERIFY(dlg.GameSheetRadio()->isChecked());
        QCOMPARE(dlg.Grid()->RowCount(), 17);
        QTest::keyClicks(dlg.NameEdit(), "Editor Control");
        const int file = dlg.FileCombo()->findText("Editor Sheet.xls");
        QVERIFY(file >= 0);
        dlg.FileCombo()->setCurrentIndex(file);
        // "Sport Cell" typed and still being edited when OK is pressed.
        QVERIFY(dlg.Grid()->EditCell(0, 1));
        QLineEdit* editor = nullptr;
        for (QLineEdit* e : dlg.Grid()->findChildren<QLineEdit*>())
            if (e->isVisible()) editor = e;
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, "B4");
        vktest::ShotOf(&dlg, "ExcelControlDlg");
        QTest::mouseClick(dlg.OKButton(), Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));

        CQBExcelControls controls;
        QCOMPARE(controls.Select("", "|s|control_name|e| = 'Editor Control'", ""), 1);
        const CQBExcelControl saved = *controls.GetAt(0);
        QCOMPARE(saved.GetSportCell().GetString(), "B4");
        QCOMPARE(saved.GetFileName().GetString(), "Editor Sheet.xls");
        QCOMPARE(saved.GetDateCell().GetString(), "0");

        CExcelControlDlg edit;
        edit.m_nMode = 1;
        edit.m_nControlID = saved.GetID();
        edit.show();
        QCOMPARE(edit.windowTitle(), QString("Edit Editor Control"));
        QCOMPARE(edit.FileCombo()->currentText(), QString("Editor Sheet.xls"));
        QCOMPARE(edit.Grid()->CellText(0, 1), QString("B4"));
        // Another control's name: refused, nothing changes.
        const long other = Long("SELECT MIN(id) FROM qb_excel_controls WHERE id <> " + std::to_string(saved.GetID()));
        QVERIFY(other > 0);
        QCOMPARE(controls.GetQBExcelControlByID(other, "", ""), 1);
        const QString otherName = ToQ(controls.GetAt(0)->GetControlName());
        edit.NameEdit()->setText(otherName);
        QTest::mouseClick(edit.OKButton(), Qt::LeftButton);
        QVERIFY(edit.isVisible());
        QCOMPARE(BalloonTitle(), QString("Validation Errors"));
        QCOMPARE(CBalloonTip::Current()->Text(), QString("Control name must be unique."));
        CloseBalloon();
        // A save the database refuses: its text in a message box, no
        // balloon, the dialog open.
        edit.NameEdit()->setText("Editor Control 2");
        // A trigger writing to a table that is not there: the database's
        // own error, not a constraint.
        Exec("CREATE TRIGGER vk_refuse BEFORE UPDATE ON qb_excel_controls BEGIN INSERT INTO vk_missing VALUES (1); END");
        m_notices.Clear();
        QTest::mouseClick(edit.OKButton(), Qt::LeftButton);
        Exec("DROP TRIGGER vk_refuse");
        // (The closed balloon of the refusal above may still be current.)
        QVERIFY(!CBalloonTip::Current() || !CBalloonTip::Current()->isVisible());
        QCOMPARE(int(m_notices.Count()), 1);
        QVERIFY(!m_notices.Notices()[0].balloon);
        QVERIFY(ToQ(m_notices.LastText()).contains("vk_missing"));
        QVERIFY(edit.isVisible());
        // Switching the kind lists the other folder and resets the grid.
        QTest::mouseClick(edit.ScoreCardRadio(), Qt::LeftButton);
        QCOMPARE(edit.Grid()->RowCount(), 6);
        QCOMPARE(edit.Grid()->CellText(0, 1), QString("0"));
        QCOMPARE(edit.FileCombo()->findText("Editor Sheet.xls"), -1);
    }

    // OK with nothing touched stores nothing in another form: a cell read
    // trimmed, an empty cell, a file named in another case or missing from
    // the folder, a kind no radio offers and the other kind's columns stay
    // byte for byte.
    void anUnchangedOKLeavesTheStoredValuesAsTheyWere() {
        const long id = Long("SELECT MIN(id) FROM qb_excel_controls");
        QVERIFY(id > 0);
        const std::string where = "id = " + std::to_string(id);
        const struct {
            const char* set;
        } stored[] = {
            {"control_type = 0, file_name = 'editor sheet.xls', sport_cell = 'B4 ', date_cell = '', column_factor = 7"},
            {"control_type = 2, file_name = 'Gone.xls', time_cell = NULL, header_cell = 'C9'"},
        };
        for (const auto& s : stored) {
            Exec("UPDATE qb_excel_controls SET " + std::string(s.set) + " WHERE " + where);
            const std::string before = vktest::StoredRowBytes(m_db, "qb_excel_controls", where);
            CExcelControlDlg dlg;
            dlg.m_nMode = 1;
            dlg.m_nControlID = id;
            dlg.show();
            QTest::mouseClick(dlg.OKButton(), Qt::LeftButton);
            QVERIFY2(dlg.result() == QDialog::Accepted, s.set);
            QCOMPARE(vktest::StoredRowBytes(m_db, "qb_excel_controls", where), before);
        }
    }

    // OK over another user's change shows the refusal and reads the
    // control again, so that the next OK saves; over another user's delete
    // the dialog closes for the list to be read again.
    void aControlAnotherUserChangedIsReadAgainAndOneDeletedCloses() {
        const long id = Long("SELECT MIN(id) FROM qb_excel_controls");
        const std::string where = " WHERE id = " + std::to_string(id);
        CExcelControlDlg dlg;
        dlg.m_nMode = 1;
        dlg.m_nControlID = id;
        dlg.show();
        const auto save = [&](const char* name) {
            dlg.NameEdit()->setText(name);
            m_notices.Clear();
            QTest::mouseClick(dlg.OKButton(), Qt::LeftButton);
        };
        Exec("UPDATE qb_excel_controls SET control_name = 'Elsewhere'" + where);
        QVERIFY(vktest::ClickGridCell(dlg.Grid(), 2, 0));
        save("Mine");
        QVERIFY(dlg.isVisible());
        QCOMPARE(ToQ(m_notices.LastText()), QString(CQBExcelControls::kChangedByAnotherUserText));
        QCOMPARE(dlg.NameEdit()->text(), QString("Elsewhere"));
        // The cell clicked stays selected.
        QCOMPARE(dlg.Grid()->SelectedRow(), 2);
        save("Mine");
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(Long("SELECT COUNT(*) FROM qb_excel_controls" + where + " AND control_name = 'Mine'"), 1L);

        CExcelControlDlg gone;
        gone.m_nMode = 1;
        gone.m_nControlID = id;
        gone.show();
        Exec("DELETE FROM qb_excel_controls" + where);
        gone.NameEdit()->setText("Mine Again");
        QTest::mouseClick(gone.OKButton(), Qt::LeftButton);
        QVERIFY(!gone.isVisible());
        QVERIFY(gone.RowGone());
        QCOMPARE(ToQ(m_notices.LastText()), QString("The spreadsheet control was deleted by another user."));
    }

    // A cell that is no cell address and a number below 0 are refused at
    // OK, the first of them selected, and nothing is saved.
    void refusesCellsThePrintedSheetCannotUse() {
        CExcelControlDlg dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QTest::keyClicks(dlg.NameEdit(), "Typed Control");
        dlg.FileCombo()->setCurrentIndex(dlg.FileCombo()->findText("Editor Sheet.xls"));
        CDataGridCtrl* grid = dlg.Grid();
        const struct {
            int row;
            const char* typed;
        } typed[] = {{0, "hello world"}, {14, "-3"}};
        for (const auto& t : typed) {
            QVERIFY(vktest::DoubleClickGridCell(grid, t.row, 1));
            QLineEdit* editor = vktest::GridEditor<QLineEdit>(grid);
            QVERIFY(editor);
            editor->selectAll();
            QTest::keyClicks(editor, t.typed);
            QTest::keyClick(editor, Qt::Key_Return);
            QTRY_COMPARE(grid->CellText(t.row, 1), QString(t.typed));
        }
        const long before = Long("SELECT COUNT(*) FROM qb_excel_controls");
        QTest::mouseClick(dlg.OKButton(), Qt::LeftButton);
        QVERIFY(dlg.isVisible());
        QCOMPARE(BalloonTitle(), QString("Validation Errors"));
        QCOMPARE(CBalloonTip::Current()->Text(), QString("Sport Cell: enter a cell address from A1 to IV65536, as B4, or leave it empty.\r\n"
                                                         "Line Space: enter a whole number of 0 or more."));
        QCOMPARE(grid->SelectedRow(), 0);
        vktest::ShotOf(&dlg, "ExcelControlDlg_refused");
        CloseBalloon();
        QCOMPARE(Long("SELECT COUNT(*) FROM qb_excel_controls"), before);
        // Mended, the control is saved.
        QVERIFY(vktest::TypeIntoCell(grid, 0, 1, "B4"));
        QVERIFY(vktest::TypeIntoCell(grid, 14, 1, "3"));
        QTest::mouseClick(dlg.OKButton(), Qt::LeftButton);
        QVERIFY2(dlg.result() == QDialog::Accepted, qPrintable(CBalloonTip::Current() ? CBalloonTip::Current()->Text() : ""));
        QCOMPARE(Long("SELECT COUNT(*) FROM qb_excel_controls"), before + 1);
    }
};

VK_QTEST_REGISTER(ExcelControlDlgTest);
#include "ExcelControlDlgTest.moc"
