// The bracket game information panel: the small companion window of the
// bracket window, shown beside the game the user clicked, with that game's
// two teams, date, time and playing area. Every change the user makes is
// sent straight back to the owner, which writes it into the game; while the
// owner itself loads a date, time or area the panel stays quiet. The panel
// keeps no game and writes nothing to the database.
#pragma once

#include <QtWidgets/QDialog>

#include <memory>

#include "platform/CString.h"

namespace Ui {
class CBracketGameInfoDlg;
}
class QComboBox;
class QDateEdit;
class QTimeEdit;

// What the panel calls back: the bracket window, for its selected game.
class CBracketGameInfoOwner {
public:
    virtual ~CBracketGameInfoOwner() = default;
    // A team chosen or typed for the top (team 1) or bottom (team 2) slot;
    // id -1 for a name that is no listed team.
    virtual void SetTopTeam(const CString& strName, long lTeamID) = 0;
    virtual void SetBottomTeam(const CString& strName, long lTeamID) = 0;
    // The game's date, time and area as one text (GameInformationText).
    virtual void SetGameInformation(const CString& strText) = 0;
};

class CBracketGameInfoDlg : public QDialog {
    Q_OBJECT
public:
    // The separator of the parts of a game's information text.
    static constexpr const char* kInformationSeparator = "   ";
    // The time a game without one shows.
    static constexpr const char* kDefaultTime = "12:00 PM";

    // The panel is a window of its own (the owner places it); pParent only
    // keeps it above its owner's window and deletes it with it.
    explicit CBracketGameInfoDlg(CBracketGameInfoOwner* pOwner, QWidget* pParent = nullptr);
    ~CBracketGameInfoDlg() override;

    // Lists every playing area (hidden until the owner shows it).
    void Create();

    void ClearTeams();
    // Adds the name to both team lists, with the id.
    void AddTeam(long lTeamID, const CString& strName);
    void SetTeam1Text(const CString& strText);
    void SetTeam2Text(const CString& strText);
    void LockTeam1(bool bLock);
    void LockTeam2(bool bLock);
    // The date of a game's information text ("3/7/2003": month, day, year,
    // whatever the user's locale). False, and the date left as it was, for
    // a text that does not read as such a date.
    bool SetDate(const CString& strText);
    // The time of a game's information text ("6:30 PM"); false, and the
    // time left as it was, for a text that does not read as a time.
    bool SetTime(const CString& strText);
    // Selects the area entry of that text (case ignored); none when there
    // is no such entry.
    void SelectArea(const CString& strText);
    // The id of the area entry of that text (case ignored); -1 when there
    // is none or its id is not above 0.
    long GetAreaID(const CString& strText) const;
    // The text of the area entry with that id; empty when there is none.
    CString GetAreaText(long lAreaID) const;

    // The information text of the panel's date, time and area: "3/7/2003",
    // three blanks, "6:30 PM", three blanks, the area entry (empty when
    // none is selected).
    CString GameInformationText() const;

    QComboBox* Team1Combo() const;
    QComboBox* Team2Combo() const;
    QDateEdit* DateEdit() const;
    QTimeEdit* TimeEdit() const;
    QComboBox* AreaCombo() const;

public slots:
    // Escape hides the panel; the owner stays open.
    void reject() override;

private:
    void OnTeamChanged(QComboBox* combo, bool bTop);
    void OnInformationChanged();
    // Raises the setting flag for the life of the object.
    struct Setting;

    std::unique_ptr<Ui::CBracketGameInfoDlg> m_ui;
    CBracketGameInfoOwner* m_pOwner = nullptr;
    // Raised while the owner loads a date, time or area: no callback.
    bool m_bSetting = false;
};
