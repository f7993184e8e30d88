// The rankings dialog and the web colour pane, driven as a user drives them
// on the tiny sample campus (SQLite): edits that are saved and read back,
// refused saves that show their reasons and write nothing, the New Season
// step with the ini defaults, the colour picker, the pane inside the main
// window with its preview; and a screenshot of each window.
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>

#include "uikit/BalloonTip.h"
#include "tests/client/ui/CampusWindowFixture.h"
#include "client/core/shell/ClientCommands.h"
#include "client/core/shell/ClientState.h"
#include "uikit/DataGridCtrl.h"
#include "client/ui/shell/DialogLaunchers.h"
#include "uikit/ExplorerCtrl.h"
#include "client/core/shell/ExplorerModel.h"
#include "desktop/core/LoginLogic.h"
#include "client/ui/shell/MainFrame.h"
#include "platform/Notice.h"
#include "data/PasswordHash.h"
#include "data/QBRankingBreakdowns.h"
#include "data/QBRankings.h"
#include "data/QBWebSettings.h"
#include "client/ui/shell/QbClientFormView.h"
#include "tests/common/QtTestRegistry.h"
#include "client/ui/setup/RankingsDlg.h"
#include "tools/SampleCampus.h"
#include "tests/common/TestConfig.h"
#include "tests/common/TestDb.h"
#include "desktop/ui/VkUQtText.h"
#include "desktop/ui/WebColorSettingsDlg.h"

using vktest::TypeInto;

namespace {

// Keys a text into a grid cell as a user does: start the edit, replace
// what the editor holds, finish the edit.
void KeyIntoCell(CDataGridCtrl* grid, int row, int column, const QString& text) {
    QVERIFY(grid->EditCell(row, column));
    auto* line = qobject_cast<QLineEdit*>(grid->Table()->indexWidget(grid->Table()->currentIndex()));
    QVERIFY2(line, "no text editor in the cell");
    line->selectAll();
    QTest::keyClicks(line, text);
    grid->FinishEdit();
}

}  // namespace

class CRankingsColorWindowsTest : public QObject, public vktest::CampusWindowFixture {
    Q_OBJECT

    std::string Sport() const { return std::to_string(g_lSportID); }

    // The ranges of the sport's category of this kind as "min..max:bonus".
    QStringList StoredRanges(const char* kind) {
        CQBRankings rankings(&m_db);
        const int n = QString(kind) == "offense"   ? rankings.GetOffenseQBRankings(g_lSportID)
                      : QString(kind) == "defense" ? rankings.GetDefenseQBRankings(g_lSportID)
                                                   : rankings.GetSportsmanshipQBRankings(g_lSportID);
        QStringList list;
        if (n <= 0) return list;
        CQBRankingBreakdowns ranges(&m_db);
        ranges.GetQBRankingBreakdownsByQBRankingID(rankings.GetAt(0)->GetID(), "", "|s|id|e|");
        for (int i = 0; i < ranges.GetSize(); ++i) {
            const CQBRankingBreakdown* b = ranges.GetAt(i);
            list << ToQ(b->GetMinimum() + ".." + b->GetMaximum() + ":" + CString::Sprintf("%d", b->GetBonus()));
        }
        return list;
    }
    // Every rating row of the database, to see that nothing changed.
    QString RatingSnapshot() {
        QString text;
        CQBRankingBreakdowns ranges(&m_db);
        ranges.Select("", "", "|s|id|e|");
        for (int i = 0; i < ranges.GetSize(); ++i) {
            const CQBRankingBreakdown* b = ranges.GetAt(i);
            text += ToQ(CString::Sprintf("%ld %s %s %d|", b->GetQBRankingID(), b->GetMinimum(), b->GetMaximum(),
                                         b->GetBonus()));
        }
        return text + QString::number(Count("qb_rankings"));
    }
    QString ColourSnapshot() {
        QString text;
        CQBWebSettingColors colors(&m_db);
        colors.Select("", "", "|s|id|e|");
        for (int i = 0; i < colors.GetSize(); ++i) {
            const CQBWebSettingColor* c = colors.GetAt(i);
            text += ToQ(CString::Sprintf("%ld %ld %d ", c->GetID(), c->GetQBSportID(), int(c->GetMaster())));
            for (const CWebColorField& f : CWebColorSettings::Fields()) text += ToQ(c->*f.member) + " ";
            text += "|";
        }
        return text;
    }

    void Screenshot(QWidget* window, const char* name) {
        QTest::qWait(30);
        vktest::Screenshot(window, name);
    }

private slots:
    void initTestCase() { StartCampus(); }
    void init() {
        FillCampus();
        g_strProgramFolder = ToC(QString::fromStdString(m_folder->Path().string()));
        CurrentSportOfTheCampus();
        m_notices.Clear();
        // A fresh installation: no previews folder yet.
        std::filesystem::remove_all(m_folder->Path() / "previews");
    }
    void cleanup() {
        if (CBalloonTip* balloon = CBalloonTip::Current()) balloon->close();
    }
    void cleanupTestCase() {
        CPasswordHash::SetIterations(CPasswordHash::kDefaultIterations);
        StopCampus();
    }

    void rankingsAreEditedAndSavedInMaintenance() {
        const QStringList stored = StoredRanges("offense");
        QVERIFY(!stored.isEmpty());
        CRankingsDlg dlg;
        dlg.m_nMode = 1;
        dlg.OnInitDialog();
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QCOMPARE(dlg.EditButton()->text(), QString("Save"));
        QCOMPARE(dlg.CancelButton()->text(), QString("Cancel"));
        QVERIFY(dlg.OffenseGrid()->isEnabled() && dlg.RestoreDefaultsButton()->isEnabled());
        CDataGridCtrl* offense = dlg.OffenseGrid();
        // The stored ranges and one empty row to add a range in.
        QCOMPARE(offense->RowCount(), stored.size() + 1);
        Screenshot(&dlg, "QbClient-rankings");

        // A bad bound: the reasons show, nothing is written.
        const QString before = RatingSnapshot();
        KeyIntoCell(offense, 0, CRankingsDlg::kMinimum, "ten");
        KeyIntoCell(dlg.DefenseGrid(), 0, CRankingsDlg::kBonus, "1.5");
        QTest::mouseClick(dlg.EditButton(), Qt::LeftButton);
        QVERIFY(CBalloonTip::Current());
        QCOMPARE(CBalloonTip::Current()->Title(), QString("Validation Errors."));
        QVERIFY(CBalloonTip::Current()->Text().contains("Offense row 1: Minimum is not a number."));
        QVERIFY(CBalloonTip::Current()->Text().contains("Defense row 1: Bonus is not a whole number."));
        Screenshot(&dlg, "QbClient-rankings-refused");
        QVERIFY(dlg.isVisible());
        QCOMPARE(RatingSnapshot(), before);
        QCOMPARE(m_notices.Count(), size_t(0));

        // Corrected, a new range typed into the empty row, the defense
        // switched to the differential: saved, the note shown, closed.
        KeyIntoCell(offense, 0, CRankingsDlg::kMinimum, "0");
        KeyIntoCell(dlg.DefenseGrid(), 0, CRankingsDlg::kBonus, "3");
        const int last = offense->RowCount() - 1;
        KeyIntoCell(offense, last, CRankingsDlg::kMinimum, "500");
        KeyIntoCell(offense, last, CRankingsDlg::kBonus, "12");
        QCOMPARE(offense->RowCount(), last + 2);  // a new empty row below it
        dlg.PointDiffBox()->setChecked(false);
        QTest::mouseClick(dlg.PointDiffBox(), Qt::LeftButton);
        QVERIFY(dlg.PointDiffBox()->isChecked());

        // A save the database fails (a trigger writing to a table that is
        // not there): its text in a message box, no balloon, the dialog
        // open with what was typed, nothing written.
        CBalloonTip::Current()->close();
        Exec("CREATE TRIGGER vk_refuse BEFORE INSERT ON qb_ranking_breakdowns "
             "BEGIN INSERT INTO vk_missing VALUES (1); END");
        QTest::mouseClick(dlg.EditButton(), Qt::LeftButton);
        Exec("DROP TRIGGER vk_refuse");
        QVERIFY(!CBalloonTip::Current() || !CBalloonTip::Current()->isVisible());
        QCOMPARE(m_notices.Count(), size_t(1));
        QVERIFY(!m_notices.Notices()[0].balloon);
        QVERIFY2(ToQ(m_notices.LastText()).contains("vk_missing"), qPrintable(ToQ(m_notices.LastText())));
        QVERIFY(dlg.isVisible());
        QCOMPARE(offense->CellText(last, CRankingsDlg::kBonus), QString("12"));
        QCOMPARE(RatingSnapshot(), before);

        // Another user changes a bonus meanwhile: the save is refused in the
        // message box, the grids read the stored ranges, and a save over
        // them goes through.
        Exec("UPDATE qb_ranking_breakdowns SET bonus = 7 WHERE id = (SELECT MIN(b.id) FROM qb_ranking_breakdowns b "
             "JOIN qb_rankings r ON r.id = b.qb_ranking_id WHERE r.qb_sport_id = " + Sport() + ")");
        const QString changed = RatingSnapshot();
        m_notices.Clear();
        QTest::mouseClick(dlg.EditButton(), Qt::LeftButton);
        ExpectFailureBox(CQBRankings::kChangedByAnotherUserText);
        QCOMPARE(RatingSnapshot(), changed);
        QCOMPARE(offense->RowCount(), stored.size() + 1);
        KeyIntoCell(offense, 0, CRankingsDlg::kMinimum, "0");
        KeyIntoCell(dlg.DefenseGrid(), 0, CRankingsDlg::kBonus, "3");
        const int added = offense->RowCount() - 1;
        KeyIntoCell(offense, added, CRankingsDlg::kMinimum, "500");
        KeyIntoCell(offense, added, CRankingsDlg::kBonus, "12");
        dlg.PointDiffBox()->setChecked(true);
        m_notices.Clear();

        QTest::mouseClick(dlg.EditButton(), Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(m_notices.Count(), size_t(1));
        QCOMPARE(ToQ(m_notices.Notices()[0].text), QString("ReCalculate divisions if this change affects any previous results."));
        QCOMPARE(ToQ(m_notices.Notices()[0].caption), QString("Note"));

        const QStringList saved = StoredRanges("offense");
        QCOMPARE(saved.size(), stored.size() + 1);
        QVERIFY2(saved.front().startsWith("0.00.."), qPrintable(saved.front()));
        QCOMPARE(saved.back(), QString("500.00..:12"));
        QVERIFY(StoredRanges("defense").front().endsWith(":3"));
        QCOMPARE(Count("qb_rankings", "qb_sport_id = " + Sport() + " AND breakdown = 'Point Diff'"), 1L);
    }

    void restoreDefaultsChangesOnlyTheGridsUntilSave() {
        const QString before = RatingSnapshot();
        CRankingsDlg dlg;
        dlg.m_nMode = 1;
        dlg.OnInitDialog();
        dlg.show();
        QTest::mouseClick(dlg.RestoreDefaultsButton(), Qt::LeftButton);
        // No ini file: offense and defense empty, the fixed sportsmanship scale.
        QCOMPARE(dlg.OffenseGrid()->RowCount(), 1);
        QCOMPARE(dlg.SportsmanshipGrid()->RowCount(), 18);
        QCOMPARE(dlg.SportsmanshipGrid()->CellText(16, CRankingsDlg::kEquals), QString("X"));
        QCOMPARE(dlg.SportsmanshipGrid()->CellText(10, CRankingsDlg::kMaximum), QString("2.75"));
        QCOMPARE(RatingSnapshot(), before);
        QTest::mouseClick(dlg.CancelButton(), Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        QCOMPARE(RatingSnapshot(), before);
        QCOMPARE(m_notices.Count(), size_t(0));
    }

    void theNewSeasonStepSavesTheIniDefaultsOnNext() {
        // New Season removed the sport's categories.
        Exec("DELETE FROM qb_ranking_breakdowns WHERE qb_ranking_id IN (SELECT id FROM qb_rankings WHERE qb_sport_id = " +
             Sport() + ")");
        Exec("DELETE FROM qb_rankings WHERE qb_sport_id = " + Sport());
        const CString model = ToC(QString::fromStdString(
            [&] {
                struct Rs : CRecordset {
                    using CRecordset::CRecordset;
                    CString model;
                    void DoFieldExchange(CFieldExchange*) override { GetColumnText(0, model); }
                } rs(&m_db);
                rs.Open(AFX_DB_USE_DEFAULT_TYPE, ("SELECT sport_model FROM qb_sports WHERE id = " + Sport()).c_str());
                while (!rs.IsEOF()) rs.MoveNext();
                return rs.model.str();
            }()));
        std::ofstream(m_folder->Path() / "vkqbclnt.ini")
            << "[Offense]\n" << model.str() << "=Points,3\n[" << model.str() << " Offense]\n1=20,0,3\n2=0,9,1\n3=10,19,2\n"
            << "[Defense]\n" << model.str() << "=Point Diff,2\n[" << model.str() << " Defense]\n1=-99,0,0\n2=1,99,2\n";

        CRankingsDlg dlg;
        dlg.m_nMode = 2;
        dlg.OnInitDialog();
        dlg.show();
        QCOMPARE(dlg.CancelButton()->text(), QString("Next >>"));
        QCOMPARE(dlg.EditButton()->text(), QString("Edit"));
        QVERIFY(!dlg.OffenseGrid()->isEnabled() && !dlg.PointDiffBox()->isEnabled() &&
                !dlg.RestoreDefaultsButton()->isEnabled());
        QVERIFY(dlg.PointDiffBox()->isChecked());
        QCOMPARE(dlg.OffenseGrid()->RowCount(), 4);
        QCOMPARE(dlg.OffenseGrid()->CellText(0, CRankingsDlg::kMaximum), QString());  // 20 and up
        QCOMPARE(dlg.OffenseGrid()->CellText(2, CRankingsDlg::kMaximum), QString("19.00"));
        Screenshot(&dlg, "QbClient-rankings-new-season");
        QTest::mouseClick(dlg.EditButton(), Qt::LeftButton);
        QVERIFY(dlg.OffenseGrid()->isEnabled() && dlg.PointDiffBox()->isEnabled());

        QTest::mouseClick(dlg.CancelButton(), Qt::LeftButton);
        QVERIFY(!dlg.isVisible());
        QCOMPARE(m_notices.Count(), size_t(0));  // no note in New Season
        QCOMPARE(StoredRanges("offense"), QStringList({"20.00..:3", "0.00..9.00:1", "10.00..19.00:2"}));
        QCOMPARE(StoredRanges("defense"), QStringList({"-99.00..0.00:0", "1.00..99.00:2"}));
        QCOMPARE(StoredRanges("sportsmanship").size(), 17);
        QCOMPARE(Count("qb_rankings", "qb_sport_id = " + Sport()), 3L);
    }

    void theLauncherOpensTheDialogInItsMode() {
        CDialogLaunchers launchers;
        bool seen = false;
        vktest::WhenShown<CRankingsDlg>([&](CRankingsDlg* dlg) {
            seen = dlg->CancelButton()->text() == "Cancel";
            QTest::mouseClick(dlg->CancelButton(), Qt::LeftButton);
        });
        QVERIFY(!launchers.RankingsDialog(1));
        QVERIFY(seen);
    }

    void colourPaneSavesCancelsAndRefusesNonColours() {
        CWebColorSettingsDlg pane(&CClientCommands::CurrentColorTarget);
        pane.resize(900, 260);
        pane.LoadColors();
        pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        // The sample has only the master colours.
        const CQBWebSettingColor master = pane.RowColors();
        QVERIFY(master.GetMaster());
        QCOMPARE(pane.ColorEdit(0)->text(), ToQ(master.GetStandingsBackground()));
        QCOMPARE(pane.ColorEdit(12)->text(), ToQ(master.GetVisitedLink()));
        Screenshot(&pane, "QbClient-web-colors");

        // Cancel after three edits puts the loaded colours back.
        TypeInto(pane.ColorEdit(1), "#010101");
        TypeInto(pane.ColorEdit(7), "#020202");
        TypeInto(pane.ColorEdit(11), "#030303");
        QTest::mouseClick(pane.CancelButton(), Qt::LeftButton);
        QCOMPARE(pane.ColorEdit(1)->text(), ToQ(master.GetStandingsFont()));
        QCOMPARE(pane.ColorEdit(7)->text(), ToQ(master.GetBracketMainFont()));
        QCOMPARE(pane.ColorEdit(11)->text(), ToQ(master.GetActiveLink()));

        // Preview shows the unsaved edits and saves nothing.
        const QString before = ColourSnapshot();
        TypeInto(pane.ColorEdit(10), "#a1b2c3");
        QTest::mouseClick(pane.PreviewButton(), Qt::LeftButton);
        const std::string preview = CClientCommands::ColorPreviewPath(g_strTermName, g_strSportName).str();
        std::ifstream in(preview);
        const std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        QVERIFY(page.find("<font color=\"#a1b2c3\">Hyperlink</font>") != std::string::npos);
        QCOMPARE(ColourSnapshot(), before);

        // A field that is no colour: the reason shows, nothing is written.
        TypeInto(pane.ColorEdit(4), "light blue");
        QTest::mouseClick(pane.OKButton(), Qt::LeftButton);
        QVERIFY(CBalloonTip::Current());
        QCOMPARE(CBalloonTip::Current()->Title(), QString("Errors updating Color Settings."));
        QVERIFY(CBalloonTip::Current()->Text().contains("Light Shadow (Standings and Schedule Pages) is not a colour"));
        QCOMPARE(ColourSnapshot(), before);
        QVERIFY(pane.RowColors().GetMaster());

        // Corrected: the sport gets its own row, even with Apply to all, and
        // the master row stays as it was.
        TypeInto(pane.ColorEdit(4), "#EEF");
        QTest::mouseClick(pane.ApplyAllBox(), Qt::LeftButton);
        QTest::mouseClick(pane.OKButton(), Qt::LeftButton);
        QVERIFY(!pane.RowColors().GetMaster());
        QCOMPARE(Count("qb_web_setting_colors", "master = 0 AND qb_sport_id = " + Sport() +
                                                    " AND hyperlink = '#a1b2c3' AND standings_light = '#EEF'"),
                 1L);
        QCOMPARE(Count("qb_web_setting_colors", "master = 1 AND hyperlink = '" + master.GetHyperlink().str() + "'"), 1L);

        // A save the database fails: one message box with its text, no
        // balloon, the pane still showing what was typed, nothing written.
        if (CBalloonTip* balloon = CBalloonTip::Current()) balloon->close();
        const QString saved = ColourSnapshot();
        TypeInto(pane.ColorEdit(2), "#0a0b0c");
        Exec("CREATE TRIGGER vk_refuse BEFORE UPDATE ON qb_web_setting_colors "
             "BEGIN INSERT INTO vk_missing VALUES (1); END");
        m_notices.Clear();
        QTest::mouseClick(pane.OKButton(), Qt::LeftButton);
        Exec("DROP TRIGGER vk_refuse");
        ExpectFailureBox("vk_missing");
        QCOMPARE(pane.ColorEdit(2)->text(), QString("#0a0b0c"));
        QCOMPARE(ColourSnapshot(), saved);

        // Saved again with Apply to all: every row takes the colours.
        QTest::mouseClick(pane.OKButton(), Qt::LeftButton);
        QCOMPARE(Count("qb_web_setting_colors", "standings_dark = '#0a0b0c'"), Count("qb_web_setting_colors"));

        // Another user changes one of the sport's colours meanwhile, and
        // this pane another: both are stored. When both change the same
        // colour, OK is refused in the message box, the pane reads the
        // stored colours, and OK then saves over them.
        Exec("UPDATE qb_web_setting_colors SET hyperlink = '#111111' WHERE master = 0 AND qb_sport_id = " + Sport());
        TypeInto(pane.ColorEdit(2), "#0d0e0f");
        m_notices.Clear();
        QTest::mouseClick(pane.OKButton(), Qt::LeftButton);
        QCOMPARE(m_notices.Count(), size_t(0));
        QCOMPARE(Count("qb_web_setting_colors", "master = 0 AND qb_sport_id = " + Sport() +
                                                    " AND hyperlink = '#111111' AND standings_dark = '#0d0e0f'"),
                 1L);
        Exec("UPDATE qb_web_setting_colors SET standings_dark = '#222222' WHERE master = 0 AND qb_sport_id = " +
             Sport());
        TypeInto(pane.ColorEdit(2), "#0a0e0f");
        QTest::mouseClick(pane.OKButton(), Qt::LeftButton);
        ExpectFailureBox(CQBWebSettingColors::kChangedByAnotherUserText);
        QCOMPARE(pane.ColorEdit(2)->text(), QString("#222222"));
        TypeInto(pane.ColorEdit(2), "#0d0e0f");
        QTest::mouseClick(pane.OKButton(), Qt::LeftButton);
        QCOMPARE(Count("qb_web_setting_colors", "master = 0 AND qb_sport_id = " + Sport() +
                                                    " AND hyperlink = '#111111' AND standings_dark = '#0d0e0f'"),
                 1L);

        // Colours stored in a form the field shows otherwise, or as no
        // colour: OK on the fields as loaded leaves the row byte for byte,
        // and a colour changed is written alone.
        const std::string own = "master = 0 AND qb_sport_id = " + Sport();
        Exec("UPDATE qb_web_setting_colors SET standings_background = '#ABCDEF ', standings_font = ' #abc', "
             "bracket_shadow = 'navy', hyperlink = '#FFF' WHERE " + own);
        pane.LoadColors();
        QTest::mouseClick(pane.ApplyAllBox(), Qt::LeftButton);
        const std::string stored = vktest::StoredRowBytes(m_db, "qb_web_setting_colors", own);
        QSignalSpy previews(&pane, &CWebColorSettingsDlg::previewWritten);
        QTest::mouseClick(pane.OKButton(), Qt::LeftButton);
        QCOMPARE(previews.count(), 1);
        QCOMPARE(vktest::StoredRowBytes(m_db, "qb_web_setting_colors", own), stored);
        TypeInto(pane.ColorEdit(5), "#123456");
        QTest::mouseClick(pane.OKButton(), Qt::LeftButton);
        QCOMPARE(Count("qb_web_setting_colors", own + " AND standings_light_font = '#123456' AND "
                                                      "standings_background = '#ABCDEF ' AND standings_font = ' #abc' "
                                                      "AND bracket_shadow = 'navy' AND hyperlink = '#FFF'"),
                 1L);
    }

    void theColourPickerReturnsTheChosenColourOrTheTextUnchanged() {
        CWebColorSettingsDlg pane(&CClientCommands::CurrentColorTarget);
        pane.LoadColors();
        pane.show();
        TypeInto(pane.ColorEdit(3), "#FFF");
        QColor start;
        vktest::WhenShown<QColorDialog>([&](QColorDialog* dialog) {
            start = dialog->currentColor();
            dialog->reject();
        });
        QTest::mouseClick(pane.ChooseButton(3), Qt::LeftButton);
        QCOMPARE(start, QColor(0, 0, 0));  // "#FFF" is not seven characters: black for a font
        QCOMPARE(pane.ColorEdit(3)->text(), QString("#FFF"));

        TypeInto(pane.ColorEdit(0), "#0A0B0C");
        vktest::WhenShown<QColorDialog>([&](QColorDialog* dialog) {
            start = dialog->currentColor();
            dialog->setCurrentColor(QColor(255, 12, 5));
            dialog->accept();
        });
        QTest::mouseClick(pane.ChooseButton(0), Qt::LeftButton);
        QCOMPARE(start, QColor(10, 11, 12));
        QCOMPARE(pane.ColorEdit(0)->text(), QString("#ff0c05"));
    }

    void thePaneHangsOnTheColorSchemeNodeAndShowsItsPreview() {
        const auto password = [&] {
            for (const VkSampleLogin& l : m_report.logins)
                if (l.user == "admin") return l.password;
            return CString();
        }();
        QVERIFY(CLoginLogic::Authenticate("admin", password, g_CurrentUser, g_CurrentRights));
        CurrentSportOfTheCampus();
        auto frame = std::make_unique<CMainFrame>();
        frame->resize(1280, 800);
        frame->show();
        CQbClientFormView* view = frame->View();
        view->OnInitialUpdate();
        CExplorerNode* node = view->FindNode(ExplorerNode::ColorScheme);
        QVERIFY(node);
        CWebColorSettingsDlg* pane = view->WebColorPane();
        QVERIFY(pane);
        QCOMPARE(node->Pane(), static_cast<QWidget*>(pane));
        view->Explorer()->SetCurrentNode(node);
        QCOMPARE(pane->ColorEdit(0)->text(), ToQ(pane->RowColors().GetStandingsBackground()));

        const int loads = node->LoadCount();
        TypeInto(pane->ColorEdit(0), "#ffeedd");
        QTest::mouseClick(pane->OKButton(), Qt::LeftButton);
        QTRY_VERIFY(node->LoadCount() > loads);
        QVERIFY(std::filesystem::exists(CClientCommands::ColorPreviewPath(g_strTermName, g_strSportName).str()));
        QCOMPARE(m_notices.Count(), size_t(0));
        QCOMPARE(Count("qb_web_setting_colors", "qb_sport_id = " + Sport() + " AND standings_background = '#ffeedd'"), 1L);
        Screenshot(frame.get(), "QbClient-color-scheme");
    }
};

VK_QTEST_REGISTER(CRankingsColorWindowsTest);

#include "RankingsColorWindowsTest.moc"
