// The pane of the explorer node "Options": six options of the desktop
// program and the web-site generator, each a radio pair or a check box.
// "Save" writes those the user changed, "Cancel" reads them again; the pane
// stays open. What is read and written is COptionFlags's.
#pragma once

#include <QtWidgets/QWidget>

#include <array>
#include <memory>

#include "server/core/settings/OptionFlags.h"

namespace Ui {
class COptionsDlg;
}
class QAbstractButton;
class QButtonGroup;
class QPushButton;

class COptionsDlg : public QWidget {
    Q_OBJECT
public:
    explicit COptionsDlg(QWidget* parent = nullptr);
    ~COptionsDlg() override;

    // The stored options into the controls (also at construction).
    void OnInitDialog();
    // The value each control shows, in the order of COptionFlags::Names().
    std::array<int, COptionFlags::kCount> Flags() const;

    // The control of an option: for a radio pair its button of value
    // nValue (0 or 1), for a check box the box.
    QAbstractButton* Control(int nOption, int nValue = 1) const;
    QPushButton* SaveButton() const;
    QPushButton* CancelButton() const;

public slots:
    void OnOK();
    void OnCancel();

private:
    void ShowFlags(const std::array<int, COptionFlags::kCount>& flags);

    std::unique_ptr<Ui::COptionsDlg> m_ui;
    // A radio pair's group, or nullptr for a check box.
    std::array<QButtonGroup*, COptionFlags::kCount> m_groups{};
    std::array<QAbstractButton*, COptionFlags::kCount> m_boxes{};
    // The options as the pane read or last saved them: a save writes the
    // ones changed since, while they are stored so.
    std::array<int, COptionFlags::kCount> m_loaded{};
};
