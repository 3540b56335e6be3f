/*
 * Turns the product's "|"-separated filter text into the choices of a file dialog, and a single
 * "Description (masks)" text into one choice. The pair text is split at "|" into alternating
 * descriptions and masks, and each masks part is split again at ";" and stripped of blanks. A
 * choice left with no masks gets "*". The lines of a filters file are joined into the same pair
 * form, which the pair functions can then read.
 */
#include "desktop/common/core/FileFilters.h"

#include <algorithm>

namespace pm {

namespace {

// Empty parts are kept so that descriptions and masks stay in step: "a|b||" gives "a", "b", "" and
// "". The parts are views into `text`, which must outlive them.
std::vector<std::string_view> split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // After a separator at the very end, start equals the size; the loop must still run then to
    // add the empty last part.
    while (start <= text.size()) {
        const std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            parts.push_back(text.substr(start));
            break;
        }
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// Without the blanks and tabs around it (filter files line their pairs up
// with tabs).
std::string_view trimmed(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The masks of one pair, without blanks around them and without empty ones.
std::vector<std::string> masksOf(std::string_view masks)
{
    std::vector<std::string> list;
    for (std::string_view mask : split(masks, ';')) {
        mask = trimmed(mask);
        if (!mask.empty())
            list.emplace_back(mask);
    }
    return list;
}

} // namespace

std::vector<DialogNameFilter> toDialogNameFilters(std::string_view productFilter)
{
    std::vector<DialogNameFilter> filters;
    const std::vector<std::string_view> parts = split(productFilter, '|');
    // A last description without a masks part after it forms no pair and is left out.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        const std::string_view description = trimmed(parts[i]);
        // "||" ends the list: a pair begins with its description.
        if (description.empty())
            break;
        std::vector<std::string> masks = masksOf(parts[i + 1]);
        if (masks.empty())
            masks.emplace_back("*");
        filters.push_back({std::string(description), std::move(masks)});
    }
    return filters;
}

DialogNameFilter dialogNameFilterOf(std::string_view text)
{
    DialogNameFilter filter{std::string(trimmed(text)), {}};
    std::string_view listed = filter.description;
    if (!listed.empty() && listed.back() == ')') {
        // The last "(" counts: "Text (old) (*.a *.b)" gives "*.a *.b", the length leaving out both
        // brackets.
        const std::size_t open = listed.rfind('(');
        if (open != std::string_view::npos)
            listed = listed.substr(open + 1, listed.size() - open - 2);
    }
    // Works on a copy, since the description must keep its blanks. A run of blanks becomes empty
    // masks, which masksOf drops.
    std::string masks(listed);
    std::replace(masks.begin(), masks.end(), ' ', ';');
    filter.masks = masksOf(masks);
    if (filter.masks.empty())
        filter.masks.emplace_back("*");
    return filter;
}

std::string defaultSuffixOf(std::string_view productFilter)
{
    const std::vector<std::string_view> parts = split(productFilter, '|');
    if (parts.size() < 2 || trimmed(parts[0]).empty())
        return {};
    const std::vector<std::string> masks = masksOf(parts[1]);
    if (masks.empty())
        return {};
    const std::string &mask = masks.front();
    if (mask.size() < 3 || mask.compare(0, 2, "*.") != 0)
        return {};
    const std::string suffix = mask.substr(2);
    // "*.*" and "*.tar.gz" give no suffix: the first names no extension, the second more than one.
    if (suffix.find_first_of("*?.") != std::string::npos)
        return {};
    return suffix;
}

} // namespace pm

namespace pm {

std::string joinFilterFileLines(const std::vector<std::string> &lines)
{
    std::string text;
    for (std::string_view line : lines) {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
            line.remove_suffix(1);
        if (line.empty())
            continue;
        // Lines may come with or without closing bars; cutting them first leaves exactly one
        // between lines. "A|*.a|" and "B|*.b" give "A|*.a|B|*.b||".
        while (!line.empty() && line.back() == '|')
            line.remove_suffix(1);
        text.append(line);
        text += '|';
    }
    if (text.empty())
        return {};
    while (!text.empty() && text.back() == '|')
        text.pop_back();
    return text + "||";
}

} // namespace pm
