// The "Personal Info" page of the participant dialog: category and
// sub-category, gender, e-mail, phone and address. The dialog hands it the
// stored values before it is shown (edit mode) and reads its controls
// when OK is pressed.
#pragma once

#include <QtWidgets/QWidget>

#include <memory>
#include <vector>

#include "platform/CString.h"
#include "desktop/ui/ShownAtLoad.h"
#include "util/DialogModes.h"
#include "client/core/participants/ParticipantEditor.h"

namespace Ui {
class CParticipantPersonalInfoPage;
}
class CMaskEditCtrl;
class QComboBox;
class QLineEdit;
class QRadioButton;

class CParticipantPersonalInfoPage : public QWidget {
    Q_OBJECT
public:
    explicit CParticipantPersonalInfoPage(QWidget* parent = nullptr);
    ~CParticipantPersonalInfoPage() override;

    // Set by the dialog before InitPage: 0 add, 1 edit; for edit the stored
    // category and the stored texts.
    int m_nMode = VK_MODE_NEW;
    long m_lCategoryID = -1;
    int m_nGender = -1;
    CString m_strEmail, m_strPhone, m_strAddress1, m_strAddress2, m_strCity, m_strState, m_strZip;

    // Fills the category lists and, in edit mode, the controls.
    void InitPage();
    // Its controls by the participants column each one shows.
    std::vector<CShownAtLoad::Control> ShownControls() const;
    // The chosen category: the sub-category when one is selected, else the
    // category (-1 when none).
    long SelectedCategoryID() const;
    // Puts the page's values (with what each box showed at the start) into
    // the dialog's values.
    void TakeValues(CParticipantValues& values) const;

    QComboBox* CategoryCombo() const;
    QComboBox* SubCategoryCombo() const;
    QRadioButton* MaleRadio() const;
    QRadioButton* FemaleRadio() const;
    QLineEdit* EmailEdit() const;
    CMaskEditCtrl* PhoneEdit() const;
    QLineEdit* Address1Edit() const;
    QLineEdit* Address2Edit() const;
    QLineEdit* CityEdit() const;
    QLineEdit* StateEdit() const;
    CMaskEditCtrl* ZipEdit() const;

    // Fills a list with categories of that parent (-1: the top ones), each
    // with its id as item data; the search pane fills its lists the same way.
    static void FillCategories(QComboBox* combo, long lParentID);
    // The category's sub-categories into the second list, enabled when any.
    static void FillSubCategories(QComboBox* category, QComboBox* sub);

public slots:
    void OnSelchangeCategory();

private:
    std::unique_ptr<Ui::CParticipantPersonalInfoPage> m_ui;
    // What the phone, state and zip boxes showed after InitPage.
    CString m_strPhoneShown, m_strStateShown, m_strZipShown;
};
