#pragma once

#include <string>
#include <string_view>

class CActionPluginManager;
class CActionTemplateManager;
class CPMRHelpTopicDisplayer;

namespace pm {

// The help page of a built-in action inside the help: "/Program_Reference/
// Actions/Dialog.Message.htm"; "Tree.CollapseNode" (case ignored) has the
// page "Tree_CollapseNode".
std::string actionHelpPagePath(std::string_view actionName);

// Shows the help of an action for the script editor and the action wizard:
// a built-in action's page, or the help its plugin gives for a plug-in
// action. An unknown action, and a plugin that cannot show its help, are
// reported in an "Error" message. True when help was shown.
bool ShowActionHelp(CPMRHelpTopicDisplayer &help, const CActionTemplateManager &templates,
                    const CActionPluginManager &plugins, std::string_view actionName,
                    void *parentWindow = nullptr);

} // namespace pm
