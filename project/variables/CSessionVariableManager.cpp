#include "project/variables/CSessionVariableManager.h"

#include "foundation/xml/XmlDocument.h"
#include "foundation/xml/XmlValues.h"
#include "platform/Archive.h"
#include "platform/HostFile.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <unordered_set>
#include <vector>

static constexpr std::string_view kElementName = "PMR7SessionVars";

namespace {

// Where `name` occurs in `text`, left to right and without overlap, into
// `found`. Gives false as soon as replacing them by a value of `valueSize`
// bytes would make the text longer than `limit`.
bool findOccurrences(std::string_view text, std::string_view name, std::size_t valueSize,
                     std::size_t limit, std::vector<std::size_t> &found)
{
    found.clear();
    std::size_t size = text.size();
    const char *start = text.data();
    const char *end = start + text.size();
    for (const char *at = start; static_cast<std::size_t>(end - at) >= name.size();) {
        const void *hit = ::memmem(at, static_cast<std::size_t>(end - at), name.data(), name.size());
        if (!hit)
            break;
        const char *match = static_cast<const char *>(hit);
        found.push_back(static_cast<std::size_t>(match - start));
        size = size - name.size() + valueSize;
        if (size > limit)
            return false;
        at = match + name.size();
    }
    return true;
}

// `text` with `name` at each of the places found replaced by `value`, built in `out`.
void replaceOccurrences(std::string_view text, std::string_view name, std::string_view value,
                        const std::vector<std::size_t> &found, std::string &out)
{
    out.clear();
    out.reserve(text.size() - found.size() * name.size() + found.size() * value.size());
    std::size_t from = 0;
    for (const std::size_t at : found) {
        out.append(text.substr(from, at - from));
        out.append(value);
        from = at + name.size();
    }
    out.append(text.substr(from));
}

} // namespace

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
    // Values that lead back to their own names never settle: a pass that gives
    // the text of an earlier pass would go round for ever.
    std::unordered_set<std::size_t> seen{std::hash<std::string_view>{}(text)};
    // Each pass of an acyclic set of variables resolves one more step of the
    // longest chain, so it never lengthens the text more often than it has
    // variables. A value that holds its own name with other text lengthens it
    // at every pass: one pass more than that ends the expansion.
    const std::size_t lengtheningLimit = m_variables.size() + 1;
    std::size_t lengthening = 0;
    std::string before;
    std::string rebuilt;
    std::vector<std::size_t> found;
    while (true) {
        before = text;
        bool replaced = false;
        for (const auto &variable : m_variables) {
            const std::string &name = variable->m_name;
            if (name.empty())
                continue;
            if (!findOccurrences(text, name, variable->m_value.size(), limit, found))
                return before;
            if (found.empty())
                continue;
            replaceOccurrences(text, name, variable->m_value, found, rebuilt);
            text.swap(rebuilt);
            replaced = true;
        }
        if (!replaced || text == before)
            break;
        if (text.size() > before.size() && ++lengthening >= lengtheningLimit)
            break;
        if (!seen.insert(std::hash<std::string_view>{}(text)).second)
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
    if (!doc.LoadFile(pm::HostPath::fromNative(hostPath))) {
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
