// The template editor on the sample campus: a delimited import template
// entered field by field, saved, reopened; the grid's rules as a user meets
// them.
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

#include "uikit/BalloonTip.h"
#include "uikit/DataGridCtrl.h"
#include "part/data/DataTemplates.h"
#include "tests/common/GridCellTyping.h"
#include "tests/common/QtTestRegistry.h"
#include "tests/common/QtWindowTest.h"
#include "tests/common/TestDb.h"
#include "tests/common/QtCampusFixture.h"
#include "part/ui/VkPTemplateDlg.h"
#include "desktop/ui/VkUQtText.h"

using vktest::TypeInto;

using vktest::PickInCell;
using vktest::TypeIntoCell;

class VkPTemplateDlgTest : public QObject, public vktest::QtCampusFixture {
    Q_OBJECT

    QString Stored(const char* column, long templateID) {
        CDataParticipantTemplates layouts;
        if (layouts.SelectByDataTemplateID(templateID, "", "") != 1) return "no layout";
        return ToQ(layouts.GetAt(0)->GetFieldValue(CDataParticipantTemplate::FieldOfColumn(column)));
    }

private slots:
    void initTestCase() { StartDatabase(); }
    void init() { FillTinyCampus(); }
    void cleanupTestCase() { StopDatabase(); }

    void addDelimitedTemplateFieldByField() {
        CVkPTemplateDlg dlg;
        dlg.m_nMode = 0;
        dlg.OnInitDialog();
        dlg.show();
        CDataGridCtrl* grid = dlg.FieldGrid();
        QCOMPARE(grid->RowCount(), 35);
        QCOMPARE(grid->CellText(0, 0), QString("MEMBER_ID"));
        QCOMPARE(dlg.TypeCombo()->currentText(), QString("Member"));
        QVERIFY(dlg.ImportRadio()->isChecked());
        QCOMPARE(dlg.DelimiterEdit()->text(), QString(","));
        QVERIFY(!dlg.DelimiterEdit()->isEnabled());
        QVERIFY(!dlg.CategoryCombo()->isEnabled());
        // The field name is never edited.
        QVERIFY(!grid->EditCell(0, 0));
        vktest::SaveScreenshot(&dlg, "VkPTemplateDlg_new");

        // Saved as it opens: the lines in their order.
        QTest::mouseClick(dlg.SaveButton(), Qt::LeftButton);
        QCOMPARE(dlg.result(), 0);
        QVERIFY(CBalloonTip::Current());
        QCOMPARE(CBalloonTip::Current()->Title(), QString("Validation Errors"));
        QCOMPARE(CBalloonTip::Current()->Text(),
                 QString("Enter a template name.\r\nRecord Length must be greater than zero.\r\n"
                         "ID_Number field incomplete. Enter a Start Column and a Length."));
        CBalloonTip::Current()->close();

        // The name takes no more than its column holds.
        QCOMPARE(dlg.NameEdit()->maxLength(), 100);
        TypeInto(dlg.NameEdit(), "Members CSV");
        QTest::mouseClick(dlg.DelimitedCheck(), Qt::LeftButton);
        QVERIFY(dlg.DelimiterEdit()->isEnabled());
        QVERIFY(grid->IsColumnHidden(2));
        QCOMPARE(grid->ColumnCaption(1), QString("Field Number"));
        TypeInto(dlg.DelimiterEdit(), ";");
        QVERIFY(TypeIntoCell(grid, VK_FIELD_MemberID, 1, "1"));
        QVERIFY(TypeIntoCell(grid, VK_FIELD_LastName, 1, "2"));
        QVERIFY(PickInCell(grid, VK_FIELD_LastName, 3, "Last, First M."));
        // The first name is then part of the name: cleared and grey.
        QCOMPARE(grid->CellText(VK_FIELD_FirstName, 1), QString("0"));
        QCOMPARE(grid->CellBackColor(VK_FIELD_FirstName, 1), QColor(192, 192, 192));
        QVERIFY(!grid->EditCell(VK_FIELD_FirstName, 1));
        QVERIFY(TypeIntoCell(grid, VK_FIELD_Gender, 1, "3"));
        QVERIFY(PickInCell(grid, VK_FIELD_Gender, 3, "M/F"));
        QVERIFY(TypeIntoCell(grid, VK_FIELD_Quorbell, 4, "Y"));
        grid->ClickCell(VK_FIELD_Quorbell, 5);
        QCOMPARE(grid->CellText(VK_FIELD_Quorbell, 5), QString("X"));
        QCOMPARE(grid->CellText(VK_FIELD_Quorbell, 1), QString("0"));
        QVERIFY(!grid->EditCell(VK_FIELD_Quorbell, 1));
        QTest::mouseClick(dlg.CategoryCheck(), Qt::LeftButton);
        QVERIFY(dlg.CategoryCombo()->isEnabled());
        dlg.CategoryCombo()->setCurrentIndex(dlg.CategoryCombo()->findText("<All>"));
        vktest::SaveScreenshot(&dlg, "VkPTemplateDlg_filled");

        // A save the database fails (a trigger writing to a table that is
        // not there): its text in a message box, no balloon, the dialog
        // open with what was entered, nothing stored.
        m_db.ExecuteSQL("CREATE TRIGGER vk_fail_template BEFORE INSERT ON data_templates BEGIN "
                        "INSERT INTO vk_missing VALUES (1); END");
        m_notices.Clear();
        QTest::mouseClick(dlg.SaveButton(), Qt::LeftButton);
        m_db.ExecuteSQL("DROP TRIGGER vk_fail_template");
        QCOMPARE(dlg.result(), 0);
        QVERIFY(!CBalloonTip::Current() || !CBalloonTip::Current()->isVisible());
        QCOMPARE(int(m_notices.Count()), 1);
        QVERIFY(!m_notices.Notices()[0].balloon);
        QVERIFY(ToQ(m_notices.LastText()).contains("vk_missing"));
        QCOMPARE(dlg.NameEdit()->text(), QString("Members CSV"));
        QCOMPARE(dlg.m_nTemplateID, -1L);

        QTest::mouseClick(dlg.SaveButton(), Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        const long id = dlg.m_nTemplateID;
        QVERIFY(id > 0);
        QCOMPARE(Stored("member_id", id), QString("1|||"));
        QCOMPARE(Stored("last_name", id), QString("2||Last, First M.|"));
        QCOMPARE(Stored("first_name", id), QString("0|0||"));
        QCOMPARE(Stored("quorbell", id), QString("0|0||Y"));
        QCOMPARE(Stored("title", id), QString("0|0||"));
        CDataTemplates templates;
        QCOMPARE(templates.SelectByID(id, "", ""), 1);
        QCOMPARE(ToQ(templates.GetAt(0)->GetCreatedBy()), QString("Q"));
        QCOMPARE(ToQ(templates.GetAt(0)->GetDelimiter()), QString(";"));
        QVERIFY(templates.GetAt(0)->GetCategoryCheck());
        QCOMPARE(templates.GetAt(0)->GetCategoryID(), 0L);

        // Reopened, it shows the same.
        CVkPTemplateDlg again;
        again.m_nMode = 1;
        again.m_nTemplateID = id;
        again.OnInitDialog();
        again.show();
        CDataGridCtrl* reread = again.FieldGrid();
        QCOMPARE(again.NameEdit()->text(), QString("Members CSV"));
        QVERIFY(again.DelimitedCheck()->isChecked());
        QCOMPARE(again.DelimiterEdit()->text(), QString(";"));
        QVERIFY(again.CategoryCheck()->isChecked());
        QCOMPARE(again.CategoryCombo()->currentText(), QString("<All>"));
        // A field whose start was left empty reads as not in the file.
        for (int row = 0; row < 35; ++row)
            for (int column = 0; column < 6; ++column) {
                const bool bNotInFile = grid->CellText(row, 1).isEmpty() && (column == 1 || column == 2);
                QCOMPARE(reread->CellText(row, column), bNotInFile ? QString("0") : grid->CellText(row, column));
            }
        QCOMPARE(reread->CellBackColor(VK_FIELD_FirstName, 1), QColor(192, 192, 192));
        vktest::SaveScreenshot(&again, "VkPTemplateDlg_reopened");

        // Export hides the category marking.
        QTest::mouseClick(again.ExportRadio(), Qt::LeftButton);
        QVERIFY(!again.CategoryCheck()->isVisible());
        QTest::mouseClick(again.ImportRadio(), Qt::LeftButton);

        // Another user renames the template while it is open: Save is
        // refused in a message box that stays, the other's name stays, and
        // the dialog shows the template as stored now; a save over it goes
        // through.
        m_db.ExecuteSQL("UPDATE data_templates SET data_template_name = 'Theirs'");
        m_notices.Clear();
        QVERIFY(vktest::ClickGridCell(reread, VK_FIELD_FirstName, 0));
        TypeInto(again.NameEdit(), "Mine");
        QTest::mouseClick(again.SaveButton(), Qt::LeftButton);
        QCOMPARE(again.result(), 0);
        // The field clicked stays selected.
        QCOMPARE(reread->SelectedRow(), int(VK_FIELD_FirstName));
        QVERIFY(again.isVisible());
        QVERIFY(!CBalloonTip::Current() || !CBalloonTip::Current()->isVisible());
        QCOMPARE(int(m_notices.Count()), 1);
        QVERIFY(!m_notices.Notices()[0].balloon);
        QVERIFY(ToQ(m_notices.LastText()).contains(CDataTemplates::kChangedByAnotherUserText));
        QCOMPARE(templates.SelectByID(id, "", ""), 1);
        QCOMPARE(ToQ(templates.GetAt(0)->GetDataTemplateName()), QString("Theirs"));
        QCOMPARE(again.NameEdit()->text(), QString("Theirs"));
        TypeInto(again.NameEdit(), "Mine");
        QTest::mouseClick(again.SaveButton(), Qt::LeftButton);
        QCOMPARE(again.result(), int(QDialog::Accepted));
        QCOMPARE(templates.SelectByID(id, "", ""), 1);
        QCOMPARE(ToQ(templates.GetAt(0)->GetDataTemplateName()), QString("Mine"));

        // Deleted by another user while open: Save says so and the dialog
        // closes, for its list to drop the template.
        CVkPTemplateDlg gone;
        gone.m_nMode = 1;
        gone.m_nTemplateID = id;
        gone.OnInitDialog();
        gone.show();
        CDataTemplates().Delete(id);
        m_notices.Clear();
        QTest::mouseClick(gone.SaveButton(), Qt::LeftButton);
        QVERIFY(!gone.isVisible());
        QVERIFY(gone.m_bRowGone);
        QCOMPARE(ToQ(m_notices.LastText()), QString("Error Saving Template\r\n\r\nThe template was deleted by another user."));
    }

    // Save on an edit whose controls still show what they showed at load
    // leaves the template row as stored: blanks after the name, a category
    // kept while its mark is off, and who created it; a name changed is
    // written alone.
    void anUnchangedSaveLeavesTheTemplateRowAsStored() {
        CVkPTemplateDlg dlg;
        dlg.m_nMode = 0;
        dlg.OnInitDialog();
        dlg.show();
        TypeInto(dlg.NameEdit(), "Kept");
        TypeInto(dlg.RecordLengthEdit(), "10");
        QVERIFY(TypeIntoCell(dlg.FieldGrid(), VK_FIELD_MemberID, 1, "1"));
        QVERIFY(TypeIntoCell(dlg.FieldGrid(), VK_FIELD_MemberID, 2, "5"));
        QTest::mouseClick(dlg.SaveButton(), Qt::LeftButton);
        const long id = dlg.m_nTemplateID;
        QVERIFY(id > 0);
        m_db.ExecuteSQL("UPDATE data_templates SET data_template_name = 'Kept  ', created_by = 'Z', category_id = 7");
        // Fields in forms the grid does not write: an empty one, one
        // without its last parts, blanks after a default.
        m_db.ExecuteSQL("UPDATE data_participant_templates SET card_number = '', title = '3|4', gender = '0|0||m '");
        const std::string where = "id = " + std::to_string(id);
        const std::string layoutWhere = "data_template_id = " + std::to_string(id);
        const std::string before = vktest::StoredRowBytes(m_db, "data_templates", where);
        const std::string layoutBefore = vktest::StoredRowBytes(m_db, "data_participant_templates", layoutWhere);

        CVkPTemplateDlg again;
        again.m_nMode = 1;
        again.m_nTemplateID = id;
        again.OnInitDialog();
        again.show();
        QTest::mouseClick(again.SaveButton(), Qt::LeftButton);
        QCOMPARE(again.result(), int(QDialog::Accepted));
        QCOMPARE(vktest::StoredRowBytes(m_db, "data_templates", where), before);
        QCOMPARE(vktest::StoredRowBytes(m_db, "data_participant_templates", layoutWhere), layoutBefore);

        CVkPTemplateDlg renamed;
        renamed.m_nMode = 1;
        renamed.m_nTemplateID = id;
        renamed.OnInitDialog();
        renamed.show();
        TypeInto(renamed.NameEdit(), "Renamed");
        QVERIFY(TypeIntoCell(renamed.FieldGrid(), VK_FIELD_Title, 2, "6"));
        QTest::mouseClick(renamed.SaveButton(), Qt::LeftButton);
        QCOMPARE(renamed.result(), int(QDialog::Accepted));
        // The field typed in is written, the others stay as they were.
        QCOMPARE(vktest::QueryLong(m_db, "SELECT COUNT(*) FROM data_participant_templates WHERE " + layoutWhere +
                                             " AND title = '3|6||' AND card_number = '' AND gender = '0|0||m '"),
                 1L);
        QCOMPARE(vktest::QueryLong(m_db, "SELECT COUNT(*) FROM data_templates WHERE " + where +
                                     " AND data_template_name = 'Renamed' AND created_by = 'Z' AND category_id = 7"),
                 1L);
    }
};

VK_QTEST_REGISTER(VkPTemplateDlgTest);

#include "VkPTemplateDlgTest.moc"
