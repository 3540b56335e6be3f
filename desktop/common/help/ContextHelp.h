#pragma once

#include "project/shell/HelpTopicDisplayer.h"
#include "platform/Replaceable.h"

#include <functional>
#include <string>
#include <string_view>

class QWidget;

namespace pm {

// Where F1 and the Help buttons send their topic key: the document's help
// displayer, which the desktop program installs for the run
// (ScopedOverride<CPMRHelpTopicDisplayer>); until then one with an empty map.
CPMRHelpTopicDisplayer &helpDisplayer();
// Shows the page of the key; false when the key has none or it could not be shown.
bool showHelpTopic(std::string_view key);
// F1 in `window` shows the help of the key `key()` gives at that moment (a
// sheet's active page) or of a fixed key.
void bindHelpKey(QWidget *window, std::function<std::string()> key);
void bindHelpKey(QWidget *window, std::string key);

template <>
CPMRHelpTopicDisplayer &defaultService<CPMRHelpTopicDisplayer>();

} // namespace pm
