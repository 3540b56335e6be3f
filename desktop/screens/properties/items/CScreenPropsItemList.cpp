// Before Qt: the XML document has a member named as one of Qt's keywords.
#include "desktop/screens/properties/items/ItemEditorAccess.h"

#include "desktop/screens/properties/items/CScreenPropsItemList.h"

#include "desktop/screens/properties/items/CItemListView.h"
#include "desktop/screens/properties/items/CNumberSpinEdit.h"

#include "desktop/common/controls/CLanguageSelectorComboBox.h"
#include "desktop/common/controls/CPMREdit.h"
#include "desktop/common/interaction/QtText.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

using namespace pm;

namespace {

// One row per command: the menu shows the text and key, and handleKey compares the same key and
// modifiers, so a change here reaches both. The rows are indexed by the Command value and have to
// stay in its order.
struct CommandEntry
{
    const char *text;
    Qt::KeyboardModifiers modifiers;
    Qt::Key key;
};

constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers kAlt = Qt::AltModifier;
constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;

// The entries of the "GENERAL" menu, in Command order, with their keys.
const CommandEntry kCommands[] = {
    {"&Undo", kCtrl, Qt::Key_Z},         {"&Redo", kCtrl, Qt::Key_Y},
    {"Cu&t", kCtrl, Qt::Key_X},          {"&Copy", kCtrl, Qt::Key_C},
    {"&Paste", kCtrl, Qt::Key_V},        {"Select &all", kCtrl, Qt::Key_A},
    {"Select &none", kCtrl, Qt::Key_U},  {"A&dd", kNone, Qt::Key_Insert},
    {"D&elete", kNone, Qt::Key_Delete},  {"Move u&p", kAlt, Qt::Key_Up},
    {"Move do&wn", kAlt, Qt::Key_Down},  {"P&roperties", kCtrl, Qt::Key_P},
};

} // namespace

// The list keeps a reference to the editor, so the editor is stored first; the list in turn has to
// exist before build, which puts it into the layout and connects to it.
CScreenPropsItemList::CScreenPropsItemList(LanguageChoice languages,
                                           std::unique_ptr<ItemEditorAccess> editor,
                                           const std::vector<ItemColumn> &columns,
                                           std::string widthSection, const char *itemGroupTitle,
                                           const ToolTips &tips, QWidget *parent)
    : CBWPropertyPage(parent), m_languages(languages), m_editor(std::move(editor))
{
    m_list = new CItemListView(*m_editor, columns, std::move(widthSection), this);
    m_list->setObjectName(QStringLiteral("ItemList"));
    build(itemGroupTitle, tips);
}

// Defined where ItemEditorAccess is a complete type, as deleting it through a unique_ptr requires.
CScreenPropsItemList::~CScreenPropsItemList() = default;

void CScreenPropsItemList::build(const char *itemGroupTitle, const ToolTips &tips)
{
    auto *layout = new QVBoxLayout(this);

    auto *description = new QGroupBox(QStringLiteral("Description"), this);
    auto *grid = new QGridLayout(description);
    m_top = new CPMREdit(description);
    m_top->setObjectName(QStringLiteral("TopInstructions"));
    m_bottom = new CPMREdit(description);
    m_bottom->setObjectName(QStringLiteral("BottomInstructions"));
    auto *topLabel = new QLabel(QStringLiteral("&Top instructions:"), description);
    topLabel->setBuddy(m_top);
    auto *bottomLabel = new QLabel(QStringLiteral("&Bottom instructions:"), description);
    bottomLabel->setBuddy(m_bottom);
    grid->addWidget(topLabel, 0, 0);
    grid->addWidget(m_top, 0, 1);
    grid->addWidget(bottomLabel, 1, 0);
    grid->addWidget(m_bottom, 1, 1);
    layout->addWidget(description);

    auto *middle = new QHBoxLayout;
    layout->addLayout(middle, 1);
    auto *items = new QGroupBox(QString::fromLatin1(itemGroupTitle), this);
    auto *itemsLayout = new QVBoxLayout(items);
    itemsLayout->addWidget(m_list, 1);
    auto *buttonRow = new QHBoxLayout;
    // The four arrays here and the tips run in parallel, one entry per button. A new or moved
    // button has to change in all of them and in the index names that UpdateListButtons uses.
    const char *captions[] = {"&Add...", "&Remove", "&Edit...", "", ""};
    const QStyle::StandardPixmap icons[] = {
        QStyle::SP_FileDialogNewFolder, QStyle::SP_DialogDiscardButton,
        QStyle::SP_FileDialogDetailedView, QStyle::SP_ArrowUp, QStyle::SP_ArrowDown};
    const Command runs[] = {Add, Delete, Properties, MoveUp, MoveDown};
    const char *names[] = {"AddItem", "RemoveItem", "EditItem", "MoveItemUp", "MoveItemDown"};
    for (int i = 0; i < ButtonCount; ++i) {
        auto *button = new QPushButton(style()->standardIcon(icons[i]),
                                       QString::fromLatin1(captions[i]), items);
        button->setObjectName(QString::fromLatin1(names[i]));
        button->setToolTip(QString::fromLatin1(tips[static_cast<std::size_t>(i)]));
        // In a dialog a push button is auto-default unless told otherwise, and Enter could then
        // press it.
        button->setAutoDefault(false);
        const Command command = runs[i];
        connect(button, &QPushButton::clicked, this, [this, command] { RunCommand(command); });
        buttonRow->addWidget(button);
        m_buttons[static_cast<std::size_t>(i)] = button;
        // The stretch sets the two arrow buttons apart at the right end of the row.
        if (i == EditButton)
            buttonRow->addStretch(1);
    }
    itemsLayout->addLayout(buttonRow);
    middle->addWidget(items, 1);
    // The column stays empty until a derived page calls OptionsGroup.
    m_optionsColumn = new QVBoxLayout;
    middle->addLayout(m_optionsColumn);

    // Both callbacks ignore the language they are passed: saving uses the one the editor holds,
    // and loading asks the selector for its selection.
    m_language = pm::addLanguageRow(
        this, layout, [this](CPMRLanguageMap *) { SaveToScreen(); },
        [this](CPMRLanguageMap *) { LoadFromScreen(); });
    m_list->SetKeyHandler([this](QKeyEvent *event) { return handleKey(event); });
    connect(m_list, &CItemListView::selectionTouched, this, [this] { UpdateListButtons(); });
    // The row is not needed, because the list has already passed its selection to the editor, and
    // Properties works on that selection.
    connect(m_list, &CItemListView::editRequested, this,
            [this](int) { RunCommand(Properties); });
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_list, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        // The menu runs until it is closed and is then deleted here, so menus don't pile up under
        // the page.
        std::unique_ptr<QMenu> menu(CreateContextMenu(this));
        // For a scrolling widget Qt gives the position in viewport coordinates, so it is mapped
        // from the viewport and not from the list.
        menu->exec(m_list->viewport()->mapToGlobal(at));
    });
}

// The box is created on the first call and returned again on later ones, so pages without options
// show none.
QGroupBox *CScreenPropsItemList::OptionsGroup()
{
    if (m_options == nullptr) {
        m_options = new QGroupBox(QStringLiteral("Options"), this);
        m_optionsColumn->addWidget(m_options, 1);
    }
    return m_options;
}

// The field keeps its own limits, which TakeNumber reads back later. The label is its buddy, so
// the letter marked in the label moves the focus to the field.
CNumberSpinEdit *CScreenPropsItemList::AddNumberOption(QGridLayout &grid, int row,
                                                      const char *label, int low, int high,
                                                      const char *name)
{
    auto *field = new CNumberSpinEdit(low, high, OptionsGroup());
    field->setObjectName(QString::fromLatin1(name));
    auto *caption = new QLabel(QString::fromLatin1(label), OptionsGroup());
    caption->setBuddy(field);
    grid.addWidget(caption, row, 0);
    grid.addWidget(field, row, 1);
    return field;
}

// Takes three grid rows starting at the given one: heading, vertical, horizontal. Index 0 of the
// result is vertical and 1 is horizontal. The two buttons share a parent, which makes Qt treat
// them as exclusive.
std::array<QRadioButton *, 2> CScreenPropsItemList::AddLayoutOption(QGridLayout &grid, int row)
{
    grid.addWidget(new QLabel(QStringLiteral("Layout:"), OptionsGroup()), row, 0, 1, 2);
    std::array<QRadioButton *, 2> buttons{
        new QRadioButton(QStringLiteral("&Vertical"), OptionsGroup()),
        new QRadioButton(QStringLiteral("&Horizontal"), OptionsGroup())};
    grid.addWidget(buttons[0], row + 1, 0, 1, 2);
    grid.addWidget(buttons[1], row + 2, 0, 1, 2);
    return buttons;
}

// The value is written only after both tests pass. In a field of 1 to 500, "abc" is refused as no
// integer and 900 as out of range, and the old value stays in both cases.
bool CScreenPropsItemList::TakeNumber(CNumberSpinEdit *field, std::int32_t &value)
{
    const std::optional<int> typed = field->Number();
    if (!typed)
        return Refuse(field, QStringLiteral("Please enter an integer."));
    const Status range = checkIntegerRange(*typed, field->Low(), field->High());
    if (!range.ok())
        return Refuse(field, toQString(range.message()));
    value = *typed;
    return true;
}

void CScreenPropsItemList::OnInitDialog()
{
    // The selector needs its languages before the current one can be shown, and the editor needs
    // its language before the first load.
    m_language->Attach(&m_languages.languages, &m_languages.current);
    selectCurrentLanguage();
    reloadAll();
}

void CScreenPropsItemList::OnSetActive()
{
    selectCurrentLanguage();
    // Coming back: the other pages may have changed the screen.
    if (m_loadedOnce)
        LoadFromScreen();
    m_loadedOnce = true;
}

bool CScreenPropsItemList::OnKillActive() { return SaveToScreen(); }

bool CScreenPropsItemList::SaveToScreen()
{
    // The options go first because they can be refused: a bad number stops the save before the
    // instructions or the items are stored.
    if (!StoreOptions())
        return false;
    storeInstructions();
    const Status saved = m_editor->Save();
    if (!saved.ok())
        return Refuse(m_list, toQString(saved.message()));
    return true;
}

// The editor reloads first, since the options, instructions and rows are all read from it. The
// buttons come last because their state depends on the items and the selection.
void CScreenPropsItemList::reloadAll()
{
    m_editor->Reload();
    LoadOptions();
    ItemsChanged();
    loadInstructions();
    m_list->Refill();
    UpdateListButtons();
}

void CScreenPropsItemList::LoadFromScreen()
{
    // Without a selected language the editor keeps the one it has, and the page still reloads.
    const CPMRLanguageMap *language = m_language->GetSelectedLanguage();
    if (language != nullptr)
        m_editor->SelectLanguage(language->m_primary, language->m_secondary);
    reloadAll();
}

// Brings the selector to the shared current language and then the editor to the same one. Texts
// loaded before this call would belong to the earlier language.
void CScreenPropsItemList::selectCurrentLanguage()
{
    m_language->ShowCurrentLanguage();
    if (const CPMRLanguageMap *language = m_language->LanguageAt(m_language->currentIndex()))
        m_editor->SelectLanguage(language->m_primary, language->m_secondary);
}

void CScreenPropsItemList::loadInstructions()
{
    const InstructionTexts texts = m_editor->LoadInstructions();
    m_top->setText(toQString(texts.top));
    m_bottom->setText(toQString(texts.bottom));
}

// The texts go to the editor, not straight to the screen; SaveToScreen follows with the editor's
// Save.
void CScreenPropsItemList::storeInstructions()
{
    m_editor->StoreInstructions({toUtf8(m_top->text()), toUtf8(m_bottom->text())});
}

// The buttons, the context menu and RunCommand all ask here, so a command has a single rule
// wherever it is started.
bool CScreenPropsItemList::IsCommandEnabled(Command command) const
{
    const ItemEditorAccess &editor = *m_editor;
    switch (command) {
    case Undo: return editor.CanUndo();
    case Redo: return editor.CanRedo();
    // These four share one test, the editor's CanDelete.
    case Cut:
    case Copy:
    case SelectNone:
    case Delete: return editor.CanDelete();
    case Paste: return editor.CanPaste();
    // Off when every row is already selected, which includes an empty list, where both counts are
    // 0.
    case SelectAll: return static_cast<int>(editor.Selected().size()) != editor.RowCount();
    case Add: return editor.CanAdd();
    case MoveUp: return editor.CanMoveUp();
    case MoveDown: return editor.CanMoveDown();
    case Properties: return editor.CanEdit();
    case CommandCount: break;
    }
    return false;
}

void CScreenPropsItemList::RunCommand(Command command)
{
    // Keys and double clicks arrive without any check, so a disabled command is stopped here.
    if (!IsCommandEnabled(command))
        return;
    ItemEditorAccess &editor = *m_editor;
    switch (command) {
    case Undo:
    case Redo:
        // The page's values go with the items the history brings back.
        if (!StoreOptions())
            return;
        storeInstructions();
        // When the history did not move, the list is left alone.
        if (command == Undo ? editor.Undo() : editor.Redo()) {
            ItemsChanged();
            m_list->Refill();
        }
        break;
    case Cut:
        editor.Cut();
        m_list->Refill();
        ItemsChanged();
        break;
    case Copy:
        editor.Copy();
        break;
    case Paste:
    case Delete:
        // Both calls return a count, and at 0 the list needs no refill.
        if ((command == Paste ? editor.Paste() : editor.Delete()) > 0) {
            m_list->Refill();
            ItemsChanged();
        }
        break;
    case SelectAll:
        editor.SelectAll();
        m_list->ShowSelection();
        break;
    case SelectNone:
        editor.SelectNone();
        m_list->ShowSelection();
        break;
    case Add:
    case Properties:
        // The dialog may choose another language: the instructions typed here
        // go into their own first.
        storeInstructions();
        if (command == Add)
            editor.Add();
        else
            editor.Properties();
        // Runs whatever the dialog's outcome, as even a cancelled one may have changed the
        // language.
        afterDialog();
        break;
    case MoveUp:
    case MoveDown:
        // A move changes only the order, so ItemsChanged is not called.
        if (command == MoveUp ? editor.MoveUp() : editor.MoveDown())
            m_list->Refill();
        break;
    case CommandCount:
        break;
    }
    afterCommand();
}

void CScreenPropsItemList::afterDialog()
{
    // The page shows the language the dialog left current.
    selectCurrentLanguage();
    loadInstructions();
    ItemsChanged();
    m_list->Refill();
}

void CScreenPropsItemList::afterCommand()
{
    // A click on a button takes the focus away; giving it back lets the command keys work again,
    // as handleKey only sees keys pressed on the list.
    m_list->setFocus(Qt::OtherFocusReason);
    UpdateListButtons();
}

void CScreenPropsItemList::UpdateListButtons()
{
    m_buttons[AddButton]->setEnabled(IsCommandEnabled(Add));
    m_buttons[RemoveButton]->setEnabled(IsCommandEnabled(Delete));
    m_buttons[EditButton]->setEnabled(IsCommandEnabled(Properties));
    m_buttons[UpButton]->setEnabled(IsCommandEnabled(MoveUp));
    m_buttons[DownButton]->setEnabled(IsCommandEnabled(MoveDown));
}

// The caller deletes the menu. Entries are enabled or disabled once, as it is built, so it has to
// be made anew each time it is shown.
QMenu *CScreenPropsItemList::CreateContextMenu(QWidget *parent)
{
    auto *menu = new QMenu(parent);
    menu->setTitle(QStringLiteral("GENERAL"));
    for (int i = 0; i < CommandCount; ++i) {
        // The loop index serves both as the command and as its row in kCommands.
        const auto command = static_cast<Command>(i);
        QAction *action = menu->addAction(QString::fromLatin1(kCommands[i].text));
        action->setShortcut(QKeySequence(QKeyCombination(kCommands[i].modifiers,
                                                         kCommands[i].key)));
        action->setEnabled(IsCommandEnabled(command));
        connect(action, &QAction::triggered, this, [this, command] { RunCommand(command); });
        // The separators split the menu into history, clipboard, selection, add and delete, moves,
        // and properties.
        if (command == Redo || command == Paste || command == SelectNone
            || command == Delete || command == MoveDown)
            menu->addSeparator();
    }
    return menu;
}

// Returns true for a key that belongs to a command even if RunCommand finds it disabled, so Delete
// with nothing to delete doesn't fall through to the base list.
bool CScreenPropsItemList::handleKey(QKeyEvent *event)
{
    const int key = event->key();
    // Shift is kept in the comparison, so Ctrl+Shift+Z does not count as Ctrl+Z.
    const Qt::KeyboardModifiers modifiers =
        event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier
                              | Qt::KeypadModifier);
    // The arrows of the keypad are the arrows.
    const Qt::KeyboardModifiers pressed = modifiers & ~Qt::KeypadModifier;
    for (int i = 0; i < CommandCount; ++i) {
        if (key == kCommands[i].key && pressed == kCommands[i].modifiers) {
            RunCommand(static_cast<Command>(i));
            return true;
        }
    }
    return false;
}
