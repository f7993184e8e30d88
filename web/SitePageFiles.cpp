/*
 * Reads the stored list into per-sport sets, changes those sets as sports are written, and deletes
 * page files that no set claims any more. Load comes first, and until it succeeds the other public
 * methods defined here change neither the sets nor the folder. A page that a sport stops writing
 * moves through m_notWritten while staying in m_sports, and Finish settles it once every other
 * sport's claims are known. Each change is followed by WriteLists, so the stored list keeps up
 * with the run and can be taken over by the next one.
 */
#include "web/SitePageFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <sstream>

#include "platform/FileReplacement.h"
#include "web/WebRun.h"

namespace {

// A name the list may hold: a page file of the folder itself (no folder,
// no hidden file, an HTML page).
bool IsListedPageName(const std::string& name) {
    // The size test is strict, so at least one character must stand before the ending.
    static const std::string ending = ".html";
    return name.size() > ending.size() && name[0] != '.' && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos &&
           name.compare(name.size() - ending.size(), ending.size(), ending) == 0;
}

// The file's text; false when it is there but cannot be read (a missing
// file reads as empty, bExists false).
bool ReadText(const std::string& path, std::string& text, bool& bExists) {
    text.clear();
    bExists = false;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    // A missing file is a valid first state and succeeds with bExists false; any other open error
    // fails.
    if (!file) return errno == ENOENT;
    bExists = true;
    char buffer[65536];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
    const bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
}

}  // namespace

bool CSitePageFiles::Load(CWebRun& run) {
    m_sports.clear();
    m_naming.clear();
    m_notWritten.clear();
    m_removed.clear();
    // Stays false until the whole list is parsed, so a failed read leaves every later call without
    // effect. m_kept is not cleared here, so names kept before the load still count.
    m_usable = false;
    const CString path = run.PagePath(kListName);
    std::string text;
    bool exists = false;
    if (!ReadText(path.str(), text, exists)) {
        run.NoteWebFailure("Could not read " + path + ": " + std::strerror(errno) +
                           "; no page of an earlier run is removed.");
        return false;
    }
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // Lines look like "7<tab>/naming", "7<tab>\old.html" (going) or "7<tab>a.html". A line
        // that fits none of these is dropped, and is gone from the file at the next write.
        const size_t tab = line.find('\t');
        if (tab == std::string::npos) continue;
        char* end = nullptr;
        const long id = std::strtol(line.c_str(), &end, 10);
        const std::string name = line.substr(tab + 1);
        // The number must end exactly at the tab: "12x<tab>a.html" is skipped, because parsing
        // stops at the x.
        if (end != line.c_str() + tab || id <= 0) continue;
        if (name.size() > 1 && name[0] == '/') {
            m_naming[id] = name.substr(1);
        } else if (name.size() > 1 && name[0] == kGoing && IsListedPageName(name.substr(1))) {
            // A going name enters both maps: it still counts as listed, and Finish finds it even
            // if its sport is not written in this run.
            m_sports[id].insert(name.substr(1));
            m_notWritten[id].insert(name.substr(1));
        } else if (IsListedPageName(name)) {
            m_sports[id].insert(name);
        }
    }
    // Each sport adds at most one to a name, since its files are a set: a.html under sports 7 and
    // 9 gives 2. The counts are not updated later, so they describe the list as loaded.
    m_listings.clear();
    for (const auto& [id, names] : m_sports)
        for (const std::string& name : names) ++m_listings[name];
    m_usable = true;
    return true;
}

bool CSitePageFiles::NamesChanged(long lQBSportID, const std::string& strNaming) const {
    if (!m_usable) return false;
    const auto naming = m_naming.find(lQBSportID);
    if (naming == m_naming.end() || naming->second != strNaming) return true;
    const auto listed = m_sports.find(lQBSportID);
    if (listed == m_sports.end()) return true;
    for (const std::string& name : listed->second) {
        // The site's own pages carry sport 0, which differs from any id Load accepts, so they
        // count as foreign here too.
        if (const auto kept = m_kept.find(name); kept != m_kept.end() && kept->second.sportID != lQBSportID)
            return true;
        if (const auto listings = m_listings.find(name); listings != m_listings.end() && listings->second > 1)
            return true;
    }
    return false;
}

bool CSitePageFiles::RemoveOtherSportsPages(CWebRun& run, long lQBSportID, const std::vector<std::string>& names,
                                            bool* pRemoved) {
    if (pRemoved) *pRemoved = false;
    if (!m_usable) return true;
    bool ok = true;
    for (const std::string& name : names) {
        bool own = false, others = false;
        for (const auto& [id, files] : m_sports)
            if (files.count(name)) (id == lQBSportID ? own : others) = true;
        // A name on the sport's own list stays even when others list it as well; a name nobody
        // lists is left alone.
        if (own || !others) continue;
        const Removal removal = RemovePage(run, name);
        if (removal == Removal::Removed && pRemoved) *pRemoved = true;
        ok = removal != Removal::Failed && ok;
    }
    return ok;
}

bool CSitePageFiles::ModePagesWritten(CWebRun& run, long lQBSportID, const std::set<std::string>& files) {
    if (!m_usable || files.empty()) return true;
    AddFiles(lQBSportID, files);
    // The removed names are left out, so a mode's run does not overwrite those stored by an
    // earlier full run.
    return WriteLists(run, false);
}

void CSitePageFiles::AddFiles(long lQBSportID, const std::set<std::string>& files) {
    m_sports[lQBSportID].insert(files.begin(), files.end());
    // What it wrote again no longer goes.
    for (const std::string& name : files) m_notWritten[lQBSportID].erase(name);
}

// Returns None when there is nothing to delete, which callers treat as success; only Failed keeps
// a name for another try.
CSitePageFiles::Removal CSitePageFiles::RemovePage(CWebRun& run, const std::string& name) {
    const CString path = run.PagePath(name.c_str());
    struct stat st {};
    // Only a page file as the generator writes it: never a folder or a
    // link that stands at its name now.
    if (::lstat(path.str().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return Removal::None;
    if (::unlink(path.str().c_str()) == 0) {
        m_removed.push_back(name);
        return Removal::Removed;
    }
    // The file vanished between the check and the unlink, so the goal is already reached.
    if (errno == ENOENT) return Removal::None;
    run.NoteWebFailure("Could not remove the old page " + path + ": " + std::strerror(errno) + ".");
    return Removal::Failed;
}

bool CSitePageFiles::SportWritten(CWebRun& run, long lQBSportID, const std::set<std::string>& files,
                                  const std::string& strNaming) {
    if (!m_usable) return true;
    // What it no longer writes stays listed with it until Finish, which
    // removes what no other sport wrote by then.
    std::set<std::string>& listed = m_sports[lQBSportID];
    std::set<std::string>& notWritten = m_notWritten[lQBSportID];
    // With a and b listed and b and c written, a becomes going, and the list ends as a, b and c.
    for (const std::string& name : listed)
        if (!files.count(name)) notWritten.insert(name);
    for (const std::string& name : files) notWritten.erase(name);
    listed = files;
    listed.insert(notWritten.begin(), notWritten.end());
    // Set only after a complete write. SportNotWritten leaves the old naming, so a sport with
    // changed names still shows as changed in the next run.
    m_naming[lQBSportID] = strNaming;
    return WriteLists(run);
}

bool CSitePageFiles::SportNotWritten(CWebRun& run, long lQBSportID, const std::set<std::string>& files) {
    if (!m_usable) return true;
    AddFiles(lQBSportID, files);
    return WriteLists(run);
}

bool CSitePageFiles::Finish(CWebRun& run, const std::set<long>& siteSports, bool bSiteComplete) {
    if (!m_usable) return true;
    // Every name to go is first taken off its sport's list, so that only
    // the lists of the pages that stay keep a name.
    std::map<long, std::set<std::string>> going = std::move(m_notWritten);
    // A moved-from map has no guaranteed content, and RemoveUnlisted refills this one with names
    // that could not be removed.
    m_notWritten.clear();
    // If sport 7 drops x.html but sport 9 wrote it, sport 9's entry survives this loop and
    // protects the file.
    for (const auto& [id, names] : going)
        for (const std::string& name : names) m_sports[id].erase(name);
    if (bSiteComplete) {
        for (auto sport = m_sports.begin(); sport != m_sports.end();) {
            if (siteSports.count(sport->first)) {
                ++sport;
                continue;
            }
            // Runs only when the site's sports were read completely; otherwise a sport that merely
            // failed to be read would lose its pages.
            going[sport->first].insert(sport->second.begin(), sport->second.end());
            m_naming.erase(sport->first);
            sport = m_sports.erase(sport);
        }
        for (auto naming = m_naming.begin(); naming != m_naming.end();)
            naming = siteSports.count(naming->first) ? std::next(naming) : m_naming.erase(naming);
    }
    bool ok = true;
    // The call stands before "&& ok" so that one failure does not stop the removals of the
    // remaining sports.
    for (const auto& [id, names] : going) ok = RemoveUnlisted(run, id, names) && ok;
    return WriteLists(run) && ok;
}

bool CSitePageFiles::RemoveUnlisted(CWebRun& run, long lQBSportID, const std::set<std::string>& names) {
    bool ok = true;
    for (const std::string& name : names) {
        // Another sport's fixed page stays when that sport lists it (below);
        // the pages its other modes write stay whoever listed them.
        if (const auto kept = m_kept.find(name); kept != m_kept.end() && !kept->second.ownListRemoves) continue;
        bool listed = false;
        for (const auto& [id, files] : m_sports) listed = listed || files.count(name) > 0;
        if (listed || RemovePage(run, name) != Removal::Failed) continue;
        // The next run tries again.
        m_sports[lQBSportID].insert(name);
        // Marked as going again, so WriteLists stores the backslash and the next Load puts the
        // name back in line for removal.
        m_notWritten[lQBSportID].insert(name);
        ok = false;
    }
    return ok;
}

bool CSitePageFiles::WriteLists(CWebRun& run, bool bRemovedToo) {
    std::string list;
    // Covers sports with a naming but no entry in m_sports, which the loop below would miss.
    for (const auto& [id, naming] : m_naming)
        if (!m_sports.count(id)) list += std::to_string(id) + "\t/" + naming + "\n";
    // Maps and sets iterate in sorted order, so equal content gives equal text and the comparison
    // below can skip the write.
    for (const auto& [id, files] : m_sports) {
        if (const auto naming = m_naming.find(id); naming != m_naming.end())
            list += std::to_string(id) + "\t/" + naming->second + "\n";
        const auto going = m_notWritten.find(id);
        for (const std::string& name : files)
            list += std::to_string(id) + "\t" +
                    (going != m_notWritten.end() && going->second.count(name) ? std::string(1, kGoing) : "") + name +
                    "\n";
    }
    std::string removed;
    for (const std::string& name : m_removed) removed += name + "\n";
    bool ok = true;
    for (const auto& [file, text] : {std::pair<const char*, const std::string&>{kListName, list},
                                     std::pair<const char*, const std::string&>{kRemovedName, removed}}) {
        if (!bRemovedToo && file == std::string(kRemovedName)) continue;
        const CString path = run.PagePath(file);
        std::string stored;
        bool exists = false;
        // The exists test matters for empty text: a missing file also reads as empty, but must
        // still be created.
        if (ReadText(path.str(), stored, exists) && exists && stored == text) continue;
        if (!ReplaceFileWith(path.str(), text)) {
            run.NoteWebFailure("Could not write " + path + ": " + std::strerror(errno) + ".");
            ok = false;
        }
    }
    return ok;
}
