/*
 * Keeps one script action as a name, argument texts and result variables, and turns it into a line
 * of Lua. A record is filled from a definition, an archive or XML. The two text getters share
 * buildLine and differ only in whether a definition guides the arguments. That definition is
 * passed in at each call and not kept, so the caller must supply the one that fits the name. The
 * condition and the error mode travel through XML only.
 */
#include "project/actions/CPMRAction.h"

#include "foundation/xml/XmlDocument.h"
#include "foundation/xml/XmlValues.h"
#include "platform/Archive.h"

#include <algorithm>

static constexpr std::string_view kElementName = "PMRAction";

const pm::ArchiveClass &CPMRAction::archiveClass()
{
    static const pm::ArchiveClass cls("CPMRAction", 1, true,
                                      pm::ArchiveClass::factoryOf<CPMRAction>);
    return cls;
}

// Known before the first archive that names it is read.
static const bool registeredCPMRAction = (CPMRAction::archiveClass(), true);

void CPMRAction::Serialize(pm::Archive &ar)
{
    ar.serializeRecordVersion();
    if (ar.isStoring()) {
        pm::Archive::ItemScope item(ar, "Action \"" + m_name + "\"");
        ar << m_name;
        ar.writeStringList(m_arguments);
        ar.writeStringList(m_returnVariables);
    } else {
        ar >> m_name;
        ar.readStringList(m_arguments);
        ar.readStringList(m_returnVariables);
    }
}

bool CPMRAction::WriteXml(CXmlDocument &doc) const
{
    if (!doc.AddElementEx(kElementName, {}, CXmlDocument::AddAsChild) || !doc.EnterElement())
        return false;
    const bool ok = WriteXmlString(doc, "Name", m_name) && WriteXmlString(doc, "Cond", m_cond)
        && WriteXmlInt(doc, "ErrMode", m_errMode)
        && WriteXmlStringList(doc, "Arguments", "Arg", m_arguments)
        && WriteXmlStringList(doc, "ReturnVariables", "Var", m_returnVariables);
    // Runs after a failed write too, so that the element entered above is left on both outcomes.
    doc.LeaveElement();
    return ok;
}

bool CPMRAction::ReadXml(CXmlDocument &doc)
{
    // Emptied before the search, so a false return leaves the record without arguments and return
    // variables.
    m_arguments.clear();
    m_returnVariables.clear();
    // Set only when this call steps into a child. If the current element is itself the action,
    // leaving it would move the caller one level up.
    bool entered = false;
    if (FindXmlElement(doc, kElementName)) {
        if (!doc.EnterElement())
            return false;
        entered = true;
    } else if (doc.GetElementNameAt(doc.GetCurrentPosition()) != kElementName) {
        return false;
    }
    // The name alone decides the result; the outcome of the four reads below is not checked.
    const bool ok = ReadXmlString(doc, "Name", m_name);
    if (ok) {
        ReadXmlString(doc, "Cond", m_cond);
        ReadXmlInt(doc, "ErrMode", m_errMode);
        ReadXmlStringList(doc, "Arguments", "Arg", m_arguments);
        ReadXmlStringList(doc, "ReturnVariables", "Var", m_returnVariables);
    }
    if (entered)
        doc.LeaveElement();
    return ok;
}

void CPMRAction::InitFromTemplate(const pm::ActionSignature *definition)
{
    if (!definition)
        return;
    m_arguments.clear();
    m_returnVariables.clear();
    m_name = definition->name;
    if (m_name == kNoAction)
        return;
    for (const auto &parameter : definition->parameters)
        m_arguments.push_back(parameter.easyModeDefault);
    if (!definition->returnValueType.empty())
        m_returnVariables.push_back("result");
}

void CPMRAction::Reset()
{
    // The condition and the error mode keep their values.
    m_arguments.clear();
    m_returnVariables.clear();
    m_name = kNoAction;
}

// Lua lists end without a separator: every comma and blank at the end goes,
// which also drops empty arguments at the end of the list.
static void trimSeparators(std::string &text)
{
    // With the arguments "x" and "" the text "Name(x, , " becomes "Name(x"; with no arguments the
    // "(" stops the cut.
    const std::size_t end = text.find_last_not_of(", ");
    text.erase(end == std::string::npos ? 0 : end + 1);
}

std::string CPMRAction::buildLine(const pm::ActionSignature *definition) const
{
    if (m_name == kNoAction)
        return {};
    if (m_name == kScriptAction)
        return m_arguments.empty() ? std::string() : m_arguments.front();

    std::string line;
    if (!m_returnVariables.empty()) {
        for (const std::string &variable : m_returnVariables) {
            if (!variable.empty())
                line += variable + ", ";
        }
        // Empty variables were skipped, so "a", "" and "b" give "a, b = ", and a list of empty
        // names gives no assignment at all.
        trimSeparators(line);
        if (!line.empty())
            line += " = ";
    }
    line += m_name + "(";
    if (!definition) {
        for (const std::string &argument : m_arguments)
            line += argument + ", ";
    } else {
        // The shorter list sets the count: surplus arguments are dropped and missing ones are not
        // filled in.
        const std::size_t count = std::min(definition->parameters.size(), m_arguments.size());
        for (std::size_t i = 0; i < count; ++i) {
            const std::string &argument = m_arguments[i];
            // An empty text must reach Lua as a literal; its quotes also keep trimSeparators from
            // dropping it at the end of the list.
            const bool emptyText = argument.empty() && definition->parameters[i].type == "string";
            line += (emptyText ? std::string("\"\"") : argument) + ", ";
        }
    }
    trimSeparators(line);
    return line + ")";
}

std::string CPMRAction::GetCallText() const
{
    return buildLine(nullptr);
}

std::string CPMRAction::GetScriptText(const pm::ActionSignature *definition) const
{
    return buildLine(definition);
}

std::string CPMRAction::GetArgument(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_arguments.size())
        return {};
    return m_arguments[static_cast<std::size_t>(index)];
}

std::string CPMRAction::GetReturnVariable(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_returnVariables.size())
        return {};
    return m_returnVariables[static_cast<std::size_t>(index)];
}
