/*
 * Opens the program's dialogs and makes the main view's panes behind the CServerLaunchers
 * interface. Each editing launcher builds its dialog on the stack, puts the mode and ids into its
 * fields before exec() reads them, and turns the outcome into one bool that tells the caller
 * whether to read its list again. CreatePane works differently: it returns heap objects that
 * belong to the given parent through Qt, and wires some of them to the view.
 */
#include "server/ui/shell/ServerDialogLaunchers.h"

#include "server/ui/reports/CaptainListDlg.h"
#include "server/ui/settings/ColorSchemeDlg.h"
#include "server/ui/reports/ExcelControlDlg.h"
#include "server/ui/settings/FrameSetupDlg.h"
#include "server/ui/reports/GameReportDlg.h"
#include "server/ui/settings/OptionsDlg.h"
#include "server/ui/shell/ServerFacilityDlg.h"
#include "server/ui/shell/ServerPlayingAreaDlg.h"
#include "server/ui/sports/SportDlg.h"
#include "server/ui/sports/StatisticsDlg.h"
#include "server/ui/users/UserMaintenanceDlg.h"
#include "util/ProductCodes.h"
#include "server/ui/shell/QbServerFormView.h"
#include "part/ui/VkPCategoriesDlg.h"
#include "part/ui/VkPMemberNumberFormatting.h"
#include "part/ui/VkPTemplateDlg.h"
#include "server/ui/settings/WebSettingsDlg.h"

bool CServerDialogLaunchers::SportDialog(int mode, long termID, long sportID) {
    // The launcher hands itself over because the sport dialog calls back into StatisticsDialog.
    CSportDlg dlg(this, m_parent);
    dlg.m_nEditMode = mode;
    dlg.m_lTermID = termID;
    dlg.m_lSportID = sportID;
    // A cancelled dialog still counts as a change when it found its row gone, so that the caller's
    // list drops the row.
    return dlg.exec() == QDialog::Accepted || dlg.m_bRowGone;
}

bool CServerDialogLaunchers::FacilityDialog(int mode, long facilityID) {
    CServerFacilityDlg dlg(m_parent);
    dlg.m_nEditMode = mode;
    dlg.m_lFacilityID = facilityID;
    return dlg.exec() == QDialog::Accepted || dlg.RowGone();
}

bool CServerDialogLaunchers::PlayingAreaDialog(int mode, long facilityID, long areaID) {
    CServerPlayingAreaDlg dlg(m_parent);
    dlg.m_nEditMode = mode;
    dlg.m_lFacilityID = facilityID;
    dlg.m_lPlayingAreaID = areaID;
    return dlg.exec() == QDialog::Accepted || dlg.RowGone();
}

bool CServerDialogLaunchers::TemplateDialog(int mode, long templateID) {
    CVkPTemplateDlg dlg(m_parent);
    dlg.m_nMode = mode;
    dlg.m_nTemplateID = templateID;
    dlg.m_strCallingProgram = CString(VK_QB_CODE);  // GCC 12 at -O2 sees a false overlap in assigning the literal
    // A template another user deleted leaves the list.
    return dlg.exec() == QDialog::Accepted || dlg.m_bRowGone;
}

bool CServerDialogLaunchers::ControlDialog(int mode, long controlID) {
    CExcelControlDlg dlg(m_parent);
    dlg.m_nMode = mode;
    dlg.m_nControlID = controlID;
    return dlg.exec() == QDialog::Accepted || dlg.RowGone();
}

void CServerDialogLaunchers::StatisticsDialog(long sportID, CString& statisticsTable, const CString& sportModel) {
    CStatisticsDlg dlg(m_parent);
    dlg.m_lSportID = sportID;
    dlg.m_strStatisticsTable = statisticsTable;
    dlg.m_strSportModel = sportModel;
    dlg.exec();
    // The name is taken back whatever way the dialog ended, so what it left in the field counts
    // even after Cancel.
    statisticsTable = dlg.m_strStatisticsTable;
}

bool CServerDialogLaunchers::UserDialog(int mode, long userID, CString& userName) {
    CUserMaintenanceDlg dlg(m_parent);
    dlg.m_nEditMode = mode;
    dlg.m_lUserID = userID;
    // Without OK no name was saved, so userName keeps the caller's value even when true is
    // returned for a vanished row.
    if (dlg.exec() != QDialog::Accepted) return dlg.m_bRowGone;
    userName = dlg.m_strUserName;
    return true;
}

void CServerDialogLaunchers::MemberNumberFormatting() {
    CVkPMemberNumberFormatting dlg(m_parent);
    dlg.exec();
}

QWidget* CServerDialogLaunchers::CreatePane(EServerPane pane, QWidget* parent) {
    // Null for a parent that is not the main view; the panes are then still made, but stay
    // unconnected.
    auto* view = qobject_cast<CQbServerFormView*>(parent);
    switch (pane) {
    case EServerPane::WebSettings:
        return new CWebSettingsDlg(parent);
    case EServerPane::ColorScheme: {
        auto* colours = new CColorSchemeDlg(parent);
        if (view) {
            // Queued, so the view reloads the page from the event loop, after the pane's code that
            // emitted the signal has returned.
            QObject::connect(colours, &CColorSchemeDlg::previewWritten, view, &CQbServerFormView::OnColorSchemePreview,
                             Qt::QueuedConnection);
        }
        return colours;
    }
    case EServerPane::FrameSetup: {
        auto* frames = new CFrameSetupDlg(parent);
        if (view) {
            QObject::connect(frames, &CFrameSetupDlg::previewWritten, view, &CQbServerFormView::OnFrameSetupPreview,
                             Qt::QueuedConnection);
        }
        return frames;
    }
    case EServerPane::Options:
        return new COptionsDlg(parent);
    case EServerPane::CaptainList: {
        auto* captains = new CCaptainListDlg(parent);
        // Here the signal runs the other way: the view reports a changed term and the pane reads
        // its terms again.
        if (view) QObject::connect(view, &CQbServerFormView::termsChanged, captains, &CCaptainListDlg::LoadTerms);
        return captains;
    }
    case EServerPane::GameReport:
        return new CGameReportDlg(parent);
    case EServerPane::Categories: {
        auto* categories = new CVkPCategoriesDlg(parent, "Q");
        categories->Create();
        return categories;
    }
    default:
        return nullptr;
    }
}
