#include "web/SitePageFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "data/QBSports.h"
#include "platform/FileReplacement.h"
#include "web/WebRun.h"

namespace {

// A name the list may hold: a page file of the folder itself (no folder,
// no hidden file, an HTML page).
bool IsListedPageName(const std::string& name) {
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
    m_removed.clear();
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
        const size_t tab = line.find('\t');
        if (tab == std::string::npos) continue;
        char* end = nullptr;
        const long id = std::strtol(line.c_str(), &end, 10);
        const std::string name = line.substr(tab + 1);
        if (end != line.c_str() + tab || id <= 0 || !IsListedPageName(name)) continue;
        m_sports[id].insert(name);
    }
    m_usable = true;
    return true;
}

bool CSitePageFiles::SportWritten(CWebRun& run, long lQBSportID, const std::set<std::string>& files) {
    if (!m_usable) return true;
    std::set<std::string> before = std::move(m_sports[lQBSportID]);
    m_sports[lQBSportID] = files;
    for (const std::string& name : files) before.erase(name);
    bool ok = RemoveUnlisted(run, lQBSportID, before);
    return WriteLists(run) && ok;
}

bool CSitePageFiles::SportNotWritten(CWebRun& run, long lQBSportID, const std::set<std::string>& files) {
    if (!m_usable) return true;
    m_sports[lQBSportID].insert(files.begin(), files.end());
    return WriteLists(run);
}

bool CSitePageFiles::Finish(CWebRun& run, const std::set<long>& siteSports) {
    if (!m_usable) return true;
    bool ok = true;
    std::vector<long> gone;
    for (const auto& [id, names] : m_sports) {
        if (siteSports.count(id)) continue;
        CQBSports sports(run.WebDatabase());
        const int found = sports.GetQBSportByID(id, "id", "");
        if (found < 0) {
            run.NoteWebFailure("Could not read the sport: " + sports.GetLastError());
            ok = false;
        } else if (found == 0) {
            gone.push_back(id);
        }
    }
    for (long id : gone) {
        const std::set<std::string> names = std::move(m_sports[id]);
        m_sports.erase(id);
        ok = RemoveUnlisted(run, id, names) && ok;
    }
    return WriteLists(run) && ok;
}

bool CSitePageFiles::RemoveUnlisted(CWebRun& run, long lQBSportID, const std::set<std::string>& names) {
    bool ok = true;
    for (const std::string& name : names) {
        if (const auto kept = m_kept.find(name); kept != m_kept.end() && kept->second != lQBSportID) continue;
        bool listed = false;
        for (const auto& [id, files] : m_sports) listed = listed || files.count(name) > 0;
        if (listed) continue;
        const CString path = run.PagePath(name.c_str());
        struct stat st {};
        // Only a page file as the generator writes it: never a folder or a
        // link that stands at its name now.
        if (::lstat(path.str().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (::unlink(path.str().c_str()) == 0) {
            m_removed.push_back(name);
        } else if (errno != ENOENT) {
            run.NoteWebFailure("Could not remove the old page " + path + ": " + std::strerror(errno) + ".");
            m_sports[lQBSportID].insert(name);
            ok = false;
        }
    }
    return ok;
}

bool CSitePageFiles::WriteLists(CWebRun& run) {
    std::string list;
    for (const auto& [id, files] : m_sports)
        for (const std::string& name : files) list += std::to_string(id) + "\t" + name + "\n";
    std::string removed;
    for (const std::string& name : m_removed) removed += name + "\n";
    bool ok = true;
    for (const auto& [file, text] : {std::pair<const char*, const std::string&>{kListName, list},
                                     std::pair<const char*, const std::string&>{kRemovedName, removed}}) {
        const CString path = run.PagePath(file);
        std::string stored;
        bool exists = false;
        if (ReadText(path.str(), stored, exists) && exists && stored == text) continue;
        if (!ReplaceFileWith(path.str(), text)) {
            run.NoteWebFailure("Could not write " + path + ": " + std::strerror(errno) + ".");
            ok = false;
        }
    }
    return ok;
}
