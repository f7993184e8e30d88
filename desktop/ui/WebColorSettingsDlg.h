// The pane of the explorer node "Color Scheme": the thirteen web page
// colours of the current sport, saved for this sport or for all sports
// (OK; a field that still shows what it showed at load leaves its colour
// as stored), put back as last loaded or saved (Cancel, Escape), and shown in a
// preview page (Preview, and after each save) that the program displays
// when told by previewWritten. What is read and written is
// CWebColorSettings's.
#pragma once

#include <QtWidgets/QWidget>

#include <functional>
#include <memory>

#include "platform/CString.h"
#include "desktop/ui/ShownAtLoad.h"
#include "desktop/core/WebColorSettings.h"

namespace Ui {
class CWebColorSettingsDlg;
}
class QCheckBox;
class QLineEdit;
class QPushButton;

// The system colour dialog seeded from a colour text; the choice as
// "#rrggbb", or the text unchanged when the user cancels. bBlackDefault:
// the dialog starts at black, else white, when the text is no colour.
CString ChooseWebColor(const CString& strColor, int bBlackDefault, QWidget* parent = nullptr);

class CWebColorSettingsDlg : public QWidget {
    Q_OBJECT
public:
    // target: asked at each load, save and preview for the sport shown now.
    explicit CWebColorSettingsDlg(std::function<CWebColorTarget()> target, QWidget* parent = nullptr);
    ~CWebColorSettingsDlg() override;

    // The colours of the current sport into the fields.
    void LoadColors();

    // The colours and the Apply-to-all flag as the fields hold them.
    CQBWebSettingColor FieldColors() const;
    // The colours saved or loaded last.
    const CQBWebSettingColor& RowColors() const { return m_settings.m_rowColors; }

    QLineEdit* ColorEdit(int field) const;
    QPushButton* ChooseButton(int field) const;
    QCheckBox* ApplyAllBox() const;
    QPushButton* PreviewButton() const;
    QPushButton* OKButton() const;
    QPushButton* CancelButton() const;

public slots:
    void OnOK();
    void OnCancel();
    void OnPreview();
    // The "..." button of a field.
    void OnChoose(int field);

signals:
    // The preview page was written (or failed to be: what is left of an
    // older one is shown).
    void previewWritten();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // The colours into the fields, as what they show at load.
    void ShowColors(const CQBWebSettingColor& colors);
    // The save of OK: this sport's colours (or all sports'). The
    // administration program's pane saves the master colours instead.
    virtual bool SaveColors(const CQBWebSettingColor& colors, bool bApplyAll, CString& strError);
    // After a save and its preview.
    virtual void ColorsSaved() {}

    CWebColorSettings m_settings;

private:
    // Remembers what each field shows now, by the column it edits.
    void RememberShown();
    // The colours OK saves: those of the fields, each field that still
    // shows what it showed at load giving the colour as loaded, in the form
    // it is stored in (a save writes only the colours that differ from the
    // loaded ones).
    CQBWebSettingColor ColorsToSave() const;

    std::unique_ptr<Ui::CWebColorSettingsDlg> m_ui;
    // What the fields showed when m_settings.m_rowColors was loaded or last
    // saved.
    CShownAtLoad m_shown;
    std::function<CWebColorTarget()> m_target;
    QLineEdit* m_edits[CWebColorSettings::kFieldCount] = {};
    QPushButton* m_buttons[CWebColorSettings::kFieldCount] = {};
};
