/*
 * Finds the help that belongs to an action name. The definition stored under that name decides the
 * route: a built-in action opens a page inside the program's help, a plug-in action passes the
 * request to the plugin that its definition names.
 */
#include "scripting/actions/ActionHelp.h"

#include "foundation/text/CaseFold.h"
#include "platform/UserInteraction.h"
#include "project/shell/HelpTopicDisplayer.h"
#include "scripting/actions/CActionTemplateManager.h"
#include "scripting/plugins/CActionPluginManager.h"

namespace pm {

std::string actionHelpPagePath(std::string_view actionName)
{
    // The name goes into the path as the caller spelled it; one page alone has a file name that
    // differs from its action.
    const std::string page = equalsNoCase(actionName, "Tree.CollapseNode") ? std::string("Tree_CollapseNode")
                                                                            : std::string(actionName);
    return "/Program_Reference/Actions/" + page + ".htm";
}

bool ShowActionHelp(CPMRHelpTopicDisplayer &help, const CActionTemplateManager &templates,
                    const CActionPluginManager &plugins, std::string_view actionName,
                    void *parentWindow)
{
    const CActionTemplate *definition = templates.FindTemplate(actionName);
    if (!definition) {
        userInteraction().showMessage("The action \"" + std::string(actionName)
                                          + "\" does not have a help topic",
                                      "Error", MessageIcon::Warning);
        return false;
    }
    if (definition->m_kind == CActionTemplate::BuiltIn)
        return help.ShowTopicPath(actionHelpPagePath(actionName));
    if (definition->m_kind == CActionTemplate::PlugIn) {
        // m_plugin holds the relative path that LoadPluginActions stored, which is the key
        // FindPlugin expects. When that lookup gives nothing the result is false without a
        // message.
        const CActionPluginInfo *plugin = plugins.FindPlugin(definition->m_plugin);
        if (!plugin)
            return false;
        if (!plugin->ShowHelpForAction(actionName, parentWindow)) {
            userInteraction().showMessage("Help could not be displayed for that topic.", "Error",
                                          MessageIcon::Warning);
            return false;
        }
    }
    return true;
}

} // namespace pm
