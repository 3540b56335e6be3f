/*
 * Fills a sorted list from m_List on every exec() and, on OK, leaves the entry picked in
 * m_strSelected.
 */
#include "desktop/common/dialogs/CVarListDlg.h"

#include "desktop/common/controls/DialogButtons.h"
#include "desktop/common/interaction/MessageBoxes.h"
#include "desktop/common/interaction/QtText.h"

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QListWidget>
#include <QVBoxLayout>

CVarListDlg::CVarListDlg(QWidget *parent) : QDialog(parent), m_list(new QListWidget(this))
{
    auto *buttons = pm::newDialogButtons(*this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addWidget(buttons);
    m_list->setSortingEnabled(true);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
    resize(300, 320);
}

int CVarListDlg::exec()
{
    m_list->clear();
    for (const std::string &text : m_List)
        m_list->addItem(pm::toQString(text));
    // Sorted before row 0 is selected, so the selection falls on the first entry in order.
    m_list->sortItems();
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
    setWindowTitle(m_strTitle);
    return QDialog::exec();
}

void CVarListDlg::accept()
{
    QListWidgetItem *item = m_list->currentItem();
    // The current item can be unselected (Ctrl+click does that), and an empty list has none. Both
    // keep the dialog open, and m_strSelected changes only past this check.
    if (!item || !item->isSelected()) {
        pm::showNotice(this, QStringLiteral("Please select a value from the list."));
        return;
    }
    m_strSelected = pm::toUtf8(item->text());
    QDialog::accept();
}
