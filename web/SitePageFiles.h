// The page files the full run wrote for each sport, kept between runs in
// the page folder (".vkqbweb-pages", a hidden file that is no page), so
// that a sport that is written again removes the files of its earlier run
// that it no longer writes (pages of renamed or deleted teams, divisions,
// leagues and brackets, and every page under an old term or sport name),
// and a sport that is no longer on the site (deleted, or its sport link
// off) loses all of them. A sport's list holds its daily schedule and game
// of the day pages as well (written by their own modes under the names the
// full run gives them; the modes list what they write), and what its page names were made of (the line
// "id<tab>/" and CWebPageNames::NamingOf), so that a sport whose names
// changed is written again. Only files of the list are ever removed, and of
// those none that another sport lists or writes in the run, or that the
// site's own pages or the daily schedule or game of the day of a sport of
// the site are named. A name a sport no longer writes stays on its list,
// marked as going ("id<tab>\name"), until it is removed: a run stopped
// before its end leaves it to the next run, which removes it whether or not
// the sport is due. The names a
// run removed go to ".vkqbweb-removed" beside them, one a line, for an
// administrator or an external program (the upload program is told only
// the mode).
//
// A list that cannot be read makes the run remove nothing and keep it as
// it stands; a list file is written only when its text changes.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/CString.h"

class CWebRun;

class CSitePageFiles {
public:
    static constexpr const char* kListName = ".vkqbweb-pages";
    static constexpr const char* kRemovedName = ".vkqbweb-removed";
    // Before a listed name: it goes (no page name holds it).
    static constexpr char kGoing = '\\';

    // Reads the list of the run's page folder (none yet: an empty list).
    // False (noted) when it is there but cannot be read.
    bool Load(CWebRun& run);
    // A page of the site itself: no sport's list removes it.
    void Keep(const std::string& name) { m_kept[name] = Fixed{0, false}; }
    // A fixed page of a sport of the site. Without bOwnListRemoves no list
    // removes it (the daily schedule and the game of the day, written by
    // their own modes, stay while the sport is on the site); with it, a list
    // removes it only when no sport lists it by the end of the run (the
    // full run writes the others and lists them).
    void KeepFixedPage(const std::string& name, long lQBSportID, bool bOwnListRemoves) {
        m_kept.emplace(name, Fixed{lQBSportID, bOwnListRemoves});
    }

    // Whether the names of the sport's pages are no longer those of its
    // list: its naming (CWebPageNames::NamingOf) is not the one listed
    // (none listed: the sport was never written whole, or was off the
    // site), or a name on its list is now the site's or another sport's
    // fixed page (Keep, KeepFixedPage) or is listed under another sport.
    // Asked before any sport of the run is written; false when the list
    // could not be read.
    bool NamesChanged(long lQBSportID, const std::string& strNaming) const;

    // Removes each of the names (fixed pages of the sport) whose file
    // another sport's list holds and the sport's own does not: that sport's
    // page, written by its own mode under a name this sport has now (a
    // swap of names, a name now told apart), which this sport's menu would
    // link. *pRemoved says whether one went. False (noted) when one could
    // not be removed.
    bool RemoveOtherSportsPages(CWebRun& run, long lQBSportID, const std::vector<std::string>& names,
                                bool* pRemoved = nullptr);
    // Lists the pages a mode of one sport wrote (the daily schedule, the
    // game of the day, the placeholders) with the sport, so that a later
    // run can remove them, and writes the list (not the list of removed
    // names). False (noted) when the list was not written.
    bool ModePagesWritten(CWebRun& run, long lQBSportID, const std::set<std::string>& files);

    // The sport's pages were all written under strNaming: its files are
    // those now; the files of its earlier run that it no longer writes are
    // removed at Finish unless another sport writes or lists them by then
    // (listed as going until then), and the list is written. False (noted) when the list was not written.
    bool SportWritten(CWebRun& run, long lQBSportID, const std::set<std::string>& files,
                      const std::string& strNaming);
    // The sport's pages were not all written: its earlier files stay with
    // the new ones, until a run writes them all. False (noted) when the
    // list could not be written.
    bool SportNotWritten(CWebRun& run, long lQBSportID, const std::set<std::string>& files);
    // Ends the run's work on the list: the files the sports written no
    // longer write go, and, with bSiteComplete (every sport of the site was
    // read), the sports of the list that are not among siteSports lose
    // theirs; both lists are written (the removed names those of this run).
    // False (noted) when a removal or the writing of a list failed.
    bool Finish(CWebRun& run, const std::set<long>& siteSports, bool bSiteComplete);

    // The names the run removed (in the order removed).
    const std::vector<std::string>& Removed() const { return m_removed; }

private:
    struct Fixed {
        long sportID;          // whose fixed page (0: the site's)
        bool ownListRemoves;   // whether a list may remove it (when no sport lists it)
    };
    bool m_usable = false;
    std::map<long, std::set<std::string>> m_sports;
    std::map<long, std::string> m_naming;                // as listed, by sport
    // The names to go at Finish, by sport: those the sports written in the
    // run no longer write, and those listed as going.
    std::map<long, std::set<std::string>> m_notWritten;
    std::map<std::string, int> m_listings;               // how many sports' lists held the name when loaded
    std::map<std::string, Fixed> m_kept;
    std::vector<std::string> m_removed;

    // Removes each of the names (of the sport lQBSportID) that no sport
    // lists and that is not kept; a name that cannot be removed stays
    // listed with the sport.
    bool RemoveUnlisted(CWebRun& run, long lQBSportID, const std::set<std::string>& names);
    // Lists the files with the sport; those listed as going no longer go.
    void AddFiles(long lQBSportID, const std::set<std::string>& files);
    // Removes a page file of the folder (a regular file only), adding it to
    // the removed names; a failure is noted.
    enum class Removal { None, Removed, Failed };
    Removal RemovePage(CWebRun& run, const std::string& name);
    // Writes the list, and with bRemovedToo the removed names.
    bool WriteLists(CWebRun& run, bool bRemovedToo = true);
};
