/*
 * Offers installed languages for adding and hands back the one picked. The constructor fills a
 * sorted list and ties each language's address to its row; accept() reads that address back from
 * the selected row, so the sorted order does not matter. Chosen() stays null until a selection is
 * accepted, and the installed maps must outlive any use of that pointer.
 */
#include "desktop/settings/languages/CLanguageAddDlg.h"

#include "platform/HostFile.h"
#include "desktop/common/controls/DialogButtons.h"
#include "desktop/common/interaction/MessageBoxes.h"
#include "desktop/common/interaction/PlainText.h"
#include "desktop/common/interaction/QtText.h"
#include "desktop/settings/core/languages/LanguageListRules.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

CLanguageAddDlg::CLanguageAddDlg(const CPMRLanguageMapList &installed,
                                 const CPMRLanguageMapList &project, bool showAll,
                                 QWidget *parent)
    : QDialog(parent), m_list(new QListWidget(this))
{
    setObjectName(QStringLiteral("LanguageAddDlg"));
    setWindowTitle(QStringLiteral("Add Language"));
    m_list->setObjectName(QStringLiteral("Languages"));
    // Sorting is on before the rows are added, so a row's number says nothing about its place in
    // languagesToAdd().
    m_list->setSortingEnabled(true);
    const pm::FileExists exists = [](const std::string &path) {
        return pm::pathExists(pm::HostPath::fromNative(path));
    };
    for (const CPMRLanguageMap *language : pm::languagesToAdd(installed, project, showAll)) {
        auto *item =
            new QListWidgetItem(pm::toQString(pm::languageAddEntryText(*language, exists)));
        // The pointer is stored as const void *, and accept() must read it back as exactly that
        // type or it gets null.
        item->setData(Qt::UserRole, QVariant::fromValue(static_cast<const void *>(language)));
        m_list->addItem(item);
    }
    auto *hint = pm::newPlainLabel(
        QStringLiteral("Languages marked with * have their own language file."), this);
    hint->setObjectName(QStringLiteral("Hint"));
    hint->setWordWrap(true);
    // An empty list says why, rather than leaving the author to guess.
    if (m_list->count() == 0)
        hint->setText(pm::toQString(pm::languageAddEmptyReason(installed)));
    auto *buttons = pm::newDialogButtons(*this, kHelpKey);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addWidget(hint);
    layout->addWidget(buttons);
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
}

void CLanguageAddDlg::accept()
{
    QListWidgetItem *item = m_list->currentItem();
    // The current row can be unselected, since focus and selection are separate, so both are
    // checked. Without a selection the dialog stays open and m_chosen is unchanged.
    if (item == nullptr || !item->isSelected()) {
        pm::showMessageBox(this, QString::fromLatin1(pm::kNoSelectionText),
                           QString::fromLatin1(pm::kNoSelectionCaption),
                           pm::MessageIcon::Warning);
        return;
    }
    m_chosen =
        static_cast<const CPMRLanguageMap *>(item->data(Qt::UserRole).value<const void *>());
    QDialog::accept();
}
