// Checks of written pages for the statistics tests: well-formed markup (no
// unclosed or misnested element, no duplicate attribute, no stray "<" or
// ">" in text) and links to pages that exist.
#pragma once

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace vktest {

inline std::string ReadPage(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline std::string LowerText(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// "" when the page is well-formed, else what is wrong first.
inline std::string HtmlProblems(const std::string& html) {
    static const std::set<std::string> kVoid = {"br", "hr", "meta", "base", "img", "input", "link"};
    std::vector<std::string> open;
    size_t i = 0;
    while (i < html.size()) {
        const size_t lt = html.find('<', i);
        const std::string text = html.substr(i, lt == std::string::npos ? std::string::npos : lt - i);
        if (text.find('>') != std::string::npos) return "stray '>' in text near: " + text.substr(0, 60);
        if (lt == std::string::npos) break;
        // The tag runs to the first ">" outside quotes.
        size_t j = lt + 1;
        char quote = 0;
        for (; j < html.size(); ++j) {
            const char c = html[j];
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                break;
            } else if (c == '<') {
                return "'<' inside a tag near: " + html.substr(lt, 60);
            }
        }
        if (j >= html.size()) return "unclosed tag near: " + html.substr(lt, 60);
        const std::string tag = html.substr(lt + 1, j - lt - 1);
        i = j + 1;
        const bool closing = !tag.empty() && tag[0] == '/';
        size_t k = closing ? 1 : 0;
        std::string name;
        while (k < tag.size() && std::isalnum(static_cast<unsigned char>(tag[k]))) name += tag[k++];
        name = LowerText(name);
        if (name.empty()) return "stray '<' near: " + html.substr(lt, 60);
        if (closing) {
            if (open.empty() || open.back() != name) return "misnested </" + name + "> near: " + html.substr(lt, 60);
            open.pop_back();
            continue;
        }
        // Attributes: name, optionally = and a value (quoted or bare).
        std::set<std::string> seen;
        while (k < tag.size()) {
            while (k < tag.size() && std::isspace(static_cast<unsigned char>(tag[k]))) ++k;
            std::string attr;
            while (k < tag.size() && !std::isspace(static_cast<unsigned char>(tag[k])) && tag[k] != '=') attr += tag[k++];
            if (attr.empty()) break;
            if (!seen.insert(LowerText(attr)).second) return "duplicate attribute " + attr + " in <" + tag + ">";
            if (k < tag.size() && tag[k] == '=') {
                ++k;
                if (k < tag.size() && (tag[k] == '"' || tag[k] == '\'')) {
                    const char q = tag[k];
                    const size_t end = tag.find(q, k + 1);
                    if (end == std::string::npos) return "unclosed attribute in <" + tag + ">";
                    k = end + 1;
                } else {
                    while (k < tag.size() && !std::isspace(static_cast<unsigned char>(tag[k]))) ++k;
                }
            }
        }
        if (!kVoid.count(name)) open.push_back(name);
    }
    if (!open.empty()) return "unclosed <" + open.back() + ">";
    return "";
}

// The href targets of a page.
inline std::vector<std::string> PageLinks(const std::string& html) {
    std::vector<std::string> links;
    size_t i = 0;
    while ((i = html.find("href=\"", i)) != std::string::npos) {
        i += 6;
        const size_t end = html.find('"', i);
        links.push_back(html.substr(i, end - i));
        i = end;
    }
    return links;
}

// "" when every link of the page to another page of the folder names a
// file there (links with a scheme or to mailto are not checked).
inline std::string MissingLinks(const std::filesystem::path& folder, const std::string& html) {
    std::string missing;
    for (const std::string& link : PageLinks(html)) {
        if (link.find(':') != std::string::npos || link.empty()) continue;
        if (!std::filesystem::exists(folder / link)) missing += link + " ";
    }
    return missing;
}

// How often a text stands in a page.
inline int Occurrences(const std::string& html, const std::string& text) {
    int n = 0;
    for (size_t i = html.find(text); i != std::string::npos; i = html.find(text, i + text.size())) ++n;
    return n;
}

}  // namespace vktest
