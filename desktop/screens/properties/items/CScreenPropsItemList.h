#pragma once

#include "desktop/screens/properties/core/items/ItemMembers.h"
#include "desktop/common/controls/LanguageChoice.h"
#include "desktop/common/sheets/CBWPropertyPage.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class CItemListView;
class CNumberSpinEdit;
class QGridLayout;
class QRadioButton;
class CLanguageSelectorComboBox;
class CPMRLanguageMap;
class QGroupBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QVBoxLayout;

namespace pm {
class ItemEditorAccess;
}

// What the five item list pages share (the Settings pages of the Buttons,
// Check Boxes, Radio Buttons, Combo Boxes and Edit Fields screens): the top
// and bottom instructions, the item list with Add, Remove, Edit, Move Up and
// Move Down, its keys and its context menu ("GENERAL": undo, redo, the
// clipboard, selection and the list commands), the member's options and the
// language selector. The items, their undo and their clipboard are the
// editor's; the page shows them and runs its commands.
//
// The page edits the screen in place: Add, Remove and Paste change its item
// list at once, the item dialogs its texts; the order, the items' settings,
// the options and the instructions reach it when the page is left, when the
// language selector opens, and after undo and redo.
class CScreenPropsItemList : public CBWPropertyPage
{
    Q_OBJECT

public:
    // The menu entries, in menu order.
    enum Command {
        Undo, Redo, Cut, Copy, Paste, SelectAll, SelectNone, Add, Delete, MoveUp, MoveDown,
        Properties, CommandCount
    };
    // The five list buttons.
    enum ListButton { AddButton, RemoveButton, EditButton, UpButton, DownButton, ButtonCount };

    // The member's tool tips of the five list buttons, in ListButton order.
    using ToolTips = std::array<const char *, ButtonCount>;

    ~CScreenPropsItemList() override;

    void OnInitDialog() override;
    void OnSetActive() override;
    bool OnKillActive() override;

    // Runs a command as its menu entry does (nothing when it is disabled).
    void RunCommand(Command command);
    bool IsCommandEnabled(Command command) const;
    // The "GENERAL" menu with its entries enabled as the list stands; the
    // caller owns it.
    QMenu *CreateContextMenu(QWidget *parent);

    CItemListView *List() const { return m_list; }
    QPushButton *Button(ListButton button) const { return m_buttons[button]; }
    QLineEdit *TopInstructions() const { return m_top; }
    QLineEdit *BottomInstructions() const { return m_bottom; }
    CLanguageSelectorComboBox *LanguageSelector() const { return m_language; }
    pm::ItemEditorAccess &Editor() const { return *m_editor; }

protected:
    CScreenPropsItemList(LanguageChoice languages, std::unique_ptr<pm::ItemEditorAccess> editor,
                         const std::vector<pm::ItemColumn> &columns, std::string widthSection,
                         const char *itemGroupTitle, const ToolTips &tips, QWidget *parent);

    const LanguageChoice &Languages() const { return m_languages; }
    // The member's options group (made on first use, at the right of the list).
    QGroupBox *OptionsGroup();
    // A labelled number field with arrows within low to high, at the row.
    CNumberSpinEdit *AddNumberOption(QGridLayout &grid, int row, const char *label, int low,
                                     int high, const char *name);
    // The two layout buttons (down the columns, across), at the row.
    std::array<QRadioButton *, 2> AddLayoutOption(QGridLayout &grid, int row);
    // The field's whole integer within its range; else the author is told
    // why, the field keeps the focus and the value stays (false).
    bool TakeNumber(CNumberSpinEdit *field, std::int32_t &value);
    // The member's options: shown from the editor's values, and taken back
    // (false after telling the author why a value is refused).
    virtual void LoadOptions() {}
    virtual bool StoreOptions() { return true; }
    // The member's controls that follow the items (the Radio Buttons page's
    // default choice).
    virtual void ItemsChanged() {}

    // Everything into the screen; false when an option was refused.
    bool SaveToScreen();
    // Items, options and instructions from the screen in the current language.
    void LoadFromScreen();

private:
    void build(const char *itemGroupTitle, const ToolTips &tips);
    bool handleKey(class QKeyEvent *event);
    void afterCommand();
    void afterDialog();
    void UpdateListButtons();
    void selectCurrentLanguage();
    // The items, options and instructions of the screen's selected language
    // shown afresh.
    void reloadAll();
    void loadInstructions();
    void storeInstructions();

    LanguageChoice m_languages;
    std::unique_ptr<pm::ItemEditorAccess> m_editor;
    CItemListView *m_list = nullptr;
    std::array<QPushButton *, ButtonCount> m_buttons{};
    QLineEdit *m_top = nullptr;
    QLineEdit *m_bottom = nullptr;
    QGroupBox *m_options = nullptr;
    QVBoxLayout *m_optionsColumn = nullptr;
    CLanguageSelectorComboBox *m_language = nullptr;
    bool m_loadedOnce = false;
};
