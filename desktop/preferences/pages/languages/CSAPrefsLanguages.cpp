/*
 * Lets the user edit the list of languages held in the page values. Buttons, shortcuts and the
 * context menu all lead to the same handlers, which change the values or the list control, record
 * the change for undo where the languages changed, and refresh what is enabled. The handlers edit
 * m_values.languages directly, so the page has no separate saving step of its own here.
 */
#include "desktop/preferences/pages/languages/CSAPrefsLanguages.h"

#include "foundation/text/CaseFold.h"
#include "desktop/common/interaction/MessageBoxes.h"
#include "desktop/preferences/core/PreferencePageValues.h"
#include "desktop/preferences/pages/languages/CPrefsLanguageListCtrl.h"
#include "desktop/settings/core/languages/LanguageListRules.h"
#include "desktop/settings/languages/CLanguageAddDlg.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

// The installed languages are kept by reference, so the caller's list must outlive this page.
CSAPrefsLanguages::CSAPrefsLanguages(pm::PreferencePageValues &values,
                                     const CPMRLanguageMapList &installed, QWidget *parent)
    : CSAPrefsSubDlg(values, "PREFERENCES_LANGUAGES", parent), m_installed(installed)
{
    setObjectName(QStringLiteral("LanguagesPage"));
}

// Makes one action serve both the shortcut and the context menu entry. m_list and m_menu must
// exist before the first call.
QAction *CSAPrefsLanguages::addCommand(const QString &text, const QKeySequence &keys,
                                       void (CSAPrefsLanguages::*run)())
{
    // The keys are the list's own; the menu shows them beside the commands.
    auto *action = new QAction(text, m_list);
    action->setShortcut(keys);
    // The widget context limits the keys to the time the list itself has the focus, so Delete or
    // Ctrl+A pressed in another control does not reach these commands.
    action->setShortcutContext(Qt::WidgetShortcut);
    m_list->addAction(action);
    m_menu->addAction(action);
    // The refresh does not stop the command that follows, so each handler has to cope with an
    // unsuitable selection by itself.
    connect(action, &QAction::triggered, this, [this, run] {
        UpdateButtons();
        (this->*run)();
    });
    return action;
}

void CSAPrefsLanguages::OnInitDialog()
{
    m_list = new CPrefsLanguageListCtrl(this);
    m_add = new QPushButton(QStringLiteral("&Add"), this);
    m_remove = new QPushButton(QStringLiteral("&Remove"), this);
    m_setDefault = new QPushButton(QStringLiteral("Set &Default"), this);
    m_add->setObjectName(QStringLiteral("Add"));
    m_remove->setObjectName(QStringLiteral("Remove"));
    m_setDefault->setObjectName(QStringLiteral("SetDefault"));
    m_add->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    m_remove->setIcon(style()->standardIcon(QStyle::SP_DialogDiscardButton));
    m_setDefault->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    m_add->setToolTip(QStringLiteral("Add support for a new language"));
    m_remove->setToolTip(QStringLiteral("Remove selected language"));
    m_setDefault->setToolTip(QStringLiteral("Make selected language the default language"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_add);
    buttons->addWidget(m_remove);
    buttons->addWidget(m_setDefault);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);

    m_menu = new QMenu(QStringLiteral("LANG_MGR"), this);
    m_undoAction = addCommand(QStringLiteral("&Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z),
                              &CSAPrefsLanguages::OnUndo);
    m_redoAction = addCommand(QStringLiteral("&Redo"), QKeySequence(Qt::CTRL | Qt::Key_Y),
                              &CSAPrefsLanguages::OnRedo);
    m_menu->addSeparator();
    m_selectAllAction = addCommand(QStringLiteral("Select &All"),
                                   QKeySequence(Qt::CTRL | Qt::Key_A),
                                   &CSAPrefsLanguages::OnSelectAll);
    m_selectNoneAction = addCommand(QStringLiteral("Select &None"),
                                    QKeySequence(Qt::CTRL | Qt::Key_U),
                                    &CSAPrefsLanguages::OnSelectNone);
    m_menu->addSeparator();
    addCommand(QStringLiteral("&Add Language..."), QKeySequence(Qt::Key_Insert),
               &CSAPrefsLanguages::OnAdd);
    m_removeAction = addCommand(QStringLiteral("&Remove Language"), QKeySequence(Qt::Key_Delete),
                                &CSAPrefsLanguages::OnRemove);
    m_setDefaultAction = addCommand(QStringLiteral("Set &Default"),
                                    QKeySequence(Qt::CTRL | Qt::Key_D),
                                    &CSAPrefsLanguages::OnSetDefault);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_list, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        UpdateButtons();
        m_menu->popup(m_list->viewport()->mapToGlobal(at));
    });
    connect(m_add, &QPushButton::clicked, this, &CSAPrefsLanguages::OnAdd);
    connect(m_remove, &QPushButton::clicked, this, &CSAPrefsLanguages::OnRemove);
    connect(m_setDefault, &QPushButton::clicked, this, &CSAPrefsLanguages::OnSetDefault);
    // UpdateButtons uses the buttons and actions without null checks, so these signals are
    // connected only after all of them have been created.
    connect(m_list, &CPrefsLanguageListCtrl::languageListChanged, this,
            &CSAPrefsLanguages::UpdateButtons);
    connect(m_list, &CManagerListCtrl::objectListChanged, this, &CSAPrefsLanguages::UpdateButtons);

    m_list->InitColumns();
    m_list->AttachObjectList(m_values.languages);
    m_list->StartHistory();
    UpdateButtons();
}

// Set Default needs exactly one selected language that is not the default yet. With four rows and
// three selected, Remove and both selection commands are on and Set Default is off; with all four
// selected, Select All goes off too.
void CSAPrefsLanguages::UpdateButtons()
{
    const int selected = m_list->GetSelectedCount();
    const auto *single = selected == 1
                             ? dynamic_cast<const CPMRLanguageMap *>(m_list->GetSelectedObject())
                             : nullptr;
    const bool canSetDefault = single != nullptr && single->m_default == 0;
    m_remove->setEnabled(selected > 0);
    m_setDefault->setEnabled(canSetDefault);
    m_removeAction->setEnabled(selected > 0);
    m_setDefaultAction->setEnabled(canSetDefault);
    m_selectAllAction->setEnabled(selected < m_list->GetRowCount());
    m_selectNoneAction->setEnabled(selected > 0);
    m_undoAction->setEnabled(m_list->CanUndo());
    m_redoAction->setEnabled(m_list->CanRedo());
}

// Appends the language chosen in the dialog to the values and the list. Cancelling, or choosing a
// name already held, changes nothing.
void CSAPrefsLanguages::OnAdd()
{
    // Every installed language is offered, those already chosen too.
    CLanguageAddDlg dialog(m_installed, m_values.languages, true, this);
    if (dialog.exec() != QDialog::Accepted || dialog.Chosen() == nullptr)
        return;
    const CPMRLanguageMap *chosen = dialog.Chosen();
    // Names are compared without regard to case: with "English" held, "ENGLISH" counts as a
    // duplicate and ends the call without a message.
    for (const auto &held : m_values.languages) {
        if (pm::equalsNoCase(held->m_name, chosen->m_name))
            return;
    }
    auto language = std::make_unique<CPMRLanguageMap>();
    CopyLanguageMap(chosen, language.get());
    // A new entry must not come in as a second default, whatever flag the installed entry carries.
    language->m_default = 0;
    // The plain pointer is taken before the move, since language is empty afterwards; the values
    // own the object and the list control is handed only this pointer.
    CPMRLanguageMap *added = language.get();
    m_values.languages.push_back(std::move(language));
    // The count before the insertion is the new row's index: with three rows, 0 to 2, the new one
    // is row 3.
    const int row = m_list->GetRowCount();
    m_list->InsertObject(added, row);
    m_list->SelectNone();
    m_list->SelectRow(row);
    m_list->scrollTo(m_list->model()->index(row, 0));
    m_list->setFocus();
    UpdateButtons();
    m_list->RecordChange();
}

// Removal is all or nothing: if the default is among the selected languages, a warning is shown
// and none of them go.
void CSAPrefsLanguages::OnRemove()
{
    std::vector<const CPMRLanguageMap *> selected;
    for (int row = 0; row < m_list->GetRowCount(); ++row) {
        if (m_list->Core().Rows().isSelected(row))
            selected.push_back(dynamic_cast<const CPMRLanguageMap *>(m_list->GetRowObject(row)));
    }
    if (pm::holdsDefaultLanguage(selected)) {
        pm::showMessageBox(this, QString::fromLatin1(pm::kCannotRemoveDefault),
                           QString::fromLatin1(pm::kCannotRemoveCaption),
                           pm::MessageIcon::Warning);
    } else if (m_list->DeleteSelected() > 0) {
        // The list is the preferences' copy: the open project is not changed.
        m_list->RecordChange();
        UpdateButtons();
    }
    m_list->setFocus();
}

// Returns before anything is changed or recorded unless a single non-default language is selected,
// so choosing the default again adds no undo step.
void CSAPrefsLanguages::OnSetDefault()
{
    if (m_list->GetSelectedCount() != 1)
        return;
    auto *language = dynamic_cast<CPMRLanguageMap *>(m_list->GetSelectedObject());
    if (language == nullptr || language->m_default != 0)
        return;
    // The row is taken before FillList fills the list again, so that the selection can be put
    // back; a negative row selects nothing.
    const int row = m_list->GetInsertIndex();
    pm::makeDefaultLanguage(m_values.languages, language);
    m_list->RecordChange();
    m_list->FillList();
    if (row >= 0)
        m_list->SelectRow(row);
    m_list->setFocus();
    UpdateButtons();
}

// A step back can change both the rows and what can still be undone, so the enabling is worked out
// again.
void CSAPrefsLanguages::OnUndo()
{
    m_list->Undo();
    UpdateButtons();
}

void CSAPrefsLanguages::OnRedo()
{
    m_list->Redo();
    UpdateButtons();
}

void CSAPrefsLanguages::OnSelectAll()
{
    m_list->SelectAll();
    UpdateButtons();
}

void CSAPrefsLanguages::OnSelectNone()
{
    m_list->SelectNone();
    UpdateButtons();
}
