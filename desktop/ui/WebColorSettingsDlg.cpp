/*
 * Keeps the edit fields, their buttons and CWebColorSettings::Fields() in step through one shared
 * index, and moves colours between the fields and m_settings.m_rowColors. ShowColors fills the
 * fields and records their texts in m_shown; OnOK uses that record to tell edited fields from
 * untouched ones, saves, records the new texts and writes the preview. The sport is never stored
 * here: each load, save and preview asks m_target again.
 */
#include "desktop/ui/WebColorSettingsDlg.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QColorDialog>

#include <vector>

#include "uikit/BalloonTip.h"
#include "platform/Notice.h"
#include "desktop/ui/EditDialogSupport.h"
#include "desktop/ui/VkUQtText.h"
#include "ui_WebColorSettingsDlg.h"

// Cancelling returns the argument itself, so OnChoose can put the result into its field without
// asking how the dialog ended.
CString ChooseWebColor(const CString& strColor, int bBlackDefault, QWidget* parent) {
    int red = 0, green = 0, blue = 0;
    CWebColorSettings::StartColor(strColor, bBlackDefault == 1, red, green, blue);
    QColorDialog dialog(QColor(red, green, blue), parent);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted) return strColor;
    const QColor chosen = dialog.selectedColor();
    return CWebColorSettings::ColorText(chosen.red(), chosen.green(), chosen.blue());
}

// Nothing is loaded and the target is not called here; the owner has to call LoadColors() to fill
// the fields.
CWebColorSettingsDlg::CWebColorSettingsDlg(std::function<CWebColorTarget()> target, QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::CWebColorSettingsDlg>()), m_target(std::move(target)) {
    m_ui->setupUi(this);
    // In the order of CWebColorSettings::Fields().
    QLineEdit* edits[] = {m_ui->editStandingsBackground, m_ui->editStandingsFont, m_ui->editStandingsDark,
                          m_ui->editStandingsDarkFont,   m_ui->editStandingsLight, m_ui->editStandingsLightFont,
                          m_ui->editBracketBackground,   m_ui->editBracketMainFont, m_ui->editBracketShadow,
                          m_ui->editBracketFont,         m_ui->editHyperlink,      m_ui->editActiveLink,
                          m_ui->editVisitedLink};
    QPushButton* buttons[] = {m_ui->buttonStandingsBackground, m_ui->buttonStandingsFont, m_ui->buttonStandingsDark,
                              m_ui->buttonStandingsDarkFont,   m_ui->buttonStandingsLight, m_ui->buttonStandingsLightFont,
                              m_ui->buttonBracketBackground,   m_ui->buttonBracketMainFont, m_ui->buttonBracketShadow,
                              m_ui->buttonBracketFont,         m_ui->buttonHyperlink,      m_ui->buttonActiveLink,
                              m_ui->buttonVisitedLink};
    // A field added to CWebColorSettings without its edit and button here stops the build. Only
    // the counts are checked: the order of both arrays has to be kept by hand, or a colour would
    // be shown and saved under another field.
    static_assert(std::size(edits) == CWebColorSettings::kFieldCount);
    static_assert(std::size(buttons) == CWebColorSettings::kFieldCount);
    for (int i = 0; i < CWebColorSettings::kFieldCount; ++i) {
        m_edits[i] = edits[i];
        m_buttons[i] = buttons[i];
        // The index is captured by value, so each button keeps its own field number after the loop
        // ends.
        connect(buttons[i], &QPushButton::clicked, this, [this, i] { OnChoose(i); });
    }
    connect(m_ui->buttonOK, &QPushButton::clicked, this, &CWebColorSettingsDlg::OnOK);
    connect(m_ui->buttonCancel, &QPushButton::clicked, this, &CWebColorSettingsDlg::OnCancel);
    connect(m_ui->buttonPreview, &QPushButton::clicked, this, &CWebColorSettingsDlg::OnPreview);
}

CWebColorSettingsDlg::~CWebColorSettingsDlg() = default;

// The index is not checked; it must be from 0 to kFieldCount - 1.
QLineEdit* CWebColorSettingsDlg::ColorEdit(int field) const { return m_edits[field]; }
QPushButton* CWebColorSettingsDlg::ChooseButton(int field) const { return m_buttons[field]; }
QCheckBox* CWebColorSettingsDlg::ApplyAllBox() const { return m_ui->checkApplyAll; }
QPushButton* CWebColorSettingsDlg::PreviewButton() const { return m_ui->buttonPreview; }
QPushButton* CWebColorSettingsDlg::OKButton() const { return m_ui->buttonOK; }
QPushButton* CWebColorSettingsDlg::CancelButton() const { return m_ui->buttonCancel; }

void CWebColorSettingsDlg::ShowColors(const CQBWebSettingColor& colors) {
    const auto& fields = CWebColorSettings::Fields();
    for (int i = 0; i < CWebColorSettings::kFieldCount; ++i) m_edits[i]->setText(ToQ(colors.*fields[i].member));
    // Must follow the loop, since it records the texts the fields show at this moment.
    RememberShown();
}

void CWebColorSettingsDlg::RememberShown() {
    std::vector<CShownAtLoad::Control> controls;
    for (int i = 0; i < CWebColorSettings::kFieldCount; ++i)
        controls.push_back({CWebColorSettings::ColumnOf(CWebColorSettings::Fields()[i]), m_edits[i]});
    m_shown.Remember(controls);
}

// Takes the trimmed texts, then puts the loaded colour back for each field m_shown reports as
// unchanged. A colour stored as "red " and left alone comes out of FieldColors as "red", but is
// returned here as "red " and so does not count as a change.
CQBWebSettingColor CWebColorSettingsDlg::ColorsToSave() const {
    CQBWebSettingColor colors = FieldColors();
    for (const CWebColorField& f : CWebColorSettings::Fields())
        if (m_shown.AsLoaded(CWebColorSettings::ColumnOf(f))) colors.*f.member = m_settings.m_rowColors.*f.member;
    return colors;
}

CQBWebSettingColor CWebColorSettingsDlg::FieldColors() const {
    // Starting from the loaded row carries along whatever the struct holds besides the listed
    // fields.
    CQBWebSettingColor colors = m_settings.m_rowColors;
    const auto& fields = CWebColorSettings::Fields();
    for (int i = 0; i < CWebColorSettings::kFieldCount; ++i) colors.*fields[i].member = ToC(m_edits[i]->text().trimmed());
    return colors;
}

void CWebColorSettingsDlg::LoadColors() {
    CString error;
    // When loading fails the fields keep their texts, and a failure without an error text passes
    // silently.
    if (m_settings.LoadColors(m_target().lSportID, error)) ShowColors(m_settings.m_rowColors);
    else if (!error.IsEmpty()) AfxMessageBox(error, MB_OK | MB_ICONSTOP);
}

bool CWebColorSettingsDlg::SaveColors(const CQBWebSettingColor& colors, bool bApplyAll, CString& strError) {
    return m_settings.Save(colors, bApplyAll, m_target().lSportID, strError);
}

void CWebColorSettingsDlg::OnOK() {
    CString error;
    if (!SaveColors(ColorsToSave(), m_ui->checkApplyAll->isChecked(), error)) {
        // Either save refuses colours that are none before it writes; any
        // other failure is the database's (a row another user changed
        // since included).
        VkShowSaveRefusal(error, m_settings.IsLastErrorFromDatabase(), this, "Errors updating Color Settings.");
        // Another user's change: the colours as now stored, to change again.
        if (m_settings.IsLastErrorStale()) LoadColors();
        // A failed save writes no preview and does not call ColorsSaved(). Unless the row was
        // stale and has been reloaded, the typed texts stay for correction.
        return;
    }
    // The saved texts become the new reference; otherwise a later OK would still compare the
    // fields with what they showed before this save.
    RememberShown();
    OnPreview();
    ColorsSaved();
}

// Uses the colours in memory, without reading the database again.
void CWebColorSettingsDlg::OnCancel() { ShowColors(m_settings.m_rowColors); }

void CWebColorSettingsDlg::OnPreview() {
    // Asked once, so that the path and the sport name belong to the same sport. The page is
    // written from FieldColors(), so it also shows edits not yet saved.
    const CWebColorTarget target = m_target();
    CWebColorSettings::WritePreview(target.strPreviewPath, FieldColors(), target.strSportName);
    emit previewWritten();
}

void CWebColorSettingsDlg::OnChoose(int field) {
    const bool black = CWebColorSettings::Fields()[field].blackDefault;
    m_edits[field]->setText(ToQ(ChooseWebColor(ToC(m_edits[field]->text()), black ? 1 : 0, this)));
}

void CWebColorSettingsDlg::keyPressEvent(QKeyEvent* event) {
    // Returning without the base call leaves the event accepted, so Escape does not travel on to a
    // parent window, where it could close a dialog.
    if (event->key() == Qt::Key_Escape) {
        OnCancel();
        return;
    }
    QWidget::keyPressEvent(event);
}
