/*
 * Extends the shared login with a list of terms and a list of sports. The terms are read once as
 * the dialog is built and the sports again at each change of term. What was chosen goes into the
 * application's globals, as the user and rights do after the login.
 */
#include "client/ui/shell/ClientLoginDlg.h"

#include <QtWidgets/QComboBox>

#include "uikit/BalloonTip.h"
#include "desktop/core/ChoiceLists.h"
#include "client/core/shell/ClientState.h"
#include "desktop/ui/VkUQtText.h"

namespace {
constexpr CBalloonTip::Options kChoiceBalloon =
    CBalloonTip::Options(CBalloonTip::CloseOnKeyPress) | CBalloonTip::NoFadeOut | CBalloonTip::CloseOnMouseMove;

void Fill(QComboBox* combo, const std::vector<CIdEntry>& entries) {
    combo->clear();
    for (const CIdEntry& e : entries) combo->addItem(ToQ(e.text), QVariant::fromValue<qlonglong>(e.id));
    // Qt makes the first item added to an empty list current, so the choice is cleared again and
    // the user has to make one.
    combo->setCurrentIndex(-1);
}
}  // namespace

CClientLoginDlg::CClientLoginDlg(QWidget* parent) : CLoginDlg(parent) {
    ShowTermAndSport();
    connect(TermCombo(), &QComboBox::currentIndexChanged, this, &CClientLoginDlg::OnSelchangeTerm);
    std::vector<CIdEntry> terms;
    CString error;
    CChoiceLists::LoadTerms(terms, error);  // a failure leaves the list empty
    Fill(TermCombo(), terms);
    // This has to follow the fill: the first term added was current for a moment, and
    // OnSelchangeTerm may have enabled this list for it.
    SportCombo()->setEnabled(false);
}

void CClientLoginDlg::OnSelchangeTerm() {
    const int index = TermCombo()->currentIndex();
    if (index < 0) return;
    std::vector<CIdEntry> sports;
    CString error;
    CChoiceLists::LoadSports(static_cast<long>(TermCombo()->itemData(index).toLongLong()), sports, error);
    Fill(SportCombo(), sports);
    // Once a term has had sports the list stays enabled.
    if (!sports.empty()) SportCombo()->setEnabled(true);
}

bool CClientLoginDlg::CheckChoices() {
    // The chosen entry's name and id, or a balloon at the list when none is.
    auto chosen = [](QComboBox* combo, const char* missing, CString& name, long& id) {
        const int index = combo->currentIndex();
        if (index < 0) {
            CBalloonTip::Launch(missing, QString(), combo, CBalloonTip::Error, 3000, kChoiceBalloon);
            combo->setFocus();
            return false;
        }
        name = ToC(combo->itemText(index));
        id = static_cast<long>(combo->itemData(index).toLongLong());
        return true;
    };
    // The sport is looked at only once a term is chosen, so one balloon shows at a time. With a
    // term but no sport, the term's globals are already set when this returns false.
    return chosen(TermCombo(), "Please select a Term.", g_strTermName, g_lTermID) &&
           chosen(SportCombo(), "Please select a sport.", g_strSportName, g_lSportID);
}

void CClientLoginDlg::OnLoggedIn() {
    g_CurrentUser = m_user;
    g_CurrentRights = m_rights;
}
