/*
 * Reads one argument's definition from XML and checks typed values against its constraints.
 * ValidateValue picks the check by data type, and both checks first have readConstraints split the
 * "min,max" text before they compare with each bound. A refusal is false plus a message for the
 * user. ValidateVariableName stands apart and needs no definition.
 */
#include "scripting/actions/CActionArgument.h"

#include "foundation/text/CaseFold.h"
#include "foundation/text/CrtNumbers.h"
#include "foundation/text/TextCodec.h"
#include "foundation/xml/XmlDocument.h"
#include "foundation/xml/XmlValues.h"

#include <vector>

namespace {

// The constraint items: split at commas, empty items dropped, blanks kept.
std::vector<std::string_view> constraintItems(std::string_view constraints)
{
    std::vector<std::string_view> items;
    std::size_t start = 0;
    // For "5,10" the loop takes "5", restarts at 2, takes "10" and ends at 5. Because empty items
    // vanish, ",5" yields one item and is refused later, while "1,,5" yields two. The items are
    // views, so the constraint text must outlive them.
    while (start <= constraints.size()) {
        std::size_t end = constraints.find(',', start);
        if (end == std::string_view::npos)
            end = constraints.size();
        if (end > start)
            items.push_back(constraints.substr(start, end - start));
        start = end + 1;
    }
    return items;
}

// The two bounds "min,max" of the constraints, or no items for "none"; false
// with the message for anything else.
bool readConstraints(std::string_view constraints, std::vector<std::string_view> &items,
                     std::string &message)
{
    items.clear();
    // True with an empty list is the sign for "no limits". Callers must test for it before they
    // read items[0] and items[1].
    if (pm::equalsNoCase(constraints, "none"))
        return true;
    items = constraintItems(constraints);
    if (items.size() == 2)
        return true;
    message = "Invalid constraint specified.";
    return false;
}

// Digits with at most one point that is not last, and a minus sign only in front.
bool isPlainNumber(std::string_view value)
{
    bool digit = false;
    bool point = false;
    // "-2.5" and ".5" pass; "5." and "1-2" fail inside the loop. A lone "-" or an empty text gets
    // through the loop but fails at the end, since no digit was seen.
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (pm::isDecimalDigit(c)) {
            digit = true;
        } else if (c == '.' && !point && i + 1 < value.size()) {
            point = true;
        } else if (!(c == '-' && i == 0)) {
            return false;
        }
    }
    return digit;
}

// Finds the next child of that name after the current child; when there is
// none the position stays where it was.
bool readNextChild(CXmlDocument &doc, std::string_view name, std::string &value)
{
    if (!doc.FindNextChildElement(name))
        return false;
    value = doc.GetChildText();
    return true;
}

} // namespace

bool CActionArgument::LoadXml(CXmlDocument &doc)
{
    // The name is tested before entering, so a wrong element leaves the cursor untouched. Once
    // inside, each way out has to call LeaveElement, or the caller's walk over the "Arg" elements
    // would go on at the wrong level.
    if (doc.GetChildElementName() != "Arg" || !doc.EnterElement())
        return false;
    if (!ReadXmlString(doc, "Name", m_Name)) {
        doc.LeaveElement();
        return false;
    }
    ReadXmlString(doc, "Description", m_Description);
    ReadXmlString(doc, "Type", m_Type);
    ReadXmlString(doc, "Default", m_Default);
    ReadXmlInt(doc, "Required", m_Required);
    // FindNextChildElement searches only forward from the current child; rewinding lets "EasyMode"
    // be found wherever it stands among the children.
    doc.RewindChildren();
    if (doc.FindNextChildElement("EasyMode") && doc.EnterElement()) {
        // A part that is absent keeps its member's earlier value. In a new object that means data
        // type "string" with constraints "none", which accepts any value.
        readNextChild(doc, "Default", m_EasyModeDefault);
        readNextChild(doc, "DataType", m_EasyModeDataType);
        readNextChild(doc, "Constraints", m_EasyModeConstraints);
        doc.LeaveElement();
    }
    doc.LeaveElement();
    return true;
}

bool CActionArgument::ValidateValue(std::string_view value, std::string &message) const
{
    // The data types are compared exactly, case included, so a type spelled "String" would get no
    // check.
    if (m_EasyModeDataType == "string" || m_EasyModeDataType == "multiline")
        return CheckLength(value, message);
    if (m_EasyModeDataType == "number")
        return CheckRange(value, message);
    return true;
}

bool CActionArgument::CheckLength(std::string_view value, std::string &message) const
{
    std::vector<std::string_view> items;
    if (!readConstraints(m_EasyModeConstraints, items, message))
        return false;
    if (items.empty())
        return true;
    // Characters, not bytes: "é" is one.
    const auto length = static_cast<std::int64_t>(pm::utf8Length(value));
    // "*" has no special case here: by atoi's rule a text without digits counts as 0, and no
    // length is below 0. With "1,5" an empty value is too short and one of six characters too
    // long.
    const std::int32_t minimum = pm::crtAtoi(items[0]);
    if (length < minimum) {
        message = "String must be at least " + pm::formatInt(minimum) + " characters in length";
        return false;
    }
    if (items[1] != "*") {
        const std::int32_t maximum = pm::crtAtoi(items[1]);
        if (length > maximum) {
            message = "String must not exceed " + pm::formatInt(maximum) + " characters in length";
            return false;
        }
    }
    return true;
}

bool CActionArgument::CheckRange(std::string_view value, std::string &message) const
{
    std::vector<std::string_view> items;
    if (!readConstraints(m_EasyModeConstraints, items, message))
        return false;
    if (items.empty() || !isPlainNumber(value))
        return true;
    const double number = pm::crtAtof(value);
    if (items[0] != "*") {
        const double lower = pm::crtAtof(items[0]);
        // Only a value below the bound is refused, so the bound itself passes. With "0,100" the
        // value "100" is accepted and "100.5" is not.
        if (number < lower) {
            message = "Number must be greater than " + pm::formatFixed(lower) + ".";
            return false;
        }
    }
    if (items[1] != "*") {
        // The upper bound keeps its fraction, as the lower one does.
        const double upper = pm::crtAtof(items[1]);
        if (number > upper) {
            message = "Number must be less than " + pm::formatFixed(upper) + ".";
            return false;
        }
    }
    return true;
}

bool ValidateVariableName(std::string_view name, std::string &message)
{
    int position = 0;
    for (std::size_t pos = 0; pos < name.size();) {
        // decodeUtf8 moves pos past the whole character, so the loop needs no step of its own and
        // position counts characters, not bytes. In "éa b" the blank is the fourth byte but is
        // reported as position 3.
        const char32_t c = pm::decodeUtf8(name, pos);
        ++position;
        const bool letter = pm::isWindows1252Letter(c) || c == U'_';
        // This test comes first to give a leading digit its own message; "1abc" stops here, while
        // ".abc" gets the general message with position 1.
        if (position == 1 && pm::isWindows1252Digit(c)) {
            message = "The first character in a variable cannot be numeric.";
            return false;
        }
        const bool allowed =
            letter || (position > 1 && (pm::isWindows1252Digit(c) || c == U'.' || c == U'[' || c == U']'));
        if (!allowed) {
            message = "Only alphanumeric characters and the following characters (. _ [ ]) are valid "
                      "in variables.  The character at position " +
                      pm::formatInt(position) + " is in error.";
            return false;
        }
    }
    return true;
}
