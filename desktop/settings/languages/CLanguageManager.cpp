/*
 * Runs the page that edits the project's languages in place. Buttons, menu actions and keys end in
 * the same handlers, which change the shared language list, bring the list control into line,
 * record an undo step and refresh the command states. OnInitDialog() has to attach the languages
 * before the handlers have rows to work on. Add and Import meet in appendAndSelect(), both passing
 * a fresh copy that is not the default, and OnKillActive() refuses to leave while the list breaks
 * a rule.
 */
#include "desktop/settings/languages/CLanguageManager.h"
#include "desktop/common/dialogs/HostFileDialog.h"
#include "desktop/common/help/ContextHelp.h"

#include "foundation/files/PathFunctions.h"
#include "project/screens/languages/CPMRLanguageFile.h"
#include "platform/UserInteraction.h"
#include "project/screens/languages/CPMRLanguageMapManager.h"
#include "desktop/common/interaction/MessageBoxes.h"
#include "desktop/common/interaction/QtText.h"
#include "desktop/settings/core/languages/LanguageListRules.h"
#include "desktop/settings/languages/CLanguageAddDlg.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

void warn(QWidget *parent, const std::string &text, const char *caption)
{
    pm::showMessageBox(parent, pm::toQString(text), QString::fromLatin1(caption),
                       pm::MessageIcon::Warning);
}

// The default for m_chooseImport. SetImportChooser() can put another in its place, so an import
// can run without this file dialog.
std::string chooseMessageFile(QWidget *parent)
{
    return pm::chooseHostPath(parent,
                              {.nameFilters = {QStringLiteral("XML files (*.xml)"),
                                               QStringLiteral("All files (*.*)")},
                               .defaultSuffix = QStringLiteral("xml")})
        .native();
}

} // namespace

CLanguagesListCtrl::CLanguagesListCtrl(QWidget *parent) : CManagerListCtrl(parent)
{
    setObjectName(QStringLiteral("LanguagesList"));
    // Headings and widths pair up by position: 78 for the name, 53 for the default column and 312
    // for the file.
    SetColumns({pm::kLanguageColumnName, pm::kLanguageColumnDefault, pm::kLanguageColumnFile},
               {78, 53, 312}, pm::kLanguageListSection);
}

// The page sees each key first through m_commandKey, and only a key it does not claim reaches the
// base list. A claimed key is accepted even when its command was disabled, so it goes no further.
void CLanguagesListCtrl::keyPressEvent(QKeyEvent *event)
{
    if (m_commandKey && m_commandKey(event->key(), event->modifiers())) {
        event->accept();
        // The command may have changed the selection or the rows while the base class never saw
        // the key, so both are announced here. The second signal also makes the page refresh its
        // buttons.
        NotifySelectionChange();
        emit objectListChanged();
        return;
    }
    CManagerListCtrl::keyPressEvent(event);
}

// The heading picks the cell and the column number is ignored. An object that is not a language
// gives an empty cell.
std::string CLanguagesListCtrl::GetCellText(const pm::ArchiveObject *object, int,
                                            const std::string &heading) const
{
    const auto *language = dynamic_cast<const CPMRLanguageMap *>(object);
    return language != nullptr ? pm::languageCellText(*language, heading) : std::string();
}

// Both language collections are held by reference and must outlive the page. The constructor only
// builds and connects the controls; the rows come in OnInitDialog().
CLanguageManager::CLanguageManager(CPMRLanguageMapList &languages,
                                   const CPMRLanguageMapManager &installed, QWidget *parent)
    : CBWPropertyPage(parent), m_languages(languages), m_installed(installed),
      m_list(new CLanguagesListCtrl(this)),
      m_add(new QPushButton(QStringLiteral("&Add"), this)),
      m_remove(new QPushButton(QStringLiteral("&Remove"), this)),
      m_setDefault(new QPushButton(QStringLiteral("Set &Default"), this)),
      m_import(new QPushButton(QStringLiteral("&Import..."), this)),
      m_more(new QPushButton(QStringLiteral("&More Languages..."), this)),
      m_menu(new QMenu(QStringLiteral("LANG_MGR"), this)), m_chooseImport(chooseMessageFile)
{
    setObjectName(QStringLiteral("LanguagesPage"));
    setWindowTitle(QStringLiteral("Languages"));
    m_add->setObjectName(QStringLiteral("Add"));
    m_remove->setObjectName(QStringLiteral("Remove"));
    m_setDefault->setObjectName(QStringLiteral("SetDefault"));
    m_import->setObjectName(QStringLiteral("Import"));
    m_more->setObjectName(QStringLiteral("MoreLanguages"));
    m_add->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    m_remove->setIcon(style()->standardIcon(QStyle::SP_DialogDiscardButton));
    m_setDefault->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    m_import->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    m_more->setIcon(style()->standardIcon(QStyle::SP_DriveNetIcon));
    m_add->setToolTip(QStringLiteral("Add support for a new language"));
    m_remove->setToolTip(QStringLiteral("Remove selected language"));
    m_setDefault->setToolTip(QStringLiteral("Make selected language the default language"));
    m_more->setToolTip(QStringLiteral("Get more language modules on the Web"));
    m_import->setToolTip(QStringLiteral("Browse for a language module"));

    // The list grows with the page; the buttons keep to its bottom edge,
    // More Languages to the bottom right corner.
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_add);
    buttons->addWidget(m_remove);
    buttons->addWidget(m_setDefault);
    buttons->addWidget(m_import);
    buttons->addStretch();
    buttons->addWidget(m_more);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);

    // The menu's order follows the order of these calls. runKey() finds commands by walking this
    // menu, so an action left out of it would have no working key.
    m_undoAction = addCommand(QStringLiteral("&Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z),
                              [this] { OnUndo(); });
    m_redoAction = addCommand(QStringLiteral("&Redo"), QKeySequence(Qt::CTRL | Qt::Key_Y),
                              [this] { OnRedo(); });
    m_menu->addSeparator();
    m_selectAllAction = addCommand(QStringLiteral("Select &All"),
                                   QKeySequence(Qt::CTRL | Qt::Key_A), [this] {
                                       m_list->SelectAll();
                                       UpdateButtons();
                                   });
    m_selectNoneAction = addCommand(QStringLiteral("Select &None"),
                                    QKeySequence(Qt::CTRL | Qt::Key_U), [this] {
                                        m_list->SelectNone();
                                        UpdateButtons();
                                    });
    m_menu->addSeparator();
    m_addAction = addCommand(QStringLiteral("&Add Language..."), QKeySequence(Qt::Key_Insert),
                             [this] { OnAdd(); });
    m_removeAction = addCommand(QStringLiteral("&Remove Language"),
                                QKeySequence(Qt::Key_Delete), [this] { OnRemove(); });
    m_setDefaultAction = addCommand(QStringLiteral("Set &Default"),
                                    QKeySequence(Qt::CTRL | Qt::Key_D),
                                    [this] { OnSetDefault(); });

    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_list, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        // The states are brought up to date before the menu opens, so it shows what the present
        // selection allows.
        UpdateButtons();
        // The point arrives in the viewport's coordinates, as for any Qt scroll area, so it is
        // mapped from the viewport and not from the list, whose header would shift it.
        m_menu->popup(m_list->viewport()->mapToGlobal(at));
    });
    connect(m_add, &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(m_remove, &QPushButton::clicked, this, [this] { OnRemove(); });
    connect(m_setDefault, &QPushButton::clicked, this, [this] { OnSetDefault(); });
    connect(m_import, &QPushButton::clicked, this, [this] { OnImport(); });
    connect(m_more, &QPushButton::clicked, this, [this] { OnMoreLanguages(); });
    connect(m_list, &CManagerListCtrl::objectListChanged, this, [this] { UpdateButtons(); });
    // This hook lets the list pass keys to the page without knowing the page's commands.
    m_list->m_commandKey = [this](int key, Qt::KeyboardModifiers modifiers) {
        return runKey(key, modifiers);
    };
}

// Compares the key with the sequence that addCommand() stored in each action. The result says
// whether a command owns the key, not whether it ran: a disabled command still returns true, so
// the key does not fall through to the list's own handling.
bool CLanguageManager::runKey(int key, Qt::KeyboardModifiers modifiers)
{
    // The keypad flag is dropped because Insert or Delete pressed on the number pad arrives with
    // it and would not equal the plain key stored in the action.
    const QKeySequence pressed(QKeyCombination(modifiers & ~Qt::KeypadModifier,
                                               static_cast<Qt::Key>(key)));
    for (QAction *action : m_menu->actions()) {
        if (action->isSeparator() || action->data().value<QKeySequence>() != pressed)
            continue;
        // Refreshed first because isEnabled() below must answer for the selection at this moment,
        // not for the last refresh.
        UpdateButtons();
        if (action->isEnabled())
            action->trigger();
        return true;
    }
    return false;
}

// Builds one menu command. Qt shows the text after the tab as the key beside the command, while
// the action's data holds the sequence itself for runKey() to compare. `run` is moved into the
// connection and lives as long as that does.
QAction *CLanguageManager::addCommand(const QString &text, const QKeySequence &keys,
                                      std::function<void()> run)
{
    // The keys are the list's own (handled where it receives them); the menu
    // shows them beside the commands.
    auto *action = new QAction(text + QLatin1Char('\t') + keys.toString(QKeySequence::NativeText),
                               m_list);
    // Kept as data and not set as the action's shortcut, since Qt would then trigger the command
    // by itself, past runKey().
    action->setData(QVariant::fromValue(keys));
    m_menu->addAction(action);
    connect(action, &QAction::triggered, this, [run = std::move(run)] { run(); });
    return action;
}

// The history starts after the languages are attached, so it begins from the list as the page
// opens.
void CLanguageManager::OnInitDialog()
{
    m_list->InitColumns();
    m_list->AttachObjectList(m_languages);
    m_list->StartHistory();
    UpdateButtons();
}

// A command's button and its menu action take the same state, so they cannot disagree. `single` is
// null unless exactly one row is selected. Import and More Languages are not touched here and stay
// enabled whatever the selection.
void CLanguageManager::UpdateButtons()
{
    const int selected = m_list->GetSelectedCount();
    const auto *single = selected == 1
                             ? dynamic_cast<const CPMRLanguageMap *>(m_list->GetSelectedObject())
                             : nullptr;
    const pm::LanguageCommandStates states =
        pm::languageCommandStates(m_list->GetRowCount(), selected, single);
    m_add->setEnabled(states.add);
    m_remove->setEnabled(states.remove);
    m_setDefault->setEnabled(states.setDefault);
    m_addAction->setEnabled(states.add);
    m_removeAction->setEnabled(states.remove);
    m_setDefaultAction->setEnabled(states.setDefault);
    m_selectAllAction->setEnabled(states.selectAll);
    m_selectNoneAction->setEnabled(states.selectNone);
    m_undoAction->setEnabled(m_list->CanUndo());
    m_redoAction->setEnabled(m_list->CanRedo());
}

// Takes ownership of the language and shows it as the last row. The raw pointer is read before the
// move, because `language` is null afterwards, and the project's list owns the map before a row
// refers to it.
void CLanguageManager::appendAndSelect(std::unique_ptr<CPMRLanguageMap> language)
{
    CPMRLanguageMap *added = language.get();
    m_languages.push_back(std::move(language));
    // Read before the insertion, so the count is the new row's index: with 3 rows the language
    // goes in at row 3, which is then selected and scrolled to.
    const int row = m_list->GetRowCount();
    m_list->InsertObject(added, row);
    m_list->SelectRow(row);
    m_list->scrollTo(m_list->model()->index(row, 0));
    m_list->setFocus();
    // Recorded once both the project's list and the rows hold the language, so the step covers the
    // finished change.
    m_list->RecordChange();
    UpdateButtons();
}

// The chosen map belongs to the installed languages, so the project gets a copy of its own. The
// `false` leaves out languages the project already has. Cancelling changes nothing and records no
// undo step.
void CLanguageManager::OnAdd()
{
    CLanguageAddDlg dialog(m_installed.GetMaps(), m_languages, false, this);
    if (dialog.exec() != QDialog::Accepted || dialog.Chosen() == nullptr)
        return;
    auto language = std::make_unique<CPMRLanguageMap>();
    CopyLanguageMap(dialog.Chosen(), language.get());
    // A language joins the project as a plain one; Set Default makes it the default.
    language->m_default = 0;
    appendAndSelect(std::move(language));
}

// The selection is gathered first because a default language in it stops the whole removal: with
// three rows selected, one of them the default, none is deleted. A step is recorded only when
// something was really deleted.
void CLanguageManager::OnRemove()
{
    std::vector<const CPMRLanguageMap *> selected;
    for (int row = 0; row < m_list->GetRowCount(); ++row) {
        if (m_list->Core().Rows().isSelected(row))
            selected.push_back(dynamic_cast<const CPMRLanguageMap *>(m_list->GetRowObject(row)));
    }
    if (pm::holdsDefaultLanguage(selected)) {
        warn(this, pm::kCannotRemoveDefault, pm::kCannotRemoveCaption);
    } else if (m_list->DeleteSelected() > 0) {
        // The sheet's OK marks the document; the page only records its step.
        m_list->RecordChange();
        UpdateButtons();
    }
    m_list->setFocus();
}

// Works on exactly one selected language. The count is checked here as well as in UpdateButtons(),
// since this method is public and can be called whatever the button's state.
void CLanguageManager::OnSetDefault()
{
    if (m_list->GetSelectedCount() != 1)
        return;
    auto *language = dynamic_cast<CPMRLanguageMap *>(m_list->GetSelectedObject());
    if (language == nullptr)
        return;
    // A language that is already the default ends the command silently, so no undo step is
    // recorded for a change that did not happen.
    switch (pm::checkSetDefault(*language)) {
    case pm::SetDefaultCheck::AlreadyDefault:
        return;
    case pm::SetDefaultCheck::NoMessageFile:
        warn(this, pm::kNoMessageFileText, pm::kNoMessageFileCaption);
        return;
    case pm::SetDefaultCheck::Set:
        break;
    }
    // Noted before FillList() fills the rows anew, so the selection can be put back afterwards. A
    // negative index means there is no row to select.
    const int row = m_list->GetInsertIndex();
    pm::makeDefaultLanguage(m_languages, language);
    m_list->RecordChange();
    m_list->FillList();
    if (row >= 0)
        m_list->SelectRow(row);
    m_list->setFocus();
    UpdateButtons();
}

// An empty path, from a cancelled choice or because no chooser is set, ends the import without a
// message.
void CLanguageManager::OnImport()
{
    const std::string path = m_chooseImport ? m_chooseImport(this) : std::string();
    if (!path.empty())
        OnImportFile(path);
}

// Loads and checks the file before touching the project, so a refused file leaves the list and its
// history as they were.
void CLanguageManager::OnImportFile(const std::string &path)
{
    CPMRLanguageFile file;
    if (!LoadLanguageFileXml(path, &file)) {
        warn(this,
             "Failed to open the Pellmoor language file: \r\n" + path +
                 pm::refusedReadNote(pm::HostPath::fromNative(path)),
             "Error opening language file");
        return;
    }
    // The comparison is with the project's own languages, not the installed ones, so an installed
    // language can still be imported if the project does not hold it.
    for (const auto &held : m_languages) {
        if (LanguageMapsMatch(held.get(), &file.m_map)) {
            warn(this,
                 "Failed to add the Pellmoor language file: \r\n" + path +
                     "\r\n\r\nReason: Language map already in use.",
                 "Error adding language file");
            return;
        }
    }
    auto language = std::make_unique<CPMRLanguageMap>();
    CopyLanguageMap(&file.m_map, language.get());
    // These two fields are set after the copy, which could otherwise replace them. The message
    // file becomes the path just read, and the new language does not start as the default.
    language->m_msgFile = path;
    language->m_default = 0;
    appendAndSelect(std::move(language));
}

void CLanguageManager::OnMoreLanguages()
{
    // The language modules are described in the help that comes with the
    // program, so the page is there without a network. A page the help cannot
    // show is a file not found (the shell's 2).
    if (!pm::showHelpTopic(kMoreLanguagesHelpKey))
        warn(this, "Failed to open the Pellmoor Languages download\npage on the Web.  Error # 2",
             "Error Opening Web Page");
}

// Undo moves the place in the history, so the Undo and Redo states must be read again along with
// those that depend on the rows.
void CLanguageManager::OnUndo()
{
    m_list->Undo();
    UpdateButtons();
}

void CLanguageManager::OnRedo()
{
    m_list->Redo();
    UpdateButtons();
}

// An empty text from languageListLeaveError() means the page may be left. Otherwise the reason is
// shown, the focus returns to the list and false refuses the move.
bool CLanguageManager::OnKillActive()
{
    const std::string refused = pm::languageListLeaveError(m_languages);
    if (refused.empty())
        return true;
    warn(this, refused, pm::kValidationCaption);
    m_list->setFocus();
    return false;
}
