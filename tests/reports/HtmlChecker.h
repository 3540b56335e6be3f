#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pm::test {

// A small reader of the report pages the program writes, strict where an
// unescaped project text would show: every "<" opens a tag of the page's own
// few elements, every "&" a known reference, no ">" stands in text, and the
// elements that must close (all but p, br and meta) nest.
struct HtmlCheck
{
    // Why the page is refused; empty when it passed.
    std::vector<std::string> problems;
    // The page's text with its references decoded (style sheet left out).
    std::string text;
    // The element names in page order.
    std::vector<std::string> elements;
};

HtmlCheck checkReportHtml(std::string_view page);

} // namespace pm::test
