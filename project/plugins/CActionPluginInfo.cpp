/*
 * Describes one action plugin and talks to its library. LoadFromFile checks that the file lies in
 * the plugins folder, works out its relative path and fills in the details, from a template file
 * beside the plugin if one names it, otherwise by calling the library's exported functions. A
 * library is opened for each query and released when the query ends, and openLibrary repeats the
 * folder check. A project stores a plugin by relative path and build configurations;
 * ReadActionPluginsSection then takes path and name from the installed plugin that matches.
 */
#include "project/plugins/CActionPluginInfo.h"

#include "foundation/files/CDirectoryManager.h"
#include "foundation/text/CaseFold.h"
#include "foundation/text/TextCodec.h"
#include "foundation/xml/XmlDocument.h"
#include "foundation/xml/XmlValues.h"
#include "platform/Archive.h"
#include "platform/PathContainment.h"
#include "platform/PathReads.h"
#include "platform/Paths.h"
#include "platform/PluginLoader.h"
#include "project/plugins/PluginPaths.h"
#include "platform/HostFile.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr const char *kTemplateFileName = "_plugin_template.xml";

// The plugin interface: texts come by the buffer protocol, the rest directly.
using TextFunction = int (*)(char *buffer, int *size);
using SdkFunction = int (*)();
using PluginHelpFunction = int (*)(char *pluginFolder, void *parent);
using ActionHelpFunction = int (*)(char *actionName, char *pluginFolder, void *parent);

// Plugins hand over 8-bit text: UTF-8 when it is valid UTF-8, else Windows-1252.
std::string pluginText(std::string bytes)
{
    // A lone byte 0xE9, for example, is not valid UTF-8, so it is read as Windows-1252 and becomes
    // "é".
    return pm::isValidUtf8(bytes) ? bytes : pm::windows1252ToUtf8(bytes);
}

// The help functions take char pointers that are not const, so they get a copy with its own
// closing zero. What a plugin writes into it does not reach the caller's string.
std::vector<char> writableText(std::string_view text)
{
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    return buffer;
}

} // namespace

CActionPluginInfo::CActionPluginInfo(std::int32_t requiredSdkLevel)
    : m_requiredSdkLevel(requiredSdkLevel)
{
}

const pm::ArchiveClass &CActionPluginInfo::archiveClass()
{
    static const pm::ArchiveClass cls("CActionPluginInfo", 1, true,
                                      pm::ArchiveClass::factoryOf<CActionPluginInfo>);
    return cls;
}

// Known before the first archive that names it is read.
static const bool registeredCActionPluginInfo = (CActionPluginInfo::archiveClass(), true);

// The record holds what identifies the plugin and where it applies. Version, author, action XML
// and SDK level are not in it, so a loaded record leaves those members as they were.
void CActionPluginInfo::Serialize(pm::Archive &ar)
{
    ar.serializeRecordVersion();
    if (ar.isStoring()) {
        pm::Archive::ItemScope item(ar, "Plugin \"" + m_RelativePath + "\"");
        // The installed plugin's file, whose name is its header file's; its
        // path below the plugins folder is in the plugins' Windows form.
        ar << pm::RuntimePathField(pm::HostPath::fromNative(m_Path), pm::RuntimeUse::FileName)
           << m_RelativePath << m_Name;
        ar.writeStringList(m_BuildConfigs);
    } else {
        ar >> m_Path >> m_RelativePath >> m_Name;
        ar.readStringList(m_BuildConfigs);
    }
}

// The loader is kept as a bare pointer and must outlive its use here; null selects the native one.
// An empty folder selects the directory manager's.
void CActionPluginInfo::SetPluginHost(pm::HostPath pluginsFolder, pm::PluginLoader *loader)
{
    m_pluginsFolder = std::move(pluginsFolder);
    m_loader = loader;
}

pm::HostPath CActionPluginInfo::GetPluginFolder() const
{
    // Worked out at each call, so a change of host takes effect at once.
    const pm::HostPath folder = m_pluginsFolder.empty()
                                    ? pm::HostPath::fromNative(CDirectoryManager::GetFolder(7))
                                    : m_pluginsFolder;
    return folder.normalised();
}

pm::PluginLoader &CActionPluginInfo::loader() const
{
    return m_loader ? *m_loader : pm::nativePluginLoader();
}

// The single way to a library in this class. The folder check stands here and not just in
// LoadFromFile because m_Path and m_InterfaceFile can also come from an archive or a template
// file. A null result covers both a refused path and whatever null the loader returns.
std::unique_ptr<pm::PluginLibrary> CActionPluginInfo::openLibrary(const std::string &path) const
{
    const std::string folder = GetPluginFolder().native();
    if (path.empty() || folder.empty() || !pm::isPathInside(path, folder))
        return nullptr;
    return loader().load(pm::HostPath::fromNative(path));
}

bool CActionPluginInfo::LoadFromFile(const std::string &path)
{
    // Set before the checks, so a call that fails has reset the configurations too.
    m_BuildConfigs = {"All"};
    if (!pm::isRegularFile(pm::HostPath::fromNative(path)))
        return false;
    // Kept even when the folder test below refuses the file.
    m_Path = path;
    // The test compares text, so the path must be spelled as the normalised folder is. With the
    // folder "/opt/plugins", the path "/opt/plugins2/a.so" shares the first 12 characters but has
    // "2" where the "/" must be, and is refused.
    const std::string folder = GetPluginFolder().native();
    // The file must lie below the folder by its name and, links followed, on
    // the disk too: a link that points out is never loaded.
    if (folder.empty() || folder.size() >= path.size() || path.compare(0, folder.size(), folder) != 0 ||
        path[folder.size()] != '/' || !pm::isPathInside(path, folder))
        return false;
    // With the folder "/opt/plugins", "/opt/plugins/Foo/foo.so" is cut to "/Foo/foo.so" and then
    // to "Foo/foo.so", before it is put into the stored form.
    std::string relative = path.substr(folder.size());
    while (!relative.empty() && relative.front() == '/')
        relative.erase(0, 1);
    while (!relative.empty() && relative.back() == '/')
        relative.pop_back();
    m_RelativePath = pm::toPluginRelativeForm(relative);
    // Needs m_Path, which both the template search and the library queries start from.
    LoadInfo();
    // The details are loaded by now, so false at this point leaves a filled object whose SDK level
    // does not suit.
    return IsSdkSupported();
}

// A matching template entry settles the details without opening the library, so such a plugin can
// be listed even where its library cannot be loaded.
void CActionPluginInfo::LoadInfo()
{
    if (ReadTemplateFile())
        return;
    m_Name = QueryPluginName();
    // Without a template there is no separate interface file, and an empty name makes callHelp use
    // the plugin itself.
    m_InterfaceFile.clear();
    m_Version = QueryPluginVersion();
    m_AuthorInfo = QueryAuthorInfo();
    m_ActionXML = QueryActionXml();
    m_LuaVersion = QueryLuaVersion();
    m_SDKVersion = QuerySdkVersion();
    m_Platform = 0;
}

// Gives an empty string both when no plugin path is set and when the template is not a regular
// file, so callers need one test.
std::string CActionPluginInfo::GetTemplatePath() const
{
    if (m_Path.empty())
        return {};
    const pm::HostPath path = pm::HostPath::fromNative(m_Path).folder() / kTemplateFileName;
    return pm::isRegularFile(path) ? path.native() : std::string();
}

// One template file can describe several plugins. The search enters each "Plugin" until one names
// this very file; true means that entry was found, not that it held every value. Values it lacks
// keep what the object had before.
bool CActionPluginInfo::ReadTemplateFile()
{
    const std::string templatePath = GetTemplatePath();
    if (templatePath.empty())
        return false;
    // The plugin's own folder, as it stands; the names the file gives below
    // it may be written with either separator.
    const pm::HostPath file = pm::HostPath::fromNative(templatePath);
    const pm::HostPath base = file.folder();
    CXmlDocument doc;
    if (!doc.LoadFile(file) || !doc.FindNextElement("PluginTemplates"))
        return false;
    bool matched = false;
    while (!matched && doc.FindNextChildElement("Plugin")) {
        if (!doc.EnterElement())
            break;
        // This name hides the template's own path declared above; `base` was taken from that path
        // before the loop.
        std::string file;
        ReadXmlString(doc, "File", file);
        // Both sides are full paths by now: the entry's name is resolved against the template's
        // folder and compared with m_Path.
        if (!file.empty() && pm::samePluginPath(pm::pluginFileIn(base, file).native(), m_Path)) {
            matched = true;
            ReadXmlString(doc, "Name", m_Name);
            std::string interfaceFile;
            if (ReadXmlString(doc, "InterfaceFile", interfaceFile) && !interfaceFile.empty())
                m_InterfaceFile = pm::pluginFileIn(base, interfaceFile).native();
            ReadXmlString(doc, "Version", m_Version);
            ReadXmlString(doc, "AuthorInfo", m_AuthorInfo);
            ReadXmlString(doc, "ActionXML", m_ActionXML);
            ReadXmlString(doc, "LuaVersion", m_LuaVersion);
            ReadXmlInt(doc, "SDKVersion", m_SDKVersion);
            std::string platform;
            // A platform text other than the two below leaves m_Platform as it was.
            if (ReadXmlString(doc, "Platform", platform)) {
                if (pm::equalsNoCase(platform, "x86"))
                    m_Platform = 0;
                else if (pm::equalsNoCase(platform, "x64"))
                    m_Platform = 1;
            }
        }
        // Reached after a match as well, so that entering and leaving stay paired; the loop
        // condition then ends the search.
        doc.LeaveElement();
    }
    return matched;
}

// Calls a text function up to twice. With a first buffer of 100 bytes and a text needing 250, the
// first call returns -1 and sets size to 250; the second gets a buffer of 251. A missing library
// or function, a refused size and a second -1 give an empty string, so a caller cannot tell these
// from an empty text.
std::string CActionPluginInfo::queryText(const char *function, std::int32_t initialSize) const
{
    // Held until the function returns, because the address fetched from it is of use only while
    // the library is loaded.
    const auto library = openLibrary(m_Path);
    if (!library)
        return {};
    const auto call = reinterpret_cast<TextFunction>(library->function(function));
    if (!call)
        return {};
    std::vector<char> buffer(static_cast<std::size_t>(initialSize), '\0');
    int size = initialSize;
    // -1 is the one answer that asks for more room; other results are taken as success.
    if (call(buffer.data(), &size) == -1) {
        // The plugin stored the length it needs; a size outside what a text
        // can sensibly take gives nothing rather than a huge allocation.
        if (size < 1 || size > kMaxTextSize)
            return {};
        // One byte more than asked for leaves room for a closing zero, in case the plugin counted
        // just the text.
        size += 1;
        buffer.assign(static_cast<std::size_t>(size), '\0');
        if (call(buffer.data(), &size) == -1)
            return {};
    }
    // The text ends at its first zero byte, or at the end of the buffer when
    // the plugin wrote none.
    const std::size_t length = ::strnlen(buffer.data(), buffer.size());
    // The copy is made while the buffer and the library still exist, so the result does not depend
    // on either.
    return pluginText(std::string(buffer.data(), length));
}

std::string CActionPluginInfo::QueryPluginName() const
{
    return queryText("bwPlg_GetPluginName", 100);
}

std::string CActionPluginInfo::QueryPluginVersion() const
{
    return queryText("bwPlg_GetPluginVersion", 100);
}

std::string CActionPluginInfo::QueryAuthorInfo() const
{
    return queryText("bwPlg_GetAuthorInfo", 10000);
}

std::string CActionPluginInfo::QueryActionXml() const
{
    return queryText("bwPlg_GetPluginActionXML", 10000);
}

std::string CActionPluginInfo::QueryLuaVersion() const
{
    return queryText("bwPlg_GetLuaVersion", 1000);
}

// Gives -1 when the library cannot be opened or does not export the function, which looks the same
// as a plugin that answers -1.
std::int32_t CActionPluginInfo::QuerySdkVersion() const
{
    const auto library = openLibrary(m_Path);
    if (!library)
        return -1;
    const auto call = reinterpret_cast<SdkFunction>(library->function("bwPlg_GetSDKVersion"));
    return call ? call() : -1;
}

// A null action name selects the form with two arguments, another pointer the form with three. The
// exported function must have the matching signature, since the casts below check nothing.
bool CActionPluginInfo::callHelp(const char *function, const std::string *actionName,
                                 void *parentWindow) const
{
    // Help may live in a separate interface file, while the texts and the SDK level are asked of
    // the plugin itself.
    const auto library = openLibrary(m_InterfaceFile.empty() ? m_Path : m_InterfaceFile);
    if (!library)
        return false;
    void *address = library->function(function);
    if (!address)
        return false;
    // The folder handed over is the plugin's, even when the function comes from an interface file
    // elsewhere.
    std::vector<char> folder =
        writableText(pm::HostPath::fromNative(m_Path).folder().normalised().native());
    // An answer of 0x100 counts as false, because its low byte is 0, and 0x101 counts as true.
    int answer = 0;
    if (!actionName) {
        answer = reinterpret_cast<PluginHelpFunction>(address)(folder.data(), parentWindow);
    } else {
        std::vector<char> action = writableText(*actionName);
        answer = reinterpret_cast<ActionHelpFunction>(address)(action.data(), folder.data(),
                                                              parentWindow);
    }
    // The function answers a boolean: only its low byte counts.
    return (answer & 0xFF) != 0;
}

bool CActionPluginInfo::ShowHelpForPlugin(void *parentWindow) const
{
    return callHelp("bwPlg_ShowHelpForPlugin", nullptr, parentWindow);
}

bool CActionPluginInfo::ShowHelpForAction(std::string_view actionName, void *parentWindow) const
{
    // callHelp takes a pointer to a string, so the view is copied into a local that lives through
    // the call.
    const std::string name(actionName);
    return callHelp("bwPlg_ShowHelpForAction", &name, parentWindow);
}

// The full path and the name are left out; ReadActionPluginsSection can fill them in again from
// the installed plugins.
bool CActionPluginInfo::SaveXml(CXmlDocument &doc) const
{
    if (!doc.AddElementEx("Plugin", {}, CXmlDocument::AddAsChild) || !doc.EnterElement())
        return false;
    WriteXmlString(doc, "RelativePath", m_RelativePath);
    WriteXmlStringList(doc, "BuildConfigs", "Cfg", m_BuildConfigs);
    doc.LeaveElement();
    return true;
}

// Accepts two forms of "Plugin": one with the relative path directly as its text, and one with
// child elements. If the current child is something else, the search starts over from the first
// child; false means that there was none or it could not be entered.
bool CActionPluginInfo::LoadXml(CXmlDocument &doc)
{
    if (doc.GetChildElementName() != "Plugin") {
        doc.RewindChildren();
        if (!doc.FindNextChildElement("Plugin"))
            return false;
    }
    // Text in the element itself marks the plain form, which names no configurations, so the
    // plugin applies to "All".
    const std::string ownText = doc.GetChildText();
    if (!ownText.empty()) {
        m_RelativePath = ownText;
        m_BuildConfigs = {"All"};
        return true;
    }
    if (!doc.EnterElement())
        return false;
    // Cleared first, so that an element without a path does not keep the previous one.
    m_RelativePath.clear();
    ReadXmlString(doc, "RelativePath", m_RelativePath);
    if (!ReadXmlStringList(doc, "BuildConfigs", "Cfg", m_BuildConfigs))
        m_BuildConfigs = {"All"};
    doc.LeaveElement();
    return true;
}

bool WriteActionPluginsSection(CXmlDocument &doc, const CActionPluginList &plugins)
{
    return pm::writeXmlSection(doc, "ActionPlugins", plugins,
                               [](CXmlDocument &d, const CActionPluginInfo &plugin) {
                                   return plugin.SaveXml(d);
                               });
}

// Reads the references and, given the installed plugins, completes them. Pass null when there is
// nothing to match against; the references then hold what LoadXml read.
bool ReadActionPluginsSection(CXmlDocument &doc, CActionPluginList &plugins,
                              const CActionPluginList *installed)
{
    const bool ok = pm::readXmlSection(doc, "ActionPlugins", "Plugin", plugins,
                                       [](CXmlDocument &d, CActionPluginInfo &plugin) {
                                           return plugin.LoadXml(d);
                                       });
    // Runs whatever `ok` says, so the references present in the list are matched even after a
    // failed read.
    if (installed) {
        for (const auto &reference : plugins) {
            // The first installed plugin of that relative path, as the
            // plugin manager finds it.
            const auto found = std::find_if(
                installed->begin(), installed->end(), [&reference](const auto &plugin) {
                    return plugin != nullptr
                           && pm::samePluginPath(plugin->m_RelativePath, reference->m_RelativePath);
                });
            // A reference with no installed match stays in the list with its path and name
            // untouched, so saving the project again does not lose it.
            if (found != installed->end()) {
                reference->m_Path = (*found)->m_Path;
                reference->m_Name = (*found)->m_Name;
            }
        }
    }
    return ok;
}
