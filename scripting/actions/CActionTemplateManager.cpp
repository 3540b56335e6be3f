/*
 * Keeps the list of action definitions and answers lookups, reports and call texts from it.
 * LoadFolder empties the whole list, so it has to run before LoadPluginActions, which replaces
 * only the definitions that are not built-in and can therefore be repeated when the references
 * change. Both go through readActions and decide for themselves what to keep. List order matters,
 * because a lookup returns the first match.
 */
#include "scripting/actions/CActionTemplateManager.h"

#include "foundation/files/CDirectoryManager.h"
#include "foundation/files/CFileInfoArray.h"
#include "foundation/text/CrtNumbers.h"
#include "foundation/xml/XmlDocument.h"
#include "platform/HostFile.h"
#include "platform/Paths.h"
#include "platform/UserInteraction.h"
#include "scripting/plugins/CActionPluginManager.h"
#include "scripting/conversion/HtmlText.h"

#include <algorithm>

namespace {

constexpr const char *kPluginErrorCaption = "Error Reading Plugin Actions";

// Reads every "Action" child of the current element; `added` decides what
// becomes of each definition that loads.
template <class Add>
void readActions(CXmlDocument &doc, Add added)
{
    // LoadXml puts the cursor back on the "Action" it read, even when the name is missing, so the
    // search moves on to the next one. A definition that fails to load is dropped without ending
    // the walk.
    while (doc.FindNextChildElement("Action")) {
        auto definition = std::make_unique<CActionTemplate>();
        if (definition->LoadXml(doc))
            added(std::move(definition));
    }
}

std::string argumentDefaults(const CActionArgument &argument)
{
    // Either part may be missing. With a default of 5 and an easy mode default of 7 the text is "*
    // Default=5 * Easy Mode Default=7"; with neither it is empty and the reports show "()".
    std::string text;
    if (!argument.m_Default.empty())
        text += "* Default=" + argument.m_Default;
    if (!argument.m_EasyModeDefault.empty())
        text += " * Easy Mode Default=" + argument.m_EasyModeDefault;
    return text;
}

std::string_view trimBlanks(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

} // namespace

bool CActionTemplateManager::LoadFolder(const std::string &folder)
{
    // The list is cleared before the folder is checked, so a missing folder leaves it empty rather
    // than holding the old definitions.
    m_templates.clear();
    // The data folder's actions folder, as it stands.
    const pm::HostPath base = pm::HostPath::fromNative(folder).normalised();
    if (base.empty() || !pm::isFolder(base.native()))
        return false;
    CFileInfoArray files;
    files.SetNoPump(true);
    files.AddDir(base, "*.xml", false, CFileInfoArray::SortNone, false);
    files.TellUnreadFolders();
    for (const CFileInfo &file : files) {
        CXmlDocument doc;
        if (!doc.LoadFile(pm::HostPath::fromNative(file.GetFilePath())) || !doc.FindNextElement("ActionTemplates"))
            return false;
        readActions(doc, [this](std::unique_ptr<CActionTemplate> definition) {
            // Names are not compared here: two built-in definitions of one name both stay in the
            // list and count in the totals, but FindTemplate gives the earlier one.
            m_templates.push_back(std::move(definition));
        });
    }
    return true;
}

bool CActionTemplateManager::LoadDataFolder()
{
    return LoadFolder(CDirectoryManager::GetFolder(17));
}

bool CActionTemplateManager::LoadPluginActions(const CActionPluginList &references,
                                               const CActionPluginManager &installed)
{
    // Erasing destroys the definitions, so a pointer that FindTemplate gave for a plug-in action
    // must not be kept across this call.
    std::erase_if(m_templates, [](const auto &definition) {
        return definition->m_kind != CActionTemplate::BuiltIn;
    });
    std::vector<std::string> paths;
    // Paths keep the order of their first reference. That order has an effect: when two plugins
    // define the same action name, the one referenced first supplies it.
    for (const auto &reference : references) {
        if (std::find(paths.begin(), paths.end(), reference->m_RelativePath) == paths.end())
            paths.push_back(reference->m_RelativePath);
    }
    std::vector<std::string> missing;
    for (const std::string &path : paths) {
        const CActionPluginInfo *plugin = installed.FindPlugin(path);
        if (!plugin) {
            missing.push_back(path);
            continue;
        }
        CXmlDocument doc;
        if (!doc.SetDocument(plugin->m_ActionXML)) {
            pm::userInteraction().showMessage("Failed to read XML from plugin: " + plugin->m_Name + "\n",
                                              kPluginErrorCaption, pm::MessageIcon::Warning);
            // Trouble with one plugin skips that plugin only; the remaining ones are still read.
            continue;
        }
        if (!doc.FindNextElement("ActionTemplates")) {
            pm::userInteraction().showMessage(
                "Failed to find main XML tag from plugin: " + plugin->m_Name + "\n", kPluginErrorCaption,
                pm::MessageIcon::Warning);
            continue;
        }
        readActions(doc, [this, &path](std::unique_ptr<CActionTemplate> definition) {
            // The lookup sees built-in definitions and the plug-in ones added so far, including
            // those from this same plugin. Returning early lets the unique_ptr destroy the
            // duplicate.
            if (FindTemplate(definition->m_Name))
                return;
            // A new definition starts as BuiltIn, so the kind must be set here. Otherwise the next
            // call would not remove it, and ShowActionHelp would look for a built-in page instead
            // of asking the plugin.
            definition->m_kind = CActionTemplate::PlugIn;
            definition->m_plugin = path;
            m_templates.push_back(std::move(definition));
        });
    }
    // Missing plugins are collected during the loop so that the user gets one message listing them
    // together, each with its reason.
    if (!missing.empty()) {
        std::string text = "The following action plugins are referenced by\r\nthis project but could "
                           "not be loaded. Please\r\nre-install or address the issues for the "
                           "plugins\r\nreferenced below:\r\n\r\n";
        for (const std::string &path : missing)
            text += path + installed.GetMissingReason(path) + "\r\n";
        pm::userInteraction().showMessage(text, kPluginErrorCaption, pm::MessageIcon::Warning);
    }
    return true;
}

CActionTemplate *CActionTemplateManager::FindTemplate(std::string_view name) const
{
    for (const auto &definition : m_templates) {
        // The comparison is exact, case included. The list keeps ownership of the result, and the
        // pointer stays valid while other definitions are added, because only the unique_ptr
        // moves.
        if (definition->m_Name == name)
            return definition.get();
    }
    return nullptr;
}

std::string CActionTemplateManager::GetNameList() const
{
    std::string text;
    for (const auto &definition : m_templates)
        text += definition->m_Name + "\r\n";
    return text + "\r\n\r\nTOTAL: " + pm::formatInt(static_cast<std::int64_t>(m_templates.size())) +
           "\r\n";
}

std::string CActionTemplateManager::GetTextReport() const
{
    std::string text;
    for (const auto &definition : m_templates) {
        text += "Action: " + definition->m_Name + "\r\n\r\n" + definition->GetPrototype() +
                "\r\n\r\nDescription: " + definition->m_Description + "\r\nArguments:\r\n";
        for (const auto &argument : definition->m_Arguments) {
            text += argument->m_Type + " " + argument->m_Name;
            // m_Required is a number; any value other than 0 marks the argument as required.
            if (argument->m_Required)
                text += " (Required)";
            text += ": " + argument->m_Description + " (" + argumentDefaults(*argument) + ")\r\n";
        }
        text += std::string(66, '-') + "\r\n";
    }
    return text + "\r\n\r\nTOTAL: " + pm::formatInt(static_cast<std::int64_t>(m_templates.size())) +
           "\r\n";
}

std::string CActionTemplateManager::GetHtmlReport() const
{
    using pm::escapeHtmlText;
    std::string html = "<!doctype html public \"-//W3C//DTD HTML 3.2 Final//EN\">\r\n<html>\r\n<head>\r\n"
                       "<title>Brackwater Corporation - KDX50 Actions Report</title>\r\n</head>\r\n"
                       "<body>\r\n";
    for (const auto &definition : m_templates) {
        // The prototype is escaped after it has been put together, so quotes or angle brackets in
        // a default value appear as text and do not become markup.
        html += "<h2>" + escapeHtmlText(definition->m_Name) + "</h2>\r\n<code>" +
                escapeHtmlText(definition->GetPrototype()) + "</code><br><b>Description:</b> " +
                escapeHtmlText(definition->m_Description) + "<br>\r\n<b>Arguments:</b>\r\n<br>";
        for (const auto &argument : definition->m_Arguments) {
            html += escapeHtmlText(argument->m_Type) + " <b>" + escapeHtmlText(argument->m_Name) +
                    " </b>";
            if (argument->m_Required)
                html += " (Required)";
            html += ": " + escapeHtmlText(argument->m_Description) + " (" +
                    escapeHtmlText(argumentDefaults(*argument)) + ")<br>";
        }
        html += "<hr>";
    }
    return html + "<br><b>TOTAL: " + pm::formatInt(static_cast<std::int64_t>(m_templates.size())) +
           "</b>\r\n</body></html>\r\n";
}

std::string CActionTemplateManager::GetCallSkeleton(std::string_view name) const
{
    const CActionTemplate *definition = FindTemplate(name);
    if (!definition)
        return "Unknown";
    std::string text;
    if (definition->m_ReturnValueType != "nil")
        text += definition->m_ReturnValueType + " = ";
    text += definition->m_Name + " (";
    // Only "string" arguments get a pair of quotes; others leave an empty place. String, number,
    // string gives ("", , ""), while string, number gives (""), because the loop below also
    // removes the commas of empty places at the end.
    for (const auto &argument : definition->m_Arguments)
        text += std::string(argument->m_Type == "string" ? "\"\"" : "") + ", ";
    while (!text.empty() && (text.back() == ',' || text.back() == ' '))
        text.pop_back();
    return text + ")";
}

bool CActionTemplateManager::GetActionNameOfLine(std::string_view line, std::string &name) const
{
    if (line.find('\r') != std::string_view::npos || line.find('\n') != std::string_view::npos)
        return false;
    // Cutting at the parenthesis first keeps an "=" inside the arguments out of the search below.
    // For result = Dialog.Message("a=b") the head is "result = Dialog.Message", which becomes
    // "Dialog.Message" after the "=" and the trim.
    const std::size_t paren = line.find('(');
    if (paren == std::string_view::npos)
        return false;
    std::string_view head = line.substr(0, paren);
    if (const std::size_t equals = head.find('='); equals != std::string_view::npos)
        head = head.substr(equals + 1);
    head = trimBlanks(head);
    // The name is written only after the lookup succeeds, so on false the caller's string is
    // unchanged. After "==" a second "=" remains in front of the head, and the lookup normally
    // finds nothing.
    if (!FindTemplate(head))
        return false;
    name = std::string(head);
    return true;
}
