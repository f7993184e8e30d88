// The member-number formatting dialog: the display style, mask and switches
// of the suite's member-number fields, with a sample field showing them.
// OK stores the five settings together (or shows why not and stays open).
#pragma once

#include <QtWidgets/QDialog>

#include <memory>

#include "part/data/VkPMemberNumberOptions.h"

namespace Ui {
class CVkPMemberNumberFormatting;
}
class CMaskEditCtrl;
class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QLineEdit;

class CVkPMemberNumberFormatting : public QDialog {
    Q_OBJECT
public:
    // Reads the stored settings (a failure says why and shows the defaults).
    explicit CVkPMemberNumberFormatting(QWidget* parent = nullptr);
    ~CVkPMemberNumberFormatting() override;

    // The settings as the controls show them.
    CVkPMemberNumberOptions m_options;

    // The controls (tests drive them).
    QAbstractButton* StyleRadio(int nStyle) const;
    QLineEdit* MaskEdit() const;
    QCheckBox* SSNCheck() const;
    CMaskEditCtrl* Sample() const;
    QCheckBox* SaveMaskCheck() const;
    QCheckBox* NewMemberCheck() const;

public slots:
    void OnVkpDisplayStyleRadio(int nStyle);
    void OnChangeVkpMask();
    void OnVkpSsnCheck();
    void OnOK();

private:
    // Shows m_options in the controls and the sample.
    void ShowOptions();

    std::unique_ptr<Ui::CVkPMemberNumberFormatting> m_ui;
    QButtonGroup* m_styles = nullptr;
};
