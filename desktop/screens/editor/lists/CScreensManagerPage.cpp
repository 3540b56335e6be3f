/*
 * Runs the page on which the author arranges, edits and previews one list of screens. Buttons,
 * menu items and keys lead to the same handlers, which change m_model first and then call
 * changed() to bring the list, the buttons and the preview into line. The commands are QActions
 * owned by the page, with an id and a key sequence attached, and the state and key functions look
 * them up by these. A handler that lets other code edit a screen in place calls RecordChange()
 * afterwards, and makes the preview drop its picture if the look may have changed.
 */
#include "desktop/screens/editor/lists/CScreensManagerPage.h"

#include "document/CDesignDoc.h"
#include "foundation/text/ClipboardText.h"
#include "project/shell/ScreenController.h"
#include "desktop/screens/editor/gallery/CAddScreenGallery.h"
#include "desktop/screens/editor/gallery/ScreenGalleryCommands.h"
#include "desktop/screens/editor/lists/CCreateScreenDialog.h"
#include "desktop/screens/editor/lists/CScreenListCtrl.h"
#include "desktop/screens/editor/thumbnails/CScreenPreviewWindow.h"
#include "project/screens/screens/CPMRScreenBase.h"
#include "desktop/common/interaction/MessageBoxes.h"
#include "desktop/common/interaction/QtText.h"
#include "desktop/common/interaction/WaitCursor.h"
#include "desktop/common/interaction/WindowProfile.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// The section is the same for all pages of this class, so they share their column widths and the
// last page destroyed decides them.
constexpr char kWidthSection[] = "ScreenManager";

// The object name is the key by which Button() finds the button later, so it has to match the
// names used in UpdateButtons() and OnAdvanced().
QPushButton *makeButton(QWidget *parent, const char *name, const QString &text,
                        QStyle::StandardPixmap icon, const char *tip)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(parent->style()->standardIcon(icon));
    button->setToolTip(QString::fromLatin1(tip));
    return button;
}

} // namespace

CScreensManagerPage::CScreensManagerPage(CDesignDoc &document, CPMRScreenList &screens,
                                         int phase, std::string helpTopic, QWidget *parent)
    : CBWPropertyPage(parent), m_doc(document), m_phase(phase),
      m_helpTopic(std::move(helpTopic)), m_model(screens),
      m_list(new CScreenListCtrl(m_model, this)), m_preview(new CScreenPreviewWindow(this)),
      m_menu(new QMenu(QStringLiteral("SCR_MGR"), this)),
      m_advanced(new QMenu(QStringLiteral("Advanced"), this)),
      m_exportMenu(new QMenu(QStringLiteral("&Export Language"), this)),
      m_advancedExport(new QMenu(QStringLiteral("&Export Language"), this))
{
    setObjectName(QStringLiteral("ScreensManagerPage"));
    m_preview->SetDocument(&document);

    // The add button is absent from UpdateButtons(), so it stays enabled whatever is selected.
    auto *add = makeButton(this, "Add", QStringLiteral("&Add..."), QStyle::SP_FileDialogNewFolder,
                           "Add screen from Screen Gallery");
    auto *remove = makeButton(this, "Remove", QStringLiteral("&Remove"),
                              QStyle::SP_DialogDiscardButton, "Remove selected screen(s)");
    auto *edit = makeButton(this, "Edit", QStringLiteral("&Edit..."),
                            QStyle::SP_FileDialogDetailedView, "Edit selected screen");
    auto *up = makeButton(this, "Up", QString(), QStyle::SP_ArrowUp, "Move selected screen up");
    auto *down = makeButton(this, "Down", QString(), QStyle::SP_ArrowDown,
                            "Move selected screen down");
    auto *advanced = makeButton(this, "Advanced", QStringLiteral("Ad&vanced"),
                                QStyle::SP_FileDialogContentsView, "Advanced options");

    auto *buttons = new QHBoxLayout;
    for (QPushButton *button : {add, remove, edit, up, down})
        buttons->addWidget(button);
    buttons->addStretch();
    auto *left = new QVBoxLayout;
    auto *listLabel = new QLabel(QStringLiteral("&Screens:"), this);
    listLabel->setBuddy(m_list);
    left->addWidget(listLabel);
    left->addWidget(m_list, 1);
    left->addLayout(buttons);
    auto *right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("Preview:"), this));
    right->addWidget(m_preview, 1);
    auto *advancedRow = new QHBoxLayout;
    advancedRow->addStretch();
    advancedRow->addWidget(advanced);
    right->addLayout(advancedRow);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 0);
    layout->addLayout(right, 1);
    m_list->setMinimumWidth(300);

    // The list's own commands with their keys: the context menu "SCR_MGR".
    addCommand(m_menu, CmdAdd, QStringLiteral("&Add from Gallery..."),
               QKeySequence(Qt::Key_Insert), [this] { OnAdd(); });
    // The ids of these commands are matched again in the table of UpdateButtons(); a new command
    // whose state varies needs a row there too.
    addCommand(m_menu, CmdRemove, QStringLiteral("&Remove"), QKeySequence(Qt::Key_Delete),
               [this] { OnRemove(); });
    addCommand(m_menu, CmdProperties, QStringLiteral("&Properties..."),
               QKeySequence(Qt::CTRL | Qt::Key_P), [this] { OnProperties(); });
    m_menu->addSeparator();
    addCommand(m_menu, CmdMoveUp, QStringLiteral("Move &Up"), QKeySequence(Qt::ALT | Qt::Key_Up),
               [this] { OnMoveUp(); });
    addCommand(m_menu, CmdMoveDown, QStringLiteral("Move &Down"),
               QKeySequence(Qt::ALT | Qt::Key_Down), [this] { OnMoveDown(); });
    m_menu->addSeparator();
    addCommand(m_menu, CmdCut, QStringLiteral("Cu&t"), QKeySequence(Qt::CTRL | Qt::Key_X),
               [this] { OnCut(); });
    addCommand(m_menu, CmdCopy, QStringLiteral("&Copy"), QKeySequence(Qt::CTRL | Qt::Key_C),
               [this] { OnCopy(); });
    addCommand(m_menu, CmdPaste, QStringLiteral("&Paste"), QKeySequence(Qt::CTRL | Qt::Key_V),
               [this] { OnPaste(); });
    m_menu->addSeparator();
    addCommand(m_menu, CmdSelectAll, QStringLiteral("Select &All"),
               QKeySequence(Qt::CTRL | Qt::Key_A), [this] { OnSelectAll(); });
    addCommand(m_menu, CmdSelectNone, QStringLiteral("Select &None"),
               QKeySequence(Qt::CTRL | Qt::Key_U), [this] { OnSelectNone(); });
    m_menu->addSeparator();
    addCommand(m_menu, CmdUndo, QStringLiteral("&Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z),
               [this] { OnUndo(); });
    addCommand(m_menu, CmdRedo, QStringLiteral("&Redo"), QKeySequence(Qt::CTRL | Qt::Key_Y),
               [this] { OnRedo(); });
    m_menu->addSeparator();
    addCommand(m_menu, CmdPreview, QStringLiteral("Pre&view"), QKeySequence(Qt::CTRL | Qt::Key_T),
               [this] { OnPreview(); });
    // A new empty screen: the key only, as on the list of every version.
    addCommand(nullptr, 0, QStringLiteral("New Screen..."), QKeySequence(Qt::CTRL | Qt::Key_F9),
               [this] { OnNewScreen(); });
    m_menu->addSeparator();
    QMenu *contextAdvanced = m_menu->addMenu(QStringLiteral("Ad&vanced"));
    contextAdvanced->setObjectName(QStringLiteral("ContextAdvanced"));

    // The Advanced menu, on its button and inside the context menu.
    for (QMenu *menu : {m_advanced, contextAdvanced}) {
        // The Advanced commands exist twice under the same ids, once for each menu, and each menu
        // has its own export submenu to fill.
        QMenu *exportMenu = menu == m_advanced ? m_advancedExport : m_exportMenu;
        addCommand(menu, CmdAddToGallery, QStringLiteral("&Add to Gallery..."), {},
                   [this] { OnSaveToGallery(); });
        menu->addMenu(exportMenu);
        // This entry belongs to the submenu and not to the page, so the lookups by id pass over it
        // and PrepareMenus() sets its state.
        exportMenu->menuAction()->setProperty("commandId", CmdExportLanguage);
        addCommand(menu, CmdImportLanguage, QStringLiteral("&Import Language..."), {},
                   [this] { OnImportStrings(); });
    }

    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_list, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        // Prepared just before showing, because the selection and the clipboard may have changed
        // since the last time.
        PrepareMenus();
        // The position arrives in the coordinates of the viewport, below the header, so it is
        // mapped from there.
        m_menu->popup(m_list->viewport()->mapToGlobal(at));
    });
    connect(add, &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(remove, &QPushButton::clicked, this, [this] { OnRemove(); });
    connect(edit, &QPushButton::clicked, this, [this] { OnProperties(); });
    connect(up, &QPushButton::clicked, this, [this] { OnMoveUp(); });
    connect(down, &QPushButton::clicked, this, [this] { OnMoveDown(); });
    connect(advanced, &QPushButton::clicked, this, [this] { OnAdvanced(); });
    // A change of selection leaves the rows as they are, so no refill is needed here.
    connect(m_list, &CScreenListCtrl::selectionTouched, this, [this] {
        UpdateButtons();
        UpdatePreview();
    });
    connect(m_list, &CDragAndDropListCtrl::rowMoved, this,
            [this](int insertedAt, int removedFrom) { OnRowDropped(insertedAt, removedFrom); });
    // OnProperties() can return early without refreshing, so the buttons and the preview are
    // updated here as well.
    connect(m_list, &QTableWidget::cellDoubleClicked, this, [this] {
        OnProperties();
        UpdateButtons();
        UpdatePreview();
    });
    m_list->m_commandKey = [this](int key, Qt::KeyboardModifiers modifiers) {
        return runKey(key, modifiers);
    };
}

CScreensManagerPage::~CScreensManagerPage()
{
    // The stored widths are loaded in OnInitDialog(). A page that never got that far has only
    // default widths, and writing them would lose the stored ones.
    if (!IsInitialised())
        return;
    pm::SettingsProfile &profile = pm::windowProfile();
    profile.WriteProfileInt(kWidthSection, "Col0", m_list->horizontalHeader()->sectionSize(0));
    profile.WriteProfileInt(kWidthSection, "Col1", m_list->horizontalHeader()->sectionSize(1));
}

// Makes a command owned by the page. The keys are shown after a tab and kept as the action's data,
// not set as a Qt shortcut; runKey() compares that data when the list gets a key. Without a menu
// the action is attached to the list and is reached by its key alone.
QAction *CScreensManagerPage::addCommand(QMenu *menu, int id, const QString &text,
                                         const QKeySequence &keys, std::function<void()> run)
{
    auto *action = new QAction(keys.isEmpty()
                                   ? text
                                   : text + QLatin1Char('\t')
                                         + keys.toString(QKeySequence::NativeText),
                               this);
    action->setProperty("commandId", id);
    action->setData(QVariant::fromValue(keys));
    if (menu != nullptr)
        menu->addAction(action);
    else
        m_list->addAction(action);
    connect(action, &QAction::triggered, this, [run = std::move(run)] { run(); });
    return action;
}

// Gives the first match, or null. For the Advanced commands, which exist twice, that is only one
// of the two actions.
QAction *CScreensManagerPage::Command(int id) const
{
    for (QAction *action : findChildren<QAction *>()) {
        // findChildren() also goes down into the menus, so the parent test keeps out their own
        // actions, such as the language items.
        if (action->property("commandId").toInt() == id && action->parent() == this)
            return action;
    }
    return nullptr;
}

QPushButton *CScreensManagerPage::Button(const QString &name) const
{
    return findChild<QPushButton *>(name);
}

// Returns true when the key belongs to a command, even a disabled one, so that the list does not
// go on to handle it in its own way.
bool CScreensManagerPage::runKey(int key, Qt::KeyboardModifiers modifiers)
{
    // The keypad flag is removed so that Alt with the keypad's Up matches the stored Alt+Up.
    const QKeySequence pressed(QKeyCombination(modifiers & ~Qt::KeypadModifier,
                                               static_cast<Qt::Key>(key)));
    for (QAction *action : findChildren<QAction *>()) {
        if (action->parent() != this || action->data().value<QKeySequence>() != pressed)
            continue;
        // The states may be old: screens copied elsewhere since the last update make Paste
        // available only after this call.
        UpdateButtons();
        if (action->isEnabled())
            action->trigger();
        return true;
    }
    return false;
}

void CScreensManagerPage::OnInitDialog()
{
    const pm::SettingsProfile &profile = pm::windowProfile();
    QHeaderView *header = m_list->horizontalHeader();
    // The widths 146 and 125 apply while none are stored.
    header->resizeSection(0, profile.GetProfileInt(kWidthSection, "Col0", 146));
    header->resizeSection(1, profile.GetProfileInt(kWidthSection, "Col1", 125));
    m_model.StartHistory();
    // No remembered row means the first. The check below leaves an empty list, or a row past its
    // end, without a selection.
    const int row = m_nSelectedRow < 0 ? 0 : m_nSelectedRow;
    if (m_model.Rows().valid(row)) {
        m_model.Rows().setSelected(row, true);
        m_model.Rows().setFocused(row);
    }
    // Comes after the selection is set in the model, because Refill() copies it to the table.
    m_list->Refill();
    m_list->ScrollToRow(row);
    UpdateButtons();
    UpdatePreview();
}

void CScreensManagerPage::OnSetActive()
{
    // Screens may have been altered while another page was in front, so the old pictures are not
    // reused.
    m_preview->ClearPreviews();
    UpdatePreview();
}

bool CScreensManagerPage::OnKillActive()
{
    // Stores -1 when nothing is selected, which OnInitDialog() takes as the first row.
    m_nSelectedRow = m_model.Rows().firstSelected();
    return true;
}

void CScreensManagerPage::refill()
{
    m_list->Refill();
}

// The common ending of commands that alter the list. The table is refilled first so that its rows
// match the model. The focus goes back to the list because the command keys are handled there and
// would not work from a button.
void CScreensManagerPage::changed()
{
    refill();
    UpdateButtons();
    UpdatePreview();
    m_list->setFocus();
}

// Can be null, so handlers test the result before they use it.
CPMRScreenBase *CScreensManagerPage::singleScreen() const
{
    return m_model.SelectedScreen();
}

// One set of flags from the model drives both the buttons and the actions, so the two cannot
// disagree. Whether the clipboard holds screens is passed in, as the model is not asked to look
// there.
void CScreensManagerPage::UpdateButtons()
{
    const pm::ScreenListCommands c = m_model.Commands(IsClipboardXmlOf(pm::kClipboardScreensRoot));
    // Editing also needs the owner's callback; without it Edit and Properties stay disabled.
    const bool properties = c.properties && static_cast<bool>(m_callbacks.screenProperties);
    Button(QStringLiteral("Remove"))->setEnabled(c.remove);
    Button(QStringLiteral("Edit"))->setEnabled(properties);
    Button(QStringLiteral("Up"))->setEnabled(c.moveUp);
    Button(QStringLiteral("Down"))->setEnabled(c.moveDown);
    // Adding and New Screen are not listed and stay enabled; the export submenus are handled in
    // PrepareMenus().
    const std::pair<int, bool> states[] = {
        {CmdRemove, c.remove},
        {CmdProperties, properties},
        {CmdMoveUp, c.moveUp},
        {CmdMoveDown, c.moveDown},
        {CmdCut, c.cut},
        {CmdCopy, c.copy},
        {CmdPaste, c.paste},
        {CmdSelectAll, c.selectAll},
        {CmdSelectNone, c.selectNone},
        {CmdUndo, c.undo},
        {CmdRedo, c.redo},
        {CmdPreview, c.preview},
        {CmdAddToGallery, c.single},
        {CmdImportLanguage, c.single},
    };
    for (const auto &[id, enabled] : states) {
        // The search does not stop at the first match, because the Advanced commands have two
        // actions for one id.
        for (QAction *action : findChildren<QAction *>()) {
            if (action->parent() == this && action->property("commandId").toInt() == id)
                action->setEnabled(enabled);
        }
    }
}

// Has to run before either menu is shown, as the language items depend on the selected screen.
void CScreensManagerPage::PrepareMenus()
{
    UpdateButtons();
    CPMRScreenBase *screen = singleScreen();
    for (QMenu *menu : {m_exportMenu, m_advancedExport}) {
        pm::FillExportLanguageMenu(*menu, screen, [this](std::size_t i) { OnExportStrings(i); });
        // A screen without language tables leaves the submenu empty, and it is then disabled as
        // well.
        menu->menuAction()->setEnabled(screen != nullptr && !menu->isEmpty());
    }
}

void CScreensManagerPage::UpdatePreview()
{
    // With several rows selected the topmost is shown; with none the preview is given null.
    const int row = m_model.Rows().firstSelected();
    m_preview->ShowScreen(row < 0 ? nullptr : m_model.ScreenAt(row));
}

void CScreensManagerPage::OnAdd()
{
    CAddScreenGallery gallery(m_doc, false, this);
    // The page's phase serves as the mask, so the gallery offers the screens meant for this list.
    gallery.m_VisibilityMask = m_phase;
    if (gallery.exec() != QDialog::Accepted || gallery.m_ChosenFiles.empty())
        return;
    // Counts only what was loaded: three files chosen and one failing give 2, and the good ones
    // are kept.
    std::size_t added = 0;
    for (const std::string &path : gallery.m_ChosenFiles) {
        // Loads straight into the model's own screens, so the model does not know of them until
        // TakeAppended() below.
        if (m_doc.LoadScreenFile(&m_model.Screens(), path, 0))
            ++added;
        else
            pm::showMessageBox(this,
                               QStringLiteral("Failed to add screen: ") + pm::toQString(path),
                               QStringLiteral("Error"), pm::MessageIcon::Error);
    }
    if (added == 0)
        return;
    // Done before TakeAppended(), so the themes are settled when the model takes the new screens
    // over.
    m_doc.Workspace().m_Themes.UpdateScreenThemes(false, "");
    m_model.TakeAppended(added);
    changed();
    // The new screens stand at the end of the list.
    m_list->ScrollToRow(m_model.Rows().count() - 1);
}

void CScreensManagerPage::OnRemove()
{
    // changed() is skipped when nothing was removed.
    if (m_model.RemoveSelected())
        changed();
}

void CScreensManagerPage::OnProperties()
{
    CPMRScreenBase *screen = singleScreen();
    if (screen == nullptr || !m_callbacks.screenProperties)
        return;
    // Noted first, because the list and its selection are rebuilt below.
    const int row = m_model.RowOf(screen);
    // Only a callback that returns true is recorded for undo.
    if (m_callbacks.screenProperties(this, *screen, m_model.Names()))
        m_model.RecordChange();
    // The picture is dropped whatever the callback returned, so UpdatePreview() draws the screen
    // afresh.
    m_preview->DropCurrent();
    // The rows are rebuilt because the dialog may have changed what they show; after that only the
    // edited row is selected again.
    m_model.FillList();
    m_model.SelectNone();
    m_model.Rows().setSelected(row, true);
    m_model.Rows().setFocused(row);
    changed();
    m_list->ScrollToRow(row);
}

void CScreensManagerPage::OnMoveUp()
{
    if (m_model.MoveUp())
        changed();
}

void CScreensManagerPage::OnMoveDown()
{
    if (m_model.MoveDown())
        changed();
}

void CScreensManagerPage::OnRowDropped(int insertedAt, int removedFrom)
{
    // Both rows are passed on just as the list reported them, in the order inserted, then removed.
    m_model.MoveDropped(insertedAt, removedFrom);
    changed();
    m_list->ScrollToRow(m_model.Rows().firstSelected());
}

void CScreensManagerPage::OnCopy()
{
    const std::string text = m_model.CopyText();
    // Empty text leaves the clipboard as it was.
    if (!text.empty())
        SetClipboardText(text);
    // A copy can make Paste available, so the states are refreshed at once.
    UpdateButtons();
}

void CScreensManagerPage::OnCut()
{
    // The copy must come first, since removal takes the selected screens out of the list.
    OnCopy();
    OnRemove();
}

void CScreensManagerPage::OnPaste()
{
    const pm::WaitCursor wait;
    // A result of 0 means nothing was pasted, and the list and its scroll position are left alone.
    if (m_model.Paste(GetClipboardText()) > 0) {
        changed();
        m_list->ScrollToRow(m_model.Rows().focusedRow());
    }
}

void CScreensManagerPage::OnSelectAll()
{
    m_model.SelectAll();
    // Keeps a focused row the author already has; the first row is taken only when there is none.
    if (m_model.Rows().focusedRow() < 0)
        m_model.Rows().setFocused(0);
    // Only the selection differs, so it is pushed without refilling the rows.
    m_list->PushSelection();
    UpdateButtons();
    UpdatePreview();
}

void CScreensManagerPage::OnSelectNone()
{
    m_model.SelectNone();
    // The focus is cleared in the model as well, not just the selection.
    m_model.Rows().setFocused(-1);
    m_list->PushSelection();
    UpdateButtons();
    UpdatePreview();
}

void CScreensManagerPage::OnUndo()
{
    const pm::WaitCursor wait;
    // False means there was no step to take, and the pictures can stay.
    if (!m_model.UndoStep())
        return;
    // The screens were made anew from the snapshot.
    m_preview->ClearPreviews();
    changed();
}

void CScreensManagerPage::OnRedo()
{
    const pm::WaitCursor wait;
    if (!m_model.RedoStep())
        return;
    // Cleared as after an undo, and before changed() asks the preview for a screen again.
    m_preview->ClearPreviews();
    changed();
}

void CScreensManagerPage::OnPreview()
{
    CPMRScreenBase *screen = singleScreen();
    if (screen == nullptr)
        return;
    m_doc.PreviewScreen(screen, pm::screenController());
    UpdateButtons();
    // Gives the keys back to the list after the preview.
    m_list->setFocus();
}

void CScreensManagerPage::OnNewScreen()
{
    CCreateScreenDialog dialog(this);
    dialog.m_strName = "Screen ID";
    // The dialog refuses a Name that is in this list, so the proposed one has to be changed if it
    // is taken already.
    dialog.m_UsedNames = m_model.Names();
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The dialog's type and Name are valid only after OK. The project's languages are handed over
    // for the new screen.
    if (m_model.AddNewScreen(dialog.m_nType, dialog.m_strName, &m_doc.m_Content.m_Languages))
        changed();
}

void CScreensManagerPage::OnSaveToGallery()
{
    CPMRScreenBase *screen = singleScreen();
    if (screen == nullptr)
        return;
    // Saving also changes the screen, which then carries the entry's name as its template, so it
    // is recorded like an edit.
    if (pm::SaveScreenToGallery(this, *screen, false))
        m_model.RecordChange();
    m_list->setFocus();
}

// The screen is looked up again when the item is triggered. Export only reads it, so nothing is
// recorded.
void CScreensManagerPage::OnExportStrings(std::size_t index)
{
    if (CPMRScreenBase *screen = singleScreen())
        pm::ExportScreenLanguage(this, *screen, index, m_doc.Workspace().m_Preferences);
}

void CScreensManagerPage::OnImportStrings()
{
    CPMRScreenBase *screen = singleScreen();
    if (screen == nullptr)
        return;
    // A cancelled or failed import returns false and leaves history and preview alone.
    if (pm::ImportScreenLanguage(this, *screen, m_doc.Workspace().m_Preferences)) {
        m_model.RecordChange();
        // Dropped before UpdatePreview(), or the picture with the old texts could be shown again.
        // The list shows only ID and type, so it needs no refill.
        m_preview->DropCurrent();
        UpdatePreview();
    }
}

void CScreensManagerPage::OnAdvanced()
{
    // The menu is opened from the button's upper right corner, after its states and language items
    // were brought up to date.
    PrepareMenus();
    if (QPushButton *button = Button(QStringLiteral("Advanced")))
        m_advanced->popup(button->mapToGlobal(QPoint(button->width(), 0)));
    // popup() returns at once, so this runs while the menu is still open.
    m_list->setFocus();
}
