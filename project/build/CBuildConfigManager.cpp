/*
 * Keeps a project's build configurations in order and works on the name lists that say which
 * configurations an item belongs to. Configurations are added as defaults or copies, and are
 * stored and loaded through an archive or XML. The list operations change only the list passed in;
 * those that can collapse a list into "All" or expand it again read the configurations to do so.
 * Lookup by FindConfig ignores case, while names in lists must match exactly, so "debug" in a list
 * does not stand for "Debug".
 */
#include "project/build/CBuildConfigManager.h"

#include "foundation/text/CaseFold.h"
#include "foundation/xml/XmlValues.h"
#include "platform/Archive.h"
#include "platform/MemoryFile.h"

#include <algorithm>

namespace {

bool contains(const ConfigNameList &list, std::string_view name)
{
    return std::find(list.begin(), list.end(), name) != list.end();
}

void removeFirst(ConfigNameList &list, std::string_view name)
{
    const auto found = std::find(list.begin(), list.end(), name);
    if (found != list.end())
        list.erase(found);
}

} // namespace

std::string JoinStringList(const ConfigNameList &list, std::string_view separator)
{
    std::string text;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i > 0)
            text += separator;
        text += list[i];
    }
    return text;
}

CBuildConfig *CBuildConfigManager::FindConfig(std::string_view name) const
{
    const auto found = std::find_if(m_configs.begin(), m_configs.end(), [&](const auto &config) {
        return pm::equalsNoCase(config->m_Name, name);
    });
    return found == m_configs.end() ? nullptr : found->get();
}

// The manager owns the result. The pointer survives later additions, because the vector holds
// pointers, but not DeleteAllConfigs or a load. A name already in use is not refused, and
// FindConfig then returns the earlier entry.
CBuildConfig *CBuildConfigManager::AddConfig(std::string_view name, const CBuildConfig *source)
{
    auto config = std::make_unique<CBuildConfig>();
    if (source) {
        pm::MemoryFile file(32768);
        pm::Archive out(file, pm::Archive::Store);
        const_cast<CBuildConfig *>(source)->Serialize(out);
        file.seekToBegin();
        pm::Archive in(file, pm::Archive::Load);
        config->Serialize(in);
    }
    // Set after the load, so that a name read from the source's data cannot replace it.
    config->m_Name = std::string(name);
    m_configs.push_back(std::move(config));
    return m_configs.back().get();
}

void CBuildConfigManager::DeleteAllConfigs()
{
    m_configs.clear();
}

void CBuildConfigManager::Serialize(pm::Archive &ar)
{
    ar.serializeRecordVersion();
    if (ar.isStoring()) {
        ar.writeObjectList(m_configs);
    } else {
        m_configs.clear();
        ar.readObjectList(m_configs);
    }
}

bool CBuildConfigManager::WriteXml(CXmlDocument &doc) const
{
    return pm::writeXmlSection(doc, "BuildConfigurations", m_configs,
                               [](CXmlDocument &d, const CBuildConfig &c) { return c.WriteXml(d); });
}

bool CBuildConfigManager::ReadXml(CXmlDocument &doc)
{
    // Both steps come before the clear, so a failure here leaves the configurations untouched.
    if (!FindXmlElement(doc, "BuildConfigurations") || !doc.EnterElement())
        return false;
    m_configs.clear();
    while (doc.FindNextChildElement("BuildConfig")) {
        auto config = std::make_unique<CBuildConfig>();
        config->ReadXml(doc);
        m_configs.push_back(std::move(config));
    }
    doc.LeaveElement();
    return true;
}

void CBuildConfigManager::ResetToAll(ConfigNameList &list)
{
    list.assign(1, std::string(kAll));
}

// True for "All" or when each existing configuration is named; extra names do no harm. With no
// configurations, any list that is not empty passes.
bool CBuildConfigManager::NamesEveryConfig(const ConfigNameList &list) const
{
    if (list.empty())
        return false;
    if (IsAll(list))
        return true;
    return std::all_of(m_configs.begin(), m_configs.end(),
                       [&](const auto &config) { return contains(list, config->m_Name); });
}

bool CBuildConfigManager::IsInConfig(std::string_view name, const ConfigNameList &list) const
{
    if (name == kAll)
        return NamesEveryConfig(list);
    if (list.empty())
        return false;
    return IsAll(list) || contains(list, name);
}

// With configurations Debug and Release, adding Release to {Debug} gives {Debug, Release}, which
// collapses to {All}. Adding a name to {All} ends as {All} the same way.
void CBuildConfigManager::AddConfigToList(std::string_view name, ConfigNameList &list) const
{
    if (pm::equalsNoCase(name, kAll)) {
        ResetToAll(list);
        return;
    }
    if (contains(list, name))
        return;
    list.emplace_back(name);
    if (NamesEveryConfig(list))
        ResetToAll(list);
}

void CBuildConfigManager::RemoveConfigFromList(std::string_view name, ConfigNameList &list) const
{
    if (name == kAll) {
        list.clear();
        return;
    }
    if (list.empty())
        return;
    if (!IsAll(list)) {
        removeFirst(list, name);
        return;
    }
    // "All" cannot express an exception, so it is written out: with A, B and C, removing A leaves
    // {B, C}. From then on, configurations added later are not covered.
    list.clear();
    for (const auto &config : m_configs) {
        if (config->m_Name != name)
            list.push_back(config->m_Name);
    }
}

void CBuildConfigManager::RemoveNameFromList(std::string_view name, ConfigNameList &list)
{
    if (name == kAll) {
        list.clear();
        return;
    }
    if (list.empty() || IsAll(list))
        return;
    removeFirst(list, name);
}

void CBuildConfigManager::RenameConfigInList(std::string_view oldName, std::string_view newName,
                                             ConfigNameList &list)
{
    if (list.empty() || IsAll(list))
        return;
    // Renamed entries move to the end and duplicates keep their number: A to C turns {A, B, A}
    // into {B, C, C}.
    const auto removed = std::erase(list, oldName);
    for (std::size_t i = 0; i < removed; ++i)
        list.emplace_back(newName);
}

void CBuildConfigManager::MergeConfigLists(const ConfigNameList &source,
                                           ConfigNameList &target) const
{
    if (source.empty())
        return;
    if (pm::equalsNoCase(source.front(), kAll)) {
        ResetToAll(target);
        return;
    }
    for (const std::string &name : source) {
        if (!contains(target, name))
            target.push_back(name);
    }
    if (NamesEveryConfig(target))
        ResetToAll(target);
}

// The two lists must be different objects, as the target changes while the source is walked. With
// A, B and C, taking {A, B} from {All} gives {B, C}, then {C}.
void CBuildConfigManager::RemoveConfigLists(const ConfigNameList &source,
                                            ConfigNameList &target) const
{
    for (const std::string &name : source)
        RemoveConfigFromList(name, target);
}
