/*
 * Walks a page once from left to right and gathers decoded text, element names and a list of
 * problems, rather than giving up at the first fault. Start tags push their names on a stack of
 * open elements and end tags pop them, so nesting is judged by comparing an end tag with the top
 * of that stack. A '<' without its '>' or a style without its end stops the walk early. The
 * closing checks for elements left open and for the required ones still run after such a stop.
 */
#include "HtmlChecker.h"

#include <algorithm>
#include <set>

namespace pm::test {

namespace {

const std::set<std::string> kElements = {"html", "head", "meta", "title", "style", "body", "h1",
                                         "h2", "h3", "h4", "p", "b", "br", "pre", "code"};
// These names are kept off the open stack and their end tags are accepted without a match, so a
// "</p>" after "</pre>" passes whether or not a "<p>" came before.
const std::set<std::string> kOpenEnded = {"p", "br", "meta"};

// Upper case is left out, so "<BR>" yields an empty name and is reported as markup.
bool isNameChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// The decoded character of a reference at `at` ("&...;"); false when it is none.
bool decodeReference(std::string_view page, std::size_t at, std::string &out, std::size_t &next)
{
    const std::size_t end = page.find(';', at);
    // The distance counts from the '&', so at most 11 characters may stand between it and the ';'.
    // A farther ';' is taken to belong to later text.
    if (end == std::string_view::npos || end - at > 12)
        return false;
    const std::string_view name = page.substr(at + 1, end - at - 1);
    // Set before the name is recognised: an unknown reference is skipped whole by the caller,
    // while an '&' with no near ';' is skipped alone.
    next = end + 1;
    if (name == "amp") { out += '&'; return true; }
    if (name == "lt") { out += '<'; return true; }
    if (name == "gt") { out += '>'; return true; }
    if (name == "quot") { out += '"'; return true; }
    // At least one digit must follow the '#', so "&#;" is refused here.
    if (name.size() < 2 || name[0] != '#')
        return false;
    unsigned long value = 0;
    for (char c : name.substr(1)) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + static_cast<unsigned long>(c - '0');
    }
    // Kept as a marker the tests can look for.
    out += "&#" + std::to_string(value) + ";";
    return true;
}

} // namespace

HtmlCheck checkReportHtml(std::string_view page)
{
    HtmlCheck check;
    std::vector<std::string> open;
    std::size_t at = 0;
    while (at < page.size()) {
        const char c = page[at];
        if (c == '>') {
            check.problems.push_back("'>' in text at " + std::to_string(at));
            ++at;
        } else if (c == '&') {
            std::size_t next = at + 1;
            if (!decodeReference(page, at, check.text, next))
                check.problems.push_back("'&' without a reference at " + std::to_string(at));
            at = next;
        } else if (c != '<') {
            check.text += c;
            ++at;
        } else {
            // The first '>' ends the tag, even one inside an attribute's quotes.
            const std::size_t end = page.find('>', at);
            if (end == std::string_view::npos) {
                check.problems.push_back("'<' without '>' at " + std::to_string(at));
                break;
            }
            std::string_view tag = page.substr(at + 1, end - at - 1);
            const bool closing = !tag.empty() && tag[0] == '/';
            if (closing)
                tag.remove_prefix(1);
            std::size_t length = 0;
            while (length < tag.size() && isNameChar(tag[length]))
                ++length;
            const std::string name(tag.substr(0, length));
            const std::string_view rest = tag.substr(length);
            // An end tag takes nothing after its name, and a start tag needs a space there, so
            // "<br/>" is refused. A '<' among the attributes means that a stray '<' ran on into a
            // later tag.
            const bool attributesOk = rest.empty() || (!closing && rest[0] == ' ' &&
                                                       rest.find('<') == std::string_view::npos);
            // Raw "a < b and c > d" ends up here: the tag text starts with a space, so the name is
            // empty and the whole piece is reported.
            if (name.empty() || !kElements.count(name) || !attributesOk) {
                const std::string markup(page.substr(at + 1, end - at - 1));
                check.problems.push_back("markup '<" + markup + ">' at " + std::to_string(at));
                at = end + 1;
                continue;
            }
            at = end + 1;
            if (closing) {
                if (kOpenEnded.count(name))
                    continue;
                // A mismatched end tag leaves the stack alone, so "<b><code></b>" gives three
                // problems: the "</b>", then both names as not closed.
                if (open.empty() || open.back() != name)
                    check.problems.push_back("'</" + name + ">' closes nothing open at " +
                                             std::to_string(end));
                else
                    open.pop_back();
                continue;
            }
            check.elements.push_back(name);
            if (name == "style") {
                // The style sheet is jumped over because CSS may hold a '>' of its own; 8 is the
                // length of "</style>".
                const std::size_t close = page.find("</style>", at);
                if (close == std::string_view::npos) {
                    check.problems.push_back("style without its end");
                    break;
                }
                at = close + 8;
                continue;
            }
            if (!kOpenEnded.count(name))
                open.push_back(name);
        }
    }
    for (const std::string &name : open)
        check.problems.push_back("'<" + name + ">' never closed");
    for (const char *needed : {"html", "head", "meta", "title", "body"}) {
        const auto &elements = check.elements;
        if (std::find(elements.begin(), elements.end(), needed) == elements.end())
            check.problems.push_back(std::string("no '<") + needed + ">'");
    }
    return check;
}

} // namespace pm::test
