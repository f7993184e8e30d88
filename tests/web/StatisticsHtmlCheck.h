// Checks of written pages for the statistics tests, over the shared page
// checker (CoreHtmlCheck.h): well-formed markup and links to pages that
// exist.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tests/web/CoreHtmlCheck.h"

namespace vktest {

inline std::string ReadPage(const std::filesystem::path& file) { return ReadWholeFile(file); }

inline std::string LowerText(std::string s) { return HtmlLower(std::move(s)); }

// "" when the page is well-formed, else what is wrong first.
inline std::string FirstHtmlProblem(const std::string& html) {
    const HtmlPage page = ParseHtmlPage(html);
    return page.problems.empty() ? std::string() : page.problems.front();
}

// The href targets of a page.
inline std::vector<std::string> PageLinks(const std::string& html) {
    std::vector<std::string> links;
    for (const auto& [attribute, value] : ParseHtmlPage(html).links)
        if (attribute == "href") links.push_back(value);
    return links;
}

// "" when every link of the page to another page of the folder names a
// file there (links with a scheme or to mailto are not checked).
inline std::string MissingLinks(const std::filesystem::path& folder, const std::string& html) {
    std::string missing;
    for (const std::string& link : PageLinks(html)) {
        if (link.find(':') != std::string::npos || link.empty()) continue;
        const std::string file = HtmlPercentDecode(link.substr(0, link.find_first_of("#?")));
        if (!file.empty() && !std::filesystem::exists(folder / file)) missing += link + " ";
    }
    return missing;
}

// A team name that a page must escape, and how it stands in the page.
inline constexpr const char* kOddName = "<b>A&B \"Co\"</b>";
inline constexpr const char* kOddNameHtml = "&lt;b&gt;A&amp;B &quot;Co&quot;&lt;/b&gt;";

// How often a text stands in a page.
inline int Occurrences(const std::string& html, const std::string& text) {
    int n = 0;
    for (size_t i = html.find(text); i != std::string::npos; i = html.find(text, i + text.size())) ++n;
    return n;
}

}  // namespace vktest
