#pragma once

#include "project/plugins/CActionPluginInfo.h"
#include "scripting/actions/CActionTemplate.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CActionPluginManager;

// The action definitions of the open document: the built-in ones of the data
// folder's "Actions" files first, in load order, then those of the plugins the
// project references.
class CActionTemplateManager
{
public:
    using TemplateList = std::vector<std::unique_ptr<CActionTemplate>>;

    CActionTemplateManager() = default;
    virtual ~CActionTemplateManager() = default;
    CActionTemplateManager(const CActionTemplateManager &) = delete;
    CActionTemplateManager &operator=(const CActionTemplateManager &) = delete;

    // Replaces the whole list by the definitions of the folder's "*.xml" files
    // (not its sub-folders), in name order. A file that cannot be read, does
    // not parse or lacks the root "ActionTemplates" ends the loading: what was
    // read before stays, and the result is false. False too for a missing folder.
    bool LoadFolder(const std::string &folder);
    // LoadFolder of the data folder's "Actions" folder.
    bool LoadDataFolder();

    // Replaces the plug-in definitions by those of the project's plugin
    // references, each plugin once, found among the installed ones. A name
    // already defined is dropped. Damaged action XML and plugins that are not
    // installed are reported through the user interaction. Always true.
    bool LoadPluginActions(const CActionPluginList &references, const CActionPluginManager &installed);

    // The first definition of exactly that name; null when there is none.
    CActionTemplate *FindTemplate(std::string_view name) const;

    // Listings of the whole list, and the empty call of one definition.
    std::string GetNameList() const;
    std::string GetTextReport() const;
    // Every text of the definitions is escaped for HTML.
    std::string GetHtmlReport() const;
    // "number = Dialog.Message (\"\", \"\")"; "Unknown" without such a definition.
    std::string GetCallSkeleton(std::string_view name) const;
    // True, with the name, when a one-line call text calls a known action:
    // the text before the first "(", after the first "=", blanks trimmed.
    bool GetActionNameOfLine(std::string_view line, std::string &name) const;

    const TemplateList &GetTemplates() const { return m_templates; }
    void RemoveAll() { m_templates.clear(); }

private:
    TemplateList m_templates;
};
