// The page files the full run wrote for each sport, kept between runs in
// the page folder (".vkqbweb-pages", a hidden file that is no page), so
// that a sport that is written again removes the files of its earlier run
// that it no longer writes (pages of renamed or deleted teams, divisions,
// leagues and brackets, and every page under an old term or sport name),
// and a sport that no longer exists loses all of them. Only files of the
// list are ever removed, and of those none that another sport lists or
// that the site's own pages or a sport's fixed pages are named (the daily
// schedule and game of the day pages, written by their own modes, are not
// listed and stay). The names a run removed go to ".vkqbweb-removed" beside
// them, one a line, for an administrator or an external program (the
// upload program is told only the mode).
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

    // Reads the list of the run's page folder (none yet: an empty list).
    // False (noted) when it is there but cannot be read.
    bool Load(CWebRun& run);
    // Names that no sport's list removes (the site's pages; the daily
    // schedule and game of the day pages of every sport of the site).
    void Keep(const std::string& name) { m_kept[name] = 0; }
    // A fixed page of a sport of the site: only that sport's own list
    // removes it (when the sport no longer writes it).
    void KeepForOthers(const std::string& name, long lQBSportID) { m_kept.emplace(name, lQBSportID); }

    // The sport's pages were all written: its files are those now; the
    // files of its earlier run that it no longer writes are removed, and the
    // list is written. False (noted) when a file could not be removed or the
    // list not written.
    bool SportWritten(CWebRun& run, long lQBSportID, const std::set<std::string>& files);
    // The sport's pages were not all written: its earlier files stay with
    // the new ones, until a run writes them all. False (noted) when the
    // list could not be written.
    bool SportNotWritten(CWebRun& run, long lQBSportID, const std::set<std::string>& files);
    // Ends the run's work on the list: the sports of the list that are not
    // among siteSports and no longer exist lose their files, and both lists
    // are written (the removed names those of this run). False (noted) when
    // a query, a removal or the writing of a list failed.
    bool Finish(CWebRun& run, const std::set<long>& siteSports);

    // The names the run removed (in the order removed).
    const std::vector<std::string>& Removed() const { return m_removed; }

private:
    bool m_usable = false;
    std::map<long, std::set<std::string>> m_sports;
    std::map<std::string, long> m_kept;  // the name, the sport that may remove it (0: none)
    std::vector<std::string> m_removed;

    // Removes each of the names (of the sport lQBSportID) that no sport
    // lists and that is not kept; a name that cannot be removed stays
    // listed with the sport.
    bool RemoveUnlisted(CWebRun& run, long lQBSportID, const std::set<std::string>& names);
    bool WriteLists(CWebRun& run);
};
