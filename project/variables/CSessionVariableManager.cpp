#include "project/variables/CSessionVariableManager.h"

#include "foundation/text/CBWStringSearchReplace.h"
#include "foundation/xml/XmlDocument.h"
#include "foundation/xml/XmlValues.h"
#include "platform/Archive.h"

#include <algorithm>

static constexpr std::string_view kElementName = "PMR7SessionVars";

// The length of `text` once every occurrence of `name` is replaced by a value
// of `valueSize` bytes, counting occurrences as the replacement finds them:
// left to right, without overlap. Stops counting once the length passes
// `limit`, so a text that would grow too large is never built.
static std::size_t replacedSize(std::string_view text, std::string_view name,
                                std::size_t valueSize, std::size_t limit)
{
    std::size_t size = text.size();
    for (std::size_t at = text.find(name); at != std::string_view::npos;
         at = text.find(name, at + name.size())) {
        size = size - name.size() + valueSize;
        if (size > limit)
            break;
    }
    return size;
}

CSessionVariableManager::~CSessionVariableManager() = default;

void CSessionVariableManager::InitBuiltInValues()
{
}

CSessionVar *CSessionVariableManager::FindVariable(std::string_view name) const
{
    for (const auto &variable : m_variables) {
        if (variable->m_name == name)
            return variable.get();
    }
    return nullptr;
}

std::string CSessionVariableManager::GetValue(std::string_view name) const
{
    const CSessionVar *variable = FindVariable(name);
    return variable ? variable->m_value : std::string();
}

void CSessionVariableManager::SetVariable(std::string_view name, std::string_view value,
                                          int type)
{
    if (CSessionVar *variable = FindVariable(name)) {
        variable->m_value = value;
        return;
    }
    m_variables.push_back(
        std::make_unique<CSessionVar>(std::string(name), std::string(value), type));
}

void CSessionVariableManager::RemoveVariable(std::string_view name)
{
    const auto found =
        std::find_if(m_variables.begin(), m_variables.end(),
                     [&](const auto &variable) { return variable->m_name == name; });
    if (found != m_variables.end())
        m_variables.erase(found);
}

void CSessionVariableManager::DeleteAll()
{
    m_variables.clear();
}

std::string CSessionVariableManager::ExpandVariables(std::string_view input) const
{
    std::string text(input);
    if (text.empty())
        return text;

    // A text that is already large may still double before expansion gives up.
    const std::size_t limit = std::max(kMaxExpandedSize, 2 * input.size());
    // An acyclic set of variables is resolved after at most one pass per
    // variable; one pass more shows that nothing changes any longer.
    const std::size_t maxPasses = m_variables.size() + 1;
    for (std::size_t pass = 0; pass < maxPasses; ++pass) {
        const std::string before = text;
        for (const auto &variable : m_variables) {
            const std::string &name = variable->m_name;
            if (name.empty())
                continue;
            if (replacedSize(text, name, variable->m_value.size(), limit) > limit)
                return before;
            CBWStringSearchReplace::ReplaceInPlace(text, name, variable->m_value, true);
        }
        if (text == before)
            break;
    }
    return text;
}

void CSessionVariableManager::ExpandValues(const CSessionVariableManager &other)
{
    for (auto &variable : m_variables)
        variable->m_value = other.ExpandVariables(variable->m_value);
}

void CSessionVariableManager::Serialize(pm::Archive &ar)
{
    if (ar.isStoring()) {
        ar.writeObjectList(m_variables);
    } else {
        DeleteAll();
        ar.readObjectList(m_variables);
    }
}

bool CSessionVariableManager::WriteXml(CXmlDocument &doc) const
{
    if (!doc.AddElementEx(kElementName, {}, CXmlDocument::AddAsChild) || !doc.EnterElement())
        return false;
    for (const auto &variable : m_variables) {
        if (variable->m_type != CSessionVar::BuiltIn)
            variable->WriteXml(doc);
    }
    doc.LeaveElement();
    return true;
}

bool CSessionVariableManager::ReadXml(CXmlDocument &doc, bool clearFirst)
{
    if (clearFirst)
        DeleteAll();
    if (FindXmlElement(doc, kElementName) && doc.EnterElement()) {
        readVariables(doc);
        doc.LeaveElement();
        return true;
    }
    if (doc.GetElementNameAt(doc.GetCurrentPosition()) != kElementName)
        return false;
    doc.RewindChildren();
    readVariables(doc);
    return true;
}

void CSessionVariableManager::readVariables(CXmlDocument &doc)
{
    while (doc.FindNextChildElement("SessionVar")) {
        auto variable = std::make_unique<CSessionVar>();
        if (variable->ReadXml(doc))
            m_variables.push_back(std::move(variable));
    }
}

bool CSessionVariableManager::LoadFile(std::string_view hostPath, bool clearFirst,
                                       pm::Status *reason)
{
    pm::Status unasked;
    pm::Status &why = reason ? *reason : unasked;
    why = pm::Status::success();
    // A missing file fails to load like any other unreadable one.
    CXmlDocument doc;
    if (hostPath.empty()) {
        why = pm::Status::failure("No session variables file given");
        return false;
    }
    if (!doc.LoadFile(hostPath)) {
        why = pm::xmlLoadStatus(doc, hostPath);
        return false;
    }
    doc.RewindDocument();
    if (!doc.FindNextElement(kElementName)) {
        // Variables kept inside another document, such as a project file.
        doc.RewindDocument();
        if (!doc.FindNextElement() || !doc.FindNextChildElement(kElementName)) {
            why = pm::xmlNotTheDocument(hostPath, kElementName);
            return false;
        }
    }
    return ReadXml(doc, clearFirst);
}
