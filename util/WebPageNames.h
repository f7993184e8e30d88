// The file names of the web site's pages. The generator writes every page
// under these names and the desktop programs find the pages they preview
// (the colour scheme, the daily schedule, the game of the day) by them.
//
// A page of a sport is named from the file-name forms of its term and sport
// names (SafeName): "T_S" and a fixed ending for the pages every sport has
// ("T_S.html" the menu, "T_SLeagues.html", "T_SDaily.html", ...), "T_S",
// the file-name form of a row's name and an ending for the pages of rows
// ("T_SRed_Hawks.html" a team's roster, "T_SCupBracket.html" a bracket).
//
// No name is longer than kMaxFileNameBytes bytes, whatever the names in the
// database: a longer one keeps its ending whole, its start is cut at a
// character boundary and followed by "-" and eight hexadecimal digits of a
// digest of the whole name, so that long names that share their start stay
// apart.
//
// Two sports can give one "T_S" (sports "A&B" and "A/B" of one term, or
// term "Fall" with sport "2026 Soccer" beside term "Fall 2026" with sport
// "Soccer"), or one sport's page names can be another's ("Fall_Soccer" with
// "Leagues.html" and "Fall_SoccerLeagues" with ".html"). The sports of the
// site are named together (AssignSports): by id, each keeps its "T_S" when
// none of its fixed pages is another's, and the others, by id again, take
// "T_S-2", "T_S-3", ...
//
// Names of rows can meet each other or a fixed page (a team called
// "Leagues" would take the sport's leagues page). A CWebPageNames object
// holds the names of one generator run: the fixed pages are reserved, and
// each page of a row gets a name no other page of the run has (compared
// without regard to the case of ASCII letters, as a site copied to a
// case-blind server compares them), the same name however often it is
// asked for. A row's name never starts with the "T_S" of another sport that
// is longer than its own sport's ("Fall_Soccer" and team "Hot Shots" against
// sport "SoccerHot"): such a row is named "T_S~" and its name, so that what
// a sport's rows are named depends on that sport and the site's sports
// alone, never on which sports a run writes.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/CString.h"

class CWebPageNames {
public:
    // Well under the 255 bytes of the common file systems, and under the
    // 143 of encrypted home folders.
    static constexpr int kMaxFileNameBytes = 120;

    // The file-name form of a name: letters (of any script, with their
    // marks), digits and the signs , - = [ ] _ { } stay; every other
    // character (blanks, punctuation, control characters, direction marks,
    // a byte that is no UTF-8) becomes one "_".
    static CString SafeName(const CString& strName);
    // The letter, 'A' to 'Z', of the "All Players" page that lists a last
    // name: its first letter, an accented one as its base letter (Ç as C,
    // Ø as O, Ł as L, Æ as A, Þ as T), skipping the signs before it ("'t
    // Hooft" under T); 'A', the first page, for a name without one.
    static char LetterPageOf(const CString& strLastName);
    // strStem followed by strEnding, cut to kMaxFileNameBytes as above.
    static CString FileName(const CString& strStem, const CString& strEnding);
    // "T_S": the start of every page name of a sport.
    static CString SportPrefix(const CString& strTermName, const CString& strSportName);
    // A fixed page of a sport (and its preview): SportPrefix and the ending,
    // e.g. SportPage(term, sport, "Daily.html").
    static CString SportPage(const CString& strTermName, const CString& strSportName, const CString& strEnding);

    // The endings of the fixed pages of a sport: every page its menu may
    // link, the daily schedule and game of the day among them.
    static const std::vector<CString>& SportPageEndings();

    // ---- the names of one run

    struct SiteSport {
        long id = 0;
        CString termName;
        CString sportName;
    };
    // Gives each sport not named yet its "T_S" as above, in the order of
    // the ids, and reserves its fixed pages. A later call names more sports
    // after those (a sport that is not on the site).
    void AssignSports(std::vector<SiteSport> sports);
    // The "T_S" the sport was given, or SportPrefix when it was given none.
    CString SportPrefixOf(long lSportID, const CString& strTermName, const CString& strSportName) const;
    // What the page names of a named sport depend on besides its own rows:
    // its "T_S", then, "/" before each, the "T_S" of every other named sport
    // that starts with it or that it starts with (ASCII letters in lower
    // case, in order). Empty for a sport that was given none.
    std::string NamingOf(long lSportID) const;

    // Forgets every name.
    void Clear();
    // Holds a fixed page's name: no row's page gets it.
    void Reserve(const CString& strFileName);
    // The page of the row that strKey names (for example "team 12") of the
    // sport whose "T_S" is strPrefix: the name it got before in this run,
    // or FileName of the stem strPrefix + SafeName(strRowName) and
    // strEnding when that is free, else the first free of the stem
    // followed by "-2", "-3", ...; the stem is strPrefix + "~" +
    // SafeName(strRowName) when those names start with another sport's
    // longer "T_S".
    CString Claim(const CString& strKey, const CString& strPrefix, const CString& strRowName,
                  const CString& strEnding);

private:
    bool Taken(const CString& strFileName) const;
    bool InLongerPrefix(const CString& strFileName, size_t nOwnPrefix) const;

    std::map<std::string, CString> m_byKey;
    std::set<std::string> m_taken;  // ASCII letters in lower case
    std::map<long, CString> m_prefixBySport;
    std::set<std::string> m_prefixes;  // of every named sport, ASCII letters in lower case
};
