// The rating system of the current sport: the ranges and bonus points of
// its offense, defense (or point differential) and sportsmanship
// categories, in three grids. Mode 1 (maintenance) shows the stored ranges
// ready to edit and Save closes the dialog; mode 2 (a step of New Season)
// shows the defaults of vkqbclnt.ini read-only until Edit, and "Next >>"
// saves before it closes. What is read and written is CRankingsSetup's.
#pragma once

#include <QtWidgets/QDialog>

#include <memory>
#include <vector>

#include "util/DialogModes.h"
#include "client/core/setup/RankingsSetup.h"

namespace Ui {
class CRankingsDlg;
}
class CDataGridCtrl;
class QCheckBox;
class QPushButton;

class CRankingsDlg : public QDialog {
    Q_OBJECT
public:
    // Grid columns.
    enum { kEquals = 0, kMinimum = 1, kMaximum = 2, kBonus = 3 };

    explicit CRankingsDlg(QWidget* parent = nullptr);
    ~CRankingsDlg() override;

    // Set by the launcher before the dialog runs: 1 or 2.
    int m_nMode = VK_MODE_EDIT;
    // The defense category is named "Point Diff" (the check box).
    bool m_bPointDiff = false;
    // The category ids and the save.
    CRankingsSetup m_setup;

    // Fills the dialog for its mode (exec does it first).
    void OnInitDialog();
    int exec() override;

    void SetEditMode(bool bEnable);
    void LoadDefaults();
    // Writes the three categories; false (with the reasons in a balloon)
    // when nothing could be saved.
    bool Save();

    CDataGridCtrl* OffenseGrid() const;
    CDataGridCtrl* DefenseGrid() const;
    CDataGridCtrl* SportsmanshipGrid() const;
    QCheckBox* PointDiffBox() const;
    QPushButton* EditButton() const;
    QPushButton* RestoreDefaultsButton() const;
    QPushButton* CancelButton() const;

public slots:
    void OnEdit();
    void OnRestoreDefaults();
    // Button 2 and Escape.
    void reject() override;

private:
    void SetupGrid(CDataGridCtrl* grid);
    void FillGrid(CDataGridCtrl* grid, const std::vector<CRankingRange>& ranges);
    std::vector<CRankingRange> ReadGrid(CDataGridCtrl* grid) const;
    static CRankingRange RowRange(CDataGridCtrl* grid, int row);
    // One empty row at the end of the grid to type a new range into.
    void KeepBlankRow(CDataGridCtrl* grid);
    void ShowGrids(const CRankingGrids& grids);

    std::unique_ptr<Ui::CRankingsDlg> m_ui;
};
