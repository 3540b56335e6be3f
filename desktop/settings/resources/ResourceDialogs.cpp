/*
 * Runs the small choice dialogs and reads the entry picked in their lists. addChoice stores a bare
 * pointer in each item, selectedChoice hands it back untyped, and the caller casts it to the type
 * it put in. The lists own none of these objects, so they must outlive the list.
 */
#include "desktop/settings/resources/ResourceDialogs.h"

#include "desktop/common/interaction/MessageBoxes.h"
#include "desktop/common/interaction/QtText.h"
#include "desktop/common/interaction/SavedPlacement.h"

#include <QDialog>
#include <QListWidget>

namespace pm {

int execPlaced(QDialog &dialog, const std::string &placement, QSize defaultSize)
{
    restorePlacement(dialog, placement, defaultSize);
    // The qualified call skips virtual dispatch: a dialog whose own exec() override calls
    // execPlaced would otherwise call itself without end.
    const int result = dialog.QDialog::exec();
    savePlacement(dialog, placement);
    return result;
}

void addChoice(QListWidget &list, const std::string &name, const void *entry)
{
    auto *item = new QListWidgetItem(toQString(name));
    item->setData(Qt::UserRole, QVariant::fromValue(entry));
    list.addItem(item);
}

const void *selectedChoice(const QListWidget &list)
{
    const QList<QListWidgetItem *> selected = list.selectedItems();
    if (selected.isEmpty() || selected[0] == nullptr)
        return nullptr;
    return selected[0]->data(Qt::UserRole).value<const void *>();
}

const void *selectedChoiceOrWarn(QWidget &dialog, const QListWidget &list, const char *warning)
{
    const void *entry = selectedChoice(list);
    if (entry == nullptr)
        showMessageBox(&dialog, QString::fromLatin1(warning), QStringLiteral("Notice"),
                       MessageIcon::Warning);
    return entry;
}

} // namespace pm
