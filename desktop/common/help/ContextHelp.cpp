/*
 * Sends help keys, from F1 or from a direct call, to whichever topic displayer is current when the
 * key is shown.
 */
#include "desktop/common/help/ContextHelp.h"

#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

namespace pm {

template <>
CPMRHelpTopicDisplayer &defaultService<CPMRHelpTopicDisplayer>()
{
    static CPMRHelpTopicDisplayer empty;
    return empty;
}

CPMRHelpTopicDisplayer &helpDisplayer()
{
    return Replaceable<CPMRHelpTopicDisplayer>::current();
}

bool showHelpTopic(std::string_view key)
{
    return helpDisplayer().ShowTopic(key);
}

void bindHelpKey(QWidget *window, std::function<std::string()> key)
{
    auto *shortcut = new QShortcut(QKeySequence(Qt::Key_F1), window);
    shortcut->setContext(Qt::WindowShortcut);
    // The key function runs at each press, not at binding, so what it captures must live as long
    // as the window.
    QObject::connect(shortcut, &QShortcut::activated, window,
                     [key = std::move(key)] { showHelpTopic(key()); });
}

void bindHelpKey(QWidget *window, std::string key)
{
    bindHelpKey(window, std::function<std::string()>([key = std::move(key)] { return key; }));
}

} // namespace pm
