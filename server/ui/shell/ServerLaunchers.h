// The dialogs and panes of the administration program that the main view,
// the main frame and the sport dialog open. They call them through this
// interface; each dialog plugs in here as it is built. Until then a launcher
// opens nothing and reports Cancel, and a pane is not made.
#pragma once

#include "platform/CString.h"

class QWidget;

// The panes that hang on the explorer's nodes.
enum class EServerPane { WebSettings, ColorScheme, FrameSetup, Options, CaptainList, GameReport, Categories };

class CServerLaunchers {
public:
    virtual ~CServerLaunchers() = default;
    // Each returns true when the dialog ended with OK (the sport, user,
    // facility, playing-area and spreadsheet control dialogs also when they
    // closed on finding the row deleted by another user: the list is read
    // again). Mode: 0 adds, 1 edits; an id of -1 is a new row.
    virtual bool SportDialog(int /*mode*/, long /*termID*/, long /*sportID*/) { return false; }
    virtual bool FacilityDialog(int /*mode*/, long /*facilityID*/) { return false; }
    virtual bool PlayingAreaDialog(int /*mode*/, long /*facilityID*/, long /*areaID*/) { return false; }
    // userName: the name of the user the dialog saved.
    virtual bool UserDialog(int /*mode*/, long /*userID*/, CString& /*userName*/) { return false; }
    virtual bool TemplateDialog(int /*mode*/, long /*templateID*/) { return false; }
    virtual bool ControlDialog(int /*mode*/, long /*controlID*/) { return false; }
    // The sport dialog's statistics maintenance for a saved sport: the
    // statistics table's name goes in and comes back as the dialog left it.
    virtual void StatisticsDialog(long /*sportID*/, CString& /*statisticsTable*/, const CString& /*sportModel*/) {}
    // View > Options > Member Number Formatting.
    virtual void MemberNumberFormatting() {}
    // A new pane of that kind, a child of parent (the main view), or nullptr.
    virtual QWidget* CreatePane(EServerPane /*pane*/, QWidget* /*parent*/) { return nullptr; }
};
