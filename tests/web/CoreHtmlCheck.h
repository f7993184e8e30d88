// A small checker of the pages the generator writes: every non-void element
// closed in order, no duplicate attribute, no bare "&" or "<" in text, no
// empty title, no table column in which no cell begins (a header wider than
// the rows under it), the UTF-8 declaration in the head, and every local
// href or src (frames and images too) naming a file of the page folder,
// with its "#name" fragment defined there (an <a name> or an id). Script
// bodies and comments are skipped. Problems come back as lines "file: what".
#pragma once

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/TestFiles.h"

namespace vktest {

// One start or end tag as ParseHtmlPage reads it. A name given twice keeps both entries in
// attributes, in the order of the page.
struct HtmlTag {
    std::string name;  // lower case
    bool closing = false;
    std::vector<std::pair<std::string, std::string>> attributes;  // names in lower case, values decoded
};

inline std::string HtmlLower(std::string s) {
    // The unsigned char matters: std::tolower is undefined for negative values, which the bytes of
    // UTF-8 text can be. The length never changes, so an offset found in the lowered copy also
    // holds in the original.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// The text of an attribute value with the entities the generator writes
// turned back into characters.
inline std::string HtmlDecode(const std::string& s) {
    static const std::map<std::string, std::string> named = {
        {"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"#39", "'"}, {"nbsp", "\xC2\xA0"}};
    std::string out;
    // A single pass, so decoded text is not decoded again: "&amp;lt;" gives "&lt;", not "<". A
    // reference outside the table stays as written.
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '&') {
            const size_t semi = s.find(';', i);
            if (semi != std::string::npos) {
                const auto it = named.find(s.substr(i + 1, semi - i - 1));
                if (it != named.end()) {
                    out += it->second;
                    i = semi;
                    continue;
                }
            }
        }
        out += s[i];
    }
    return out;
}

// Turns "My%20Page.html" into "My Page.html" so that a link can be compared with a file name. A
// "%" without two hex digits after it is kept as it stands, and "+" is not turned into a space.
inline std::string HtmlPercentDecode(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
            out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

// These elements have no end tag, so ParseHtmlPage never puts them on its stack of open elements.
// Expects the name in lower case.
inline bool HtmlIsVoid(const std::string& name) {
    static const std::set<std::string> voids = {"area", "base", "br",    "col",   "embed", "hr",    "img", "input",
                                                "link", "meta", "param", "source", "track", "wbr", "frame"};
    return voids.count(name) > 0;
}

// True when the text from pos is a valid character reference.
inline bool HtmlEntityAt(const std::string& text, size_t pos) {
    // pos is the place of the "&" itself. Only the form is tested, not whether the name exists:
    // "&#39;", "&#x27;" and "&foo;" pass, while "&;", "&#x;" and "& b;" do not.
    size_t i = pos + 1;
    if (i < text.size() && text[i] == '#') {
        ++i;
        const bool hex = i < text.size() && (text[i] == 'x' || text[i] == 'X');
        if (hex) ++i;
        const size_t start = i;
        while (i < text.size() && (hex ? std::isxdigit(static_cast<unsigned char>(text[i]))
                                       : std::isdigit(static_cast<unsigned char>(text[i]))))
            ++i;
        return i > start && i < text.size() && text[i] == ';';
    }
    const size_t start = i;
    while (i < text.size() && std::isalnum(static_cast<unsigned char>(text[i]))) ++i;
    return i > start && i < text.size() && text[i] == ';';
}

struct HtmlPage {
    std::vector<std::string> problems;
    // Values are decoded from entities but not from percent escapes; CheckHtmlFolder does that
    // after it has split them.
    std::vector<std::pair<std::string, std::string>> links;  // (attribute, value) of href and src
    std::set<std::string> anchors;                           // names and ids
    bool utf8 = false;
    std::string text;  // the text content, entities decoded
};

// The cells of one table, as the checker meets them: where each cell of a
// row begins and how far the widest row reaches.
struct HtmlTableColumns {
    // Zero-based columns where a cell begins, gathered over all rows. column is where the next
    // cell of the current row goes, and width is one past the last column reached by any row.
    std::set<int> starts;
    int column = 0;
    int width = 0;
    // The columns up to the widest row's end in which no cell begins.
    std::vector<int> Empty() const {
        // A header cell with colspan 3 over rows of two cells gives starts {0, 1} and width 3, so
        // column 2 comes back as empty.
        std::vector<int> empty;
        for (int c = 0; c < width; ++c)
            if (!starts.count(c)) empty.push_back(c);
        return empty;
    }
};

// Parses one page.
inline HtmlPage ParseHtmlPage(const std::string& html) {
    HtmlPage page;
    // Names of the elements still open, innermost last. tables is a stack as well, so the cells of
    // a nested table count for that table and not for the one around it.
    std::vector<std::string> open;
    std::vector<HtmlTableColumns> tables;
    size_t titleStart = std::string::npos;
    size_t i = 0;
    // Reads i by reference when called: while a tag is being read that is the place of its "<",
    // and once i has moved on it is the byte after the tag.
    auto problem = [&](const std::string& what) {
        std::ostringstream line;
        line << what << " (at byte " << i << ")";
        page.problems.push_back(line.str());
    };
    while (i < html.size()) {
        const char c = html[i];
        if (c == '&') {
            if (!HtmlEntityAt(html, i)) problem("bare &");
            const size_t semi = html.find(';', i);
            // When HtmlEntityAt holds, only letters, digits or "#" stand before the first
            // semicolon, so semi is the end of this very reference.
            if (semi != std::string::npos && HtmlEntityAt(html, i)) {
                page.text += HtmlDecode(html.substr(i, semi - i + 1));
                i = semi + 1;
                continue;
            }
            page.text += c;
            ++i;
            continue;
        }
        if (c == '>') {
            problem("bare >");
            ++i;
            continue;
        }
        if (c != '<') {
            page.text += c;
            ++i;
            continue;
        }
        // Must come before the "<!" test, which would end a comment at the first ">" inside it.
        if (html.compare(i, 4, "<!--") == 0) {
            const size_t end = html.find("-->", i);
            i = end == std::string::npos ? html.size() : end + 3;
            continue;
        }
        if (html.compare(i, 2, "<!") == 0) {
            const size_t end = html.find('>', i);
            i = end == std::string::npos ? html.size() : end + 1;
            continue;
        }
        size_t j = i + 1;
        HtmlTag tag;
        if (j < html.size() && html[j] == '/') {
            tag.closing = true;
            ++j;
        }
        const size_t nameStart = j;
        while (j < html.size() && std::isalnum(static_cast<unsigned char>(html[j]))) ++j;
        if (j == nameStart) {
            problem("bare <");
            ++i;
            continue;
        }
        tag.name = HtmlLower(html.substr(nameStart, j - nameStart));
        // Attributes up to '>'.
        std::set<std::string> seen;
        // Each way round this loop moves j forward or leaves it. On leaving, j is just past the
        // tag, or at the end of the page when the tag is cut off.
        for (;;) {
            while (j < html.size() && std::isspace(static_cast<unsigned char>(html[j]))) ++j;
            if (j >= html.size()) {
                problem("unterminated tag <" + tag.name);
                break;
            }
            if (html[j] == '>') {
                ++j;
                break;
            }
            // The slash has no further effect: "<br/>" is void by its name, while "<div/>" still
            // counts as open and needs its "</div>".
            if (html[j] == '/' && j + 1 < html.size() && html[j + 1] == '>') {
                j += 2;
                break;
            }
            const size_t an = j;
            while (j < html.size() && !std::isspace(static_cast<unsigned char>(html[j])) && html[j] != '=' &&
                   html[j] != '>')
                ++j;
            std::string name = HtmlLower(html.substr(an, j - an));
            std::string value;
            if (j < html.size() && html[j] == '=') {
                ++j;
                if (j < html.size() && (html[j] == '"' || html[j] == '\'')) {
                    const char q = html[j];
                    // A quoted value runs to the same kind of quote, so a ">" or a space inside it
                    // does not end the tag.
                    const size_t end = html.find(q, j + 1);
                    if (end == std::string::npos) {
                        problem("unterminated attribute " + name);
                        j = html.size();
                        break;
                    }
                    value = html.substr(j + 1, end - j - 1);
                    j = end + 1;
                } else {
                    const size_t vs = j;
                    while (j < html.size() && !std::isspace(static_cast<unsigned char>(html[j])) && html[j] != '>') ++j;
                    value = html.substr(vs, j - vs);
                }
                // Tests the raw value, before HtmlDecode: afterwards a correct "&lt;" could not be
                // told from a bare "<".
                for (size_t k = 0; k < value.size(); ++k) {
                    if (value[k] == '<') problem("< inside attribute " + name);
                    if (value[k] == '&' && !HtmlEntityAt(value, k)) problem("bare & inside attribute " + name);
                }
            }
            if (name.empty()) continue;
            if (!seen.insert(name).second) problem("duplicate attribute " + name + " in <" + tag.name + ">");
            tag.attributes.emplace_back(name, HtmlDecode(value));
        }
        i = j;
        if (tag.closing) {
            if (HtmlIsVoid(tag.name)) {
                problem("closing tag of void element " + tag.name);
            } else if (open.empty() || open.back() != tag.name) {
                problem("</" + tag.name + "> closes " + (open.empty() ? std::string("nothing") : "<" + open.back() + ">"));
                // Recovers so that one missing end tag is not reported again for every element
                // around it. With html, body, table, tr, td open, "</table>" drops table, tr and
                // td and leaves html and body. If the name is not open at all, the stack stays as
                // it is.
                const auto it = std::find(open.rbegin(), open.rend(), tag.name);
                if (it != open.rend()) open.erase(std::next(it).base(), open.end());
            } else {
                open.pop_back();
            }
            // The title is whatever text was added since its start tag. Spaces are removed from a
            // copy, so a title of blanks alone counts as empty and page.text is untouched.
            if (tag.name == "title" && titleStart != std::string::npos) {
                std::string title = page.text.substr(titleStart);
                title.erase(std::remove_if(title.begin(), title.end(), [](unsigned char ch) { return std::isspace(ch); }),
                            title.end());
                if (title.empty()) problem("empty title");
                titleStart = std::string::npos;
            }
            if (tag.name == "table" && !tables.empty()) {
                // Only now are all rows known. The message counts columns from 1 and names just
                // the first empty one.
                const std::vector<int> empty = tables.back().Empty();
                if (!empty.empty())
                    problem("table column " + std::to_string(empty.front() + 1) + " has no cells beginning in it");
                tables.pop_back();
            }
            continue;
        }
        if (tag.name == "title") titleStart = page.text.size();
        if (tag.name == "table") tables.emplace_back();
        // A new row starts again at column 0, but starts and width are kept, since the check is
        // over the whole table.
        if (tag.name == "tr" && !tables.empty()) tables.back().column = 0;
        if ((tag.name == "td" || tag.name == "th") && !tables.empty()) {
            HtmlTableColumns& table = tables.back();
            int span = 1;
            for (const auto& [name, value] : tag.attributes)
                if (name == "colspan") span = std::max(1, std::atoi(value.c_str()));
            table.starts.insert(table.column);
            table.column += span;
            table.width = std::max(table.width, table.column);
        }
        for (const auto& [name, value] : tag.attributes) {
            // Taken from any element, which is how frames, images and style sheets are covered
            // along with plain links.
            if (name == "href" || name == "src") page.links.emplace_back(name, value);
            if (name == "id" || (tag.name == "a" && name == "name")) page.anchors.insert(value);
            // The declaration is looked for in the content attribute, as in content="text/html;
            // charset=UTF-8", in upper or lower case.
            if (tag.name == "meta" && name == "content" && HtmlLower(value).find("charset=utf-8") != std::string::npos)
                page.utf8 = true;
        }
        if (tag.name == "script") {
            // Stops at the end tag rather than after it, so the next turn of the loop closes the
            // script like any other element. Without one, the rest of the page is skipped and the
            // script is reported as never closed.
            const size_t end = HtmlLower(html).find("</script", i);
            i = end == std::string::npos ? html.size() : end;
        }
        if (!HtmlIsVoid(tag.name)) open.push_back(tag.name);
    }
    for (const auto& name : open) page.problems.push_back("<" + name + "> never closed");
    return page;
}

// Checks every .html file of the folder; problems as "file: what".
inline std::vector<std::string> CheckHtmlFolder(const std::filesystem::path& folder, int* pnPages = nullptr) {
    // All pages are parsed before any link is checked, because a link may need the anchors of a
    // page that comes later. An empty folder yields no problems, so pnPages lets the caller see
    // that there were pages to check.
    std::vector<std::string> problems;
    std::map<std::string, HtmlPage> pages;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".html")
            pages[entry.path().filename().string()] = ParseHtmlPage(ReadWholeFile(entry.path()));
    if (pnPages) *pnPages = static_cast<int>(pages.size());
    for (const auto& [file, page] : pages) {
        for (const auto& p : page.problems) problems.push_back(file + ": " + p);
        if (!page.utf8) problems.push_back(file + ": no UTF-8 declaration");
        for (const auto& [attribute, value] : page.links) {
            const std::string lower = HtmlLower(value);
            if (lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0 || lower.rfind("mailto:", 0) == 0 ||
                lower.rfind("ftp://", 0) == 0)
                continue;
            // A colon counts as a scheme only before the first "/", "?" or "#": "javascript:x" is
            // reported, "a.html?t=1:2" is not.
            if (lower.find(':') != std::string::npos && lower.find(':') < lower.find_first_of("/?#")) {
                problems.push_back(file + ": " + attribute + " with a scheme: " + value);
                continue;
            }
            std::string target = value, fragment;
            const size_t hash = target.find('#');
            // The fragment goes first, then the query: "a.html?x=1#top" gives "top" and "a.html".
            // Percent escapes are decoded only after these cuts, so an escaped "#" or "?" stays
            // part of the file name.
            if (hash != std::string::npos) {
                fragment = target.substr(hash + 1);
                target = target.substr(0, hash);
            }
            target = HtmlPercentDecode(target.substr(0, target.find('?')));
            // A link such as "#top" has no file part and points into its own page.
            const std::string targetFile = target.empty() ? file : target;
            if (!std::filesystem::exists(folder / targetFile)) {
                problems.push_back(file + ": " + attribute + " to a missing file: " + value);
                continue;
            }
            if (!fragment.empty()) {
                const auto it = pages.find(targetFile);
                // Anchors are known only for the parsed .html pages, so a fragment on another kind
                // of file is not checked.
                if (it != pages.end() && !it->second.anchors.count(HtmlPercentDecode(fragment)))
                    problems.push_back(file + ": link to a missing anchor: " + value);
            }
        }
    }
    return problems;
}

}  // namespace vktest
