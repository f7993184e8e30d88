// The administration program's options, web settings, colour scheme and
// frame setup panes as a user drives them on the tiny sample campus
// (SQLite): a change saved and read back from the database, Cancel putting
// the fields back, refusals that write nothing, the masked upload password,
// the previews and their signal, and a screenshot of each pane.
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

#include <filesystem>
#include <fstream>

#include "uikit/BalloonTip.h"
#include "server/ui/settings/ColorSchemeDlg.h"
#include "server/ui/settings/FrameSetupDlg.h"
#include "data/Options.h"
#include "server/ui/settings/OptionsDlg.h"
#include "data/QBWebSettings.h"
#include "tests/common/TestDb.h"
#include "tests/common/TestFiles.h"
#include "desktop/core/WebColorSettings.h"
#include "tests/server/ui/WebPanesFixture.h"
#include "server/ui/settings/WebSettingsDlg.h"

namespace fs = std::filesystem;

class CWebPanesTest : public QObject, public vktest::WebPanesFixture {
    Q_OBJECT

    QString Flag(const char* option) {
        CQBOptions options(&m_db);
        if (options.GetQBOptionByOption(option, "flag") < 1) return "<none>";
        return ToQ(options.GetAt(0)->GetFlag());
    }
    void ExpectBalloon(const QString& title, const QString& text = QString()) {
        CBalloonTip* tip = CBalloonTip::Current();
        QVERIFY(tip);
        QCOMPARE(tip->Title(), title);
        if (!text.isNull()) QVERIFY2(tip->Text().contains(text), qPrintable(tip->Text()));
        QCOMPARE(tip->GetIcon(), CBalloonTip::Error);
        tip->close();
    }
    void ExpectSaved(const char* text) {
        const auto notice = LastNotice();
        QCOMPARE(ToQ(notice.text), QString(text));
        QCOMPARE(ToQ(notice.caption), QString("Save Successful"));
        QCOMPARE(notice.type & MB_ICONMASK, MB_ICONINFORMATION);
    }
    CQBWebSettingSecurity StoredSecurity() {
        CQBWebSettingSecurities t(&m_db);
        return t.GetQBWebSettingSecurity("") > 0 ? *t.GetAt(0) : CQBWebSettingSecurity();
    }
    CQBWebSettingMain StoredMain() {
        CQBWebSettingMains t(&m_db);
        return t.GetQBWebSettingMain("") > 0 ? *t.GetAt(0) : CQBWebSettingMain();
    }
    CQBWebSettingColor StoredMaster() {
        CQBWebSettingColors t(&m_db);
        return t.GetMasterQBWebSettingColor("", "") > 0 ? *t.GetAt(0) : CQBWebSettingColor();
    }
    std::string Preview(const char* name) {
        return vktest::ReadWholeFile(m_folder->Path() / "previews" / name);
    }

private slots:
    void initTestCase() { StartCampus(); }
    void init() { FillCampus(); }
    void cleanupTestCase() { StopCampus(); }

    void theOptionsPaneSavesItsSixOptionsAndCancelReadsThemAgain() {
        Exec("DELETE FROM qb_options");
        Exec("INSERT INTO qb_options (option, flag) VALUES ('Sort Division', '-1')");
        COptionsDlg pane;
        pane.resize(620, 380);
        pane.show();
        // No rows, or a flag outside 0 and 1: the first button, boxes clear.
        for (int i : {0, 1, 2, 5}) QVERIFY(pane.Control(i, 0)->isChecked());
        QVERIFY(!pane.Control(3)->isChecked());
        QVERIFY(!pane.Control(4)->isChecked());

        Click(pane.Control(0, 1));
        Click(pane.Control(2, 1));
        Click(pane.Control(4));
        Click(pane.Control(5, 1));
        Shot(&pane, "QbServer-options-pane");
        QTest::mouseClick(pane.SaveButton(), Qt::LeftButton);
        // The options changed are stored; those left alone are not written.
        QCOMPARE(Flag("Web Publishing"), QString("1"));
        QCOMPARE(Flag("Show Transfer Window"), QString("<none>"));
        QCOMPARE(Flag("Remove Web Files"), QString("1"));
        QCOMPARE(Flag("Custom Wizard Popup"), QString("<none>"));
        QCOMPARE(Flag("Print Dash"), QString("1"));
        QCOMPARE(Flag("Sort Division"), QString("1"));
        QCOMPARE(Count("qb_options"), 4L);
        QVERIFY(pane.isVisible());
        QCOMPARE(int(m_notices.Count()), 0);  // success is not announced

        Click(pane.Control(1, 1));
        Click(pane.Control(4));
        QTest::mouseClick(pane.CancelButton(), Qt::LeftButton);
        QVERIFY(pane.Control(1, 0)->isChecked());
        QVERIFY(pane.Control(4)->isChecked());

        // A save the database refuses shows its text in a message box, not
        // the validation balloon, and writes nothing.
        RefuseUpdates("qb_options");
        Click(pane.Control(0, 0));
        m_notices.Clear();
        QTest::mouseClick(pane.SaveButton(), Qt::LeftButton);
        DropRefusal();
        QVERIFY(!CBalloonTip::Current());
        QCOMPARE(int(m_notices.Count()), 1);
        QVERIFY(!LastNotice().balloon);
        QVERIFY2(ToQ(LastNotice().text).contains("refused by test"), qPrintable(ToQ(LastNotice().text)));
        QVERIFY(pane.isVisible());
        QCOMPARE(Flag("Web Publishing"), QString("1"));
    }

    void theWebSettingsPaneSavesBothRowsAndMasksThePassword() {
        CWebSettingsDlg pane;
        pane.resize(640, 520);
        pane.show();
        QCOMPARE(pane.LoginPasswordEdit()->echoMode(), QLineEdit::Password);
        QCOMPARE(pane.SortCombo()->count(), 5);
        QCOMPARE(pane.SortCombo()->itemText(0), QString("Sport"));
        QCOMPARE(pane.CompanyNameEdit()->text(), ToQ(g_WebSettings.company_name));

        Click(pane.TransferGroup()->button(0));
        QVERIFY(pane.HostNameEdit()->isEnabled());
        QVERIFY(!pane.ProgramPathEdit()->isEnabled());
        Type(pane.HostNameEdit(), "ftp.example.org");
        Type(pane.LoginNameEdit(), "uploader");
        Type(pane.LoginPasswordEdit(), "Secret-Upload-9");
        Type(pane.UploadDirectoryEdit(), "/htdocs/rec");
        Type(pane.PageDirectoryEdit(), "");
        Type(pane.CompanyNameEdit(), "Campus Recreation");
        pane.SortCombo()->setCurrentIndex(pane.SortCombo()->findText("Division"));
        Shot(&pane, "QbServer-web-settings-pane");
        QTest::mouseClick(pane.OKButton(), Qt::LeftButton);
        ExpectSaved("Web Settings saved successfully.");
        for (const auto& n : m_notices.Notices()) QVERIFY(ToQ(n.text).indexOf("Secret-Upload-9") < 0);

        const CQBWebSettingSecurity security = StoredSecurity();
        QCOMPARE(security.GetFtpOption(), 0);
        QCOMPARE(ToQ(security.GetHostName()), QString("ftp.example.org"));
        QCOMPARE(ToQ(security.GetLoginPassword()), QString("Secret-Upload-9"));
        QCOMPARE(ToQ(security.GetUploadDirectory()), QString("htdocs/rec"));  // one leading "/" taken off
        QCOMPARE(ToQ(security.GetPageDirectory()), ToQ(g_strProgramFolder + "/pages"));
        QCOMPARE(pane.PageDirectoryEdit()->text(), ToQ(g_strProgramFolder + "/pages"));
        QCOMPARE(pane.UploadDirectoryEdit()->text(), QString("/htdocs/rec"));  // shown as typed
        QCOMPARE(ToQ(StoredMain().GetCompanyName()), QString("Campus Recreation"));
        QCOMPARE(StoredMain().GetSort(), 2);  // the generator's value of "Division"
        QCOMPARE(ToQ(g_WebSettings.company_name), QString("Campus Recreation"));

        // No transfer: every transfer field is disabled, and still saved.
        Click(pane.TransferGroup()->button(2));
        QVERIFY(!pane.HostNameEdit()->isEnabled());
        QVERIFY(!pane.LoginPasswordEdit()->isEnabled());
        QVERIFY(!pane.ProgramPathEdit()->isEnabled());
        QVERIFY(pane.CompanyNameEdit()->isEnabled());

        // Cancel shows what was saved.
        Type(pane.CompanyNameEdit(), "Something Else");
        QTest::mouseClick(pane.CancelButton(), Qt::LeftButton);
        QCOMPARE(pane.CompanyNameEdit()->text(), QString("Campus Recreation"));
        QVERIFY(pane.TransferGroup()->button(0)->isChecked());
        QVERIFY(pane.HostNameEdit()->isEnabled());
    }

    void theWebSettingsPaneRefusesBadPathsAndAFailedSecondRowSavesNeither() {
        CWebSettingsDlg pane;
        pane.resize(640, 520);
        pane.show();
        const CQBWebSettingSecurity before = StoredSecurity();
        const CString company = g_WebSettings.company_name;

        const struct {
            QLineEdit* edit;
            const char* text;
            const char* title;
        } cases[] = {{pane.UploadDirectoryEdit(), "../site", "Upload Directory Invalid."},
                     {pane.ProgramPathEdit(), "publish.sh", "Program Path Invalid."},
                     {pane.PageDirectoryEdit(), "/srv/../etc", "Pages Folder Invalid."}};
        for (const auto& c : cases) {
            pane.OnCancel();
            c.edit->setText(c.text);  // a disabled field keeps what it holds too
            QTest::mouseClick(pane.OKButton(), Qt::LeftButton);
            ExpectBalloon(c.title);
        }
        QCOMPARE(ToQ(StoredSecurity().GetUploadDirectory()), ToQ(before.GetUploadDirectory()));

        // The securities row is written, the main row refused: neither is kept.
        QTest::mouseClick(pane.CancelButton(), Qt::LeftButton);
        Type(pane.HostNameEdit(), "changed.example.org");
        Type(pane.CompanyNameEdit(), "Changed Company");
        RefuseUpdates("qb_web_setting_mains");
        m_notices.Clear();
        QTest::mouseClick(pane.OKButton(), Qt::LeftButton);
        DropRefusal();
        // The database's failure is told in a message box that stays.
        QCOMPARE(int(m_notices.Count()), 1);
        QVERIFY(!LastNotice().balloon);
        QVERIFY2(ToQ(LastNotice().text).contains("refused by test"), qPrintable(ToQ(LastNotice().text)));
        QCOMPARE(ToQ(StoredSecurity().GetHostName()), ToQ(before.GetHostName()));
        QCOMPARE(ToQ(StoredMain().GetCompanyName()), ToQ(company));
        QCOMPARE(ToQ(g_WebSettings.company_name), ToQ(company));
        QCOMPARE(ToQ(g_WebSettings.host_name), ToQ(before.GetHostName()));
    }

    // Two administrators with the same panes open: each save writes what its
    // pane changed, so neither undoes the other's; a change of a setting the
    // other saved since is refused in a message box that stays, with nothing
    // written, and the pane reads the settings again, so that OK then saves.
    void panesOpenAtOnceKeepEachOthersSavesAndRefuseOverTheSameSetting() {
        const QString changed(CVkTable<CQBOption>::kChangedByAnotherUserText);
        const auto expectRefused = [&] {
            QCOMPARE(int(m_notices.Count()), 1);
            QVERIFY(!LastNotice().balloon);
            QCOMPARE(ToQ(LastNotice().text), changed);
            m_notices.Clear();
        };
        Exec("DELETE FROM qb_options");
        COptionsDlg first, second;
        first.show();
        second.show();
        Click(first.Control(4));
        QTest::mouseClick(first.SaveButton(), Qt::LeftButton);
        Click(second.Control(0, 1));
        QTest::mouseClick(second.SaveButton(), Qt::LeftButton);
        QCOMPARE(Flag("Print Dash"), QString("1"));
        QCOMPARE(Flag("Web Publishing"), QString("1"));
        m_notices.Clear();
        Click(second.Control(4));
        Click(second.Control(2, 1));
        QTest::mouseClick(second.SaveButton(), Qt::LeftButton);
        expectRefused();
        QVERIFY(second.isVisible());
        QCOMPARE(Flag("Remove Web Files"), QString("<none>"));
        QVERIFY(second.Control(4)->isChecked());
        Click(second.Control(2, 1));
        QTest::mouseClick(second.SaveButton(), Qt::LeftButton);
        QCOMPARE(Flag("Remove Web Files"), QString("1"));
        QCOMPARE(int(m_notices.Count()), 0);

        // A click on OK that the pane announces as saved.
        const auto saved = [&](QPushButton* ok, const QString& what) {
            QTest::mouseClick(ok, Qt::LeftButton);
            ExpectSaved(qPrintable(what + " Settings saved successfully."));
        };
        CWebSettingsDlg web1, web2;
        web1.show();
        web2.show();
        Type(web1.CompanyNameEdit(), "First Company");
        saved(web1.OKButton(), "Web");
        Type(web2.ContactNameEdit(), "Second Contact");
        saved(web2.OKButton(), "Web");
        QCOMPARE(ToQ(StoredMain().GetCompanyName()), QString("First Company"));
        QCOMPARE(ToQ(StoredMain().GetContactName()), QString("Second Contact"));
        m_notices.Clear();
        Type(web2.CompanyNameEdit(), "Second Company");
        QTest::mouseClick(web2.OKButton(), Qt::LeftButton);
        expectRefused();
        QCOMPARE(ToQ(StoredMain().GetCompanyName()), QString("First Company"));
        QCOMPARE(web2.CompanyNameEdit()->text(), QString("First Company"));
        Type(web2.CompanyNameEdit(), "Second Company");
        saved(web2.OKButton(), "Web");
        QCOMPARE(ToQ(StoredMain().GetCompanyName()), QString("Second Company"));

        CFrameSetupDlg frames1, frames2;
        frames1.show();
        frames2.show();
        frames1.MessageEdit()->setPlainText("The first message");
        saved(frames1.OKButton(), "Page");
        Type(frames2.HyperlinkOneEdit(), "www.second.example");
        saved(frames2.OKButton(), "Page");
        QCOMPARE(ToQ(StoredMain().GetMessage()), QString("The first message"));
        QCOMPARE(ToQ(StoredMain().GetHyperlinkOne()), QString("www.second.example"));
        QCOMPARE(ToQ(StoredMain().GetCompanyName()), QString("Second Company"));
        m_notices.Clear();
        frames2.MessageEdit()->setPlainText("The second message");
        QTest::mouseClick(frames2.OKButton(), Qt::LeftButton);
        expectRefused();
        QCOMPARE(ToQ(StoredMain().GetMessage()), QString("The first message"));
        QCOMPARE(frames2.MessageEdit()->toPlainText(), QString("The first message"));
        frames2.MessageEdit()->setPlainText("The second message");
        saved(frames2.OKButton(), "Page");
        QCOMPARE(ToQ(StoredMain().GetMessage()), QString("The second message"));

        // The master colours, changed by the other administration program:
        // a colour it changed stays beside another this pane changes; the
        // same colour changed by both is refused.
        CColorSchemeDlg colours;
        colours.show();
        Exec("UPDATE qb_web_setting_colors SET standings_dark = '#0a0a0a' WHERE master = 1");
        Type(colours.ColorEdit(3), "#0b0b0b");
        saved(colours.OKButton(), "Color");
        QCOMPARE(Long("SELECT COUNT(*) FROM qb_web_setting_colors WHERE master = 1 AND standings_dark = '#0a0a0a' "
                      "AND standings_dark_font = '#0b0b0b'"),
                 1L);
        Exec("UPDATE qb_web_setting_colors SET standings_dark_font = '#0c0c0c' WHERE master = 1");
        Type(colours.ColorEdit(3), "#0d0d0d");
        m_notices.Clear();
        QTest::mouseClick(colours.OKButton(), Qt::LeftButton);
        expectRefused();
        QCOMPARE(colours.ColorEdit(3)->text(), QString("#0c0c0c"));
        Type(colours.ColorEdit(3), "#0d0d0d");
        saved(colours.OKButton(), "Color");
        QCOMPARE(ToQ(g_WebSettings.ColourRow().GetStandingsDark()), QString("#0a0a0a"));
        QCOMPARE(ToQ(g_WebSettings.ColourRow().GetStandingsDarkFont()), QString("#0d0d0d"));
    }

    void theColorSchemePaneSavesTheMasterColoursAndWritesItsPreview() {
        CColorSchemeDlg pane;
        pane.resize(860, 250);
        pane.show();
        QSignalSpy previews(&pane, &CWebColorSettingsDlg::previewWritten);
        const auto& fields = CWebColorSettings::Fields();
        for (int i = 0; i < CWebColorSettings::kFieldCount; ++i)
            QCOMPARE(pane.ColorEdit(i)->text(), ToQ(g_WebSettings.ColourRow().*fields[i].member));
        Type(pane.ColorEdit(0), "#102030");
        Type(pane.ColorEdit(10), "#abc");
        Shot(&pane, "QbServer-color-scheme-pane");
        QTest::mouseClick(pane.OKButton(), Qt::LeftButton);
        ExpectSaved("Color Settings saved successfully.");
        QCOMPARE(previews.count(), 1);
        QCOMPARE(ToQ(StoredMaster().*fields[0].member), QString("#102030"));
        QCOMPARE(ToQ(StoredMaster().GetHyperlink()), QString("#abc"));
        QCOMPARE(ToQ(g_WebSettings.ColourRow().GetHyperlink()), QString("#abc"));
        const std::string page = Preview("preview.html");
        QVERIFY(page.find("<h1><font color=\"") != std::string::npos);
        QVERIFY(page.find("\">Web Page Preview</font></h1>") != std::string::npos);
        QVERIFY(page.find(" bgcolor=\"#102030\"") != std::string::npos);

        // A field that is no colour is refused; Cancel shows the master colours.
        Type(pane.ColorEdit(0), "navy\"><script>");
        QTest::mouseClick(pane.OKButton(), Qt::LeftButton);
        ExpectBalloon("Errors updating Color Settings.", "is not a colour");
        QCOMPARE(ToQ(StoredMaster().*fields[0].member), QString("#102030"));
        QTest::mouseClick(pane.CancelButton(), Qt::LeftButton);
        QCOMPARE(pane.ColorEdit(0)->text(), QString("#102030"));
    }

    // OK on a pane whose boxes still show what they showed at load leaves
    // each value as stored: blanks around a logo or a link and CR LF in
    // the message are not rewritten; a box changed is written alone, and a
    // stored link of another kind that was not touched does not keep it
    // from being saved. So on
    // the web settings pane: blanks around a folder, a program or a name,
    // an upload folder stored with its leading "/", CR LF in the command
    // line.
    void anUnchangedOKLeavesTheStoredValuesAsTheyWere() {
        // OK clicked on a pane as it was shown, and announced as saved,
        // leaves the settings rows and the master colours byte for byte.
        const auto unchangedOK = [&](QPushButton* ok, const char* saved) {
            const std::string security = vktest::StoredRowBytes(m_db, "qb_web_setting_securities", "1=1");
            const std::string settings = vktest::StoredRowBytes(m_db, "qb_web_setting_mains", "1=1");
            const std::string master = vktest::StoredRowBytes(m_db, "qb_web_setting_colors", "master = 1");
            QTest::mouseClick(ok, Qt::LeftButton);
            ExpectSaved(saved);
            QCOMPARE(vktest::StoredRowBytes(m_db, "qb_web_setting_securities", "1=1"), security);
            QCOMPARE(vktest::StoredRowBytes(m_db, "qb_web_setting_mains", "1=1"), settings);
            QCOMPARE(vktest::StoredRowBytes(m_db, "qb_web_setting_colors", "master = 1"), master);
        };
        Exec("UPDATE qb_web_setting_securities SET ftp_option = 1, host_name = 'ftp.example.org  ', "
             "upload_directory = '/htdocs/rec ', page_directory = ' /srv/pages ', "
             "external_program = ' /opt/publish', command_line_argument = '-v' || char(13, 10) || '-q'");
        Exec("UPDATE qb_web_setting_mains SET contact_name = ' Pat Lee ', company_name = 'Campus Rec  ', "
             "email_address = 'rec@example.org ', first_logo = 'crest.png  ', hyperlink_one = 'ftp://files.example ', "
             "second_logo = ' crest.png', message = 'Line one' || char(13, 10) || 'Line two'");
        CWebSettingsDlg web;
        web.show();
        unchangedOK(web.OKButton(), "Web Settings saved successfully.");
        Type(web.HomePageEdit(), "www.rec.example");
        Type(web.CommandLineEdit(), "-q");
        QTest::mouseClick(web.OKButton(), Qt::LeftButton);
        ExpectSaved("Web Settings saved successfully.");
        QCOMPARE(Long("SELECT COUNT(*) FROM qb_web_setting_mains WHERE home_page = 'www.rec.example' AND "
                      "contact_name = ' Pat Lee ' AND company_name = 'Campus Rec  '"),
                 1L);
        QCOMPARE(Long("SELECT COUNT(*) FROM qb_web_setting_securities WHERE command_line_argument = '-q' AND "
                      "upload_directory = '/htdocs/rec ' AND page_directory = ' /srv/pages ' AND "
                      "external_program = ' /opt/publish' AND host_name = 'ftp.example.org  '"),
                 1L);

        CFrameSetupDlg frames;
        frames.show();
        unchangedOK(frames.OKButton(), "Page Settings saved successfully.");
        Type(frames.HyperlinkTwoEdit(), "www.two.example");
        QTest::mouseClick(frames.OKButton(), Qt::LeftButton);
        ExpectSaved("Page Settings saved successfully.");
        QCOMPARE(Long("SELECT COUNT(*) FROM qb_web_setting_mains WHERE hyperlink_two = 'www.two.example' AND "
                      "first_logo = 'crest.png  ' AND second_logo = ' crest.png' AND "
                      "hyperlink_one = 'ftp://files.example ' AND "
                      "message = 'Line one' || char(13, 10) || 'Line two'"),
                 1L);

        // The master colours: a blank after a colour, a leading blank, no
        // colour. With Apply to all sports a changed colour goes into the
        // master row alone, and every colour into the other rows.
        Exec("UPDATE qb_web_setting_colors SET standings_background = '#ABCDEF ', standings_font = ' #abc', "
             "bracket_shadow = 'navy' WHERE master = 1");
        CColorSchemeDlg colours;
        colours.show();
        colours.LoadColors();
        unchangedOK(colours.OKButton(), "Color Settings saved successfully.");
        Exec("INSERT INTO qb_web_setting_colors (qb_sport_id, master, hyperlink) "
             "SELECT MIN(id), 0, '#111111' FROM qb_sports");
        Type(colours.ColorEdit(1), "#222222");
        Type(colours.ColorEdit(8), "#0a0a0a");
        QTest::mouseClick(colours.ApplyAllBox(), Qt::LeftButton);
        QTest::mouseClick(colours.OKButton(), Qt::LeftButton);
        ExpectSaved("Color Settings saved successfully.");
        QCOMPARE(Long("SELECT COUNT(*) FROM qb_web_setting_colors WHERE standings_font = '#222222' AND "
                      "bracket_shadow = '#0a0a0a' AND standings_background = "
                      "(CASE master WHEN 1 THEN '#ABCDEF ' ELSE '#ABCDEF' END) AND hyperlink <> '#111111'"),
                 2L);
    }

    // Each logo and link box takes no more than its column holds: typed
    // text beyond it is not taken.
    void theFrameSetupPanesLogosAndLinksTakeNoMoreThanTheirColumns() {
        CFrameSetupDlg pane;
        pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        const QString longer(256, QChar('w'));
        for (QLineEdit* edit :
             {pane.FirstLogoEdit(), pane.HyperlinkOneEdit(), pane.SecondLogoEdit(), pane.HyperlinkTwoEdit()}) {
            QTest::mouseClick(edit, Qt::LeftButton);
            vktest::TypeInto(edit, longer);
            QCOMPARE(edit->text(), longer.left(255));
        }
    }

    void theFrameSetupPaneSavesPreviewsAndTakesALogo() {
        CFrameSetupDlg pane;
        pane.resize(700, 470);
        pane.show();
        QSignalSpy previews(&pane, &CFrameSetupDlg::previewWritten);
        QCOMPARE(pane.FirstLogoEdit()->text(), ToQ(g_WebSettings.first_logo));

        const fs::path chosen = m_folder->Path() / "incoming" / "crest.png";
        fs::create_directories(chosen.parent_path());
        std::ofstream(chosen) << "a crest";
        g_WebSettings.page_directory = CString((m_folder->Path() / "site").string());
        pane.m_pickLogoFile = [&] { return QString::fromStdString(chosen.string()); };
        m_notices.QueueAnswer(IDNO);  // keep an old logo in the previews folder, if asked
        QTest::mouseClick(pane.FirstLogoButton(), Qt::LeftButton);
        QCOMPARE(pane.FirstLogoEdit()->text(), QString("crest.png"));
        QVERIFY(fs::exists(m_folder->Path() / "previews" / "crest.png"));
        QVERIFY(fs::exists(m_folder->Path() / "site" / "crest.png"));

        Type(pane.HyperlinkOneEdit(), "www.example.org");
        Type(pane.ColourEdit(0), "#204060");
        pane.MessageEdit()->setPlainText("Welcome to <b>campus</b> sports");
        QTest::mouseClick(pane.PreviewButton(), Qt::LeftButton);
        QCOMPARE(previews.count(), 1);
        for (const char* page : {"banner.html", "content.html", "qbhome.html", "leagues.html"})
            QVERIFY2(!Preview(page).empty(), page);
        QVERIFY(Preview("banner.html").find("<a href=\"http://www.example.org\"><img src=\"crest.png\"") !=
                std::string::npos);
        QVERIFY(Preview("qbhome.html").find("Welcome to &lt;b&gt;campus&lt;/b&gt; sports") != std::string::npos);
        Shot(&pane, "QbServer-frame-setup-pane");

        QTest::mouseClick(pane.OKButton(), Qt::LeftButton);
        ExpectSaved("Page Settings saved successfully.");
        const CQBWebSettingMain main = StoredMain();
        QCOMPARE(ToQ(main.GetFirstLogo()), QString("crest.png"));
        QCOMPARE(ToQ(main.GetHyperlinkOne()), QString("www.example.org"));
        QCOMPARE(ToQ(main.GetBannerBackground()), QString("#204060"));
        QCOMPARE(ToQ(main.GetMessage()), QString("Welcome to <b>campus</b> sports"));
        QCOMPARE(ToQ(g_WebSettings.first_logo), QString("crest.png"));

        // A link of another kind is refused and nothing is written; Cancel
        // shows what was saved.
        Type(pane.HyperlinkTwoEdit(), "javascript:alert(1)");
        QTest::mouseClick(pane.OKButton(), Qt::LeftButton);
        ExpectBalloon("Errors updating Page Settings.", "Second Logo must begin with http://");
        QCOMPARE(ToQ(StoredMain().GetHyperlinkTwo()), ToQ(main.GetHyperlinkTwo()));
        QTest::mouseClick(pane.CancelButton(), Qt::LeftButton);
        QCOMPARE(pane.HyperlinkTwoEdit()->text(), ToQ(main.GetHyperlinkTwo()));
        QCOMPARE(pane.ColourEdit(0)->text(), QString("#204060"));
    }
};

VK_QTEST_REGISTER(CWebPanesTest);

#include "WebPanesTest.moc"
