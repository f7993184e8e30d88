// The participant library's windows whose grids report to them, each
// destroyed while it is still shown and active with a cell being typed in (as
// when the program ends with one open): the hide that commits the cell finds
// the grids' reports stopped, so none reaches a window whose members are
// gone. (The contract page's cells are all locked: it goes shown.)
#include <QtTest/QTest>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "part/data/VkPMemberPriceTable.h"
#include "part/ui/VkPCategoryPricingDlg.h"
#include "part/ui/VkPMemberContractPage.h"
#include "part/ui/VkPOrganizationCategoryDlg.h"
#include "part/ui/VkPTemplateDlg.h"
#include "tests/common/GridCellTyping.h"
#include "tests/common/QtMemberDatabaseFixture.h"
#include "tests/common/QtTestRegistry.h"
#include "uikit/BalloonTip.h"
#include "uikit/DataGridCtrl.h"

namespace {

class CPartGridWindowsGoWhileTypingTest : public QObject, public vktest::QtMemberDatabaseFixture {
    Q_OBJECT

    using Window = vktest::GridWindow<CPartGridWindowsGoWhileTypingTest>;
    // Each window opened as its opener opens it, loaded.
    static const std::vector<Window>& Windows() {
        static const std::vector<Window> windows = {
            {"template",
             [](CPartGridWindowsGoWhileTypingTest& t) -> std::unique_ptr<QWidget> {
                 t.FillTinyCampus();
                 auto dlg = std::make_unique<CVkPTemplateDlg>();
                 dlg->m_nMode = 0;
                 dlg->OnInitDialog();
                 return dlg;
             }},
            {"organization category",
             [](CPartGridWindowsGoWhileTypingTest&) -> std::unique_ptr<QWidget> {
                 auto dlg = std::make_unique<CVkPOrganizationCategoryDlg>();
                 dlg->m_varPrices = {{"<All>", ""}, {"Annual", "90.00"}, {"Monthly", ""}};
                 return dlg;
             }},
            {"pricing",
             [](CPartGridWindowsGoWhileTypingTest& t) -> std::unique_ptr<QWidget> {
                 t.FreshMemberDatabase();
                 t.Exec("INSERT INTO [Categories] (Category, Table_Name) VALUES ('Adult', 'Adult')");
                 t.Exec("INSERT INTO [Member Contracts] (Contract) VALUES ('Annual')");
                 CString error;
                 if (!CreateMemberPriceTable(t.m_db, t.m_engine.databaseType, "Adult", error)) return nullptr;
                 auto dlg = std::make_unique<CVkPCategoryPricingDlg>(&t.m_db);
                 dlg->m_nDatabaseType = t.m_engine.databaseType;
                 if (!dlg->OnInitDialog()) return nullptr;
                 return dlg;
             }},
            {"contract page",
             [](CPartGridWindowsGoWhileTypingTest& t) -> std::unique_ptr<QWidget> {
                 t.FreshMemberDatabase();
                 auto page = std::make_unique<CVkPMemberContractPage>();
                 page->m_pDatabase = &t.m_db;
                 page->m_nDatabaseType = t.m_engine.databaseType;
                 page->m_strIDNumber = "m1";
                 page->OnInitDialog();
                 return page;
             },
             false},
        };
        return windows;
    }

private slots:
    void initTestCase() { StartDatabase("VkPart"); }
    void cleanup() {
        if (CBalloonTip* b = CBalloonTip::Current()) b->close();
    }
    void cleanupTestCase() {
        DropMemberSchema();
        StopDatabase();
    }

    void aWindowGoesWhileACellIsTypedIn_data() { vktest::AddGridWindowRows(Windows()); }
    void aWindowGoesWhileACellIsTypedIn() { vktest::DestroyRowWhileTyping(*this, Windows()); }
};

}  // namespace

VK_QTEST_REGISTER(CPartGridWindowsGoWhileTypingTest);
#include "GridWindowsGoWhileTypingTest.moc"
