// The Settings pages of the Buttons, Check Boxes, Radio Buttons, Combo Boxes
// and Edit Fields screens as the author meets them: opened from Screen
// Properties with the program's pages, their items added, edited, moved,
// copied, pasted and removed by keys, buttons and the context menu, then the
// sheet confirmed or cancelled; the item dialogs, their checks and their
// languages.

// Before Qt: the XML document has a member named as one of Qt's keywords.
#include "foundation/xml/XmlDocument.h"
#include "desktop/screens/properties/core/items/ItemListEditor.h"
#include "desktop/screens/properties/core/items/ItemRecords.h"
#include "desktop/screens/properties/items/ItemEditorAccess.h"

#include "desktop/designer/sheets/InstalledScreenPropertyPages.h"
#include "desktop/screens/properties/CScreenPropsPropertySheet.h"
#include "desktop/screens/properties/ScreenPropertiesDisplayer.h"
#include "desktop/screens/properties/items/CItemListView.h"
#include "desktop/screens/properties/items/CNumberSpinEdit.h"
#include "desktop/screens/properties/items/CScreenPropsButtons.h"
#include "desktop/screens/properties/items/CScreenPropsCheckBoxes.h"
#include "desktop/screens/properties/items/CScreenPropsComboBoxes.h"
#include "desktop/screens/properties/items/CScreenPropsEditFields.h"
#include "desktop/screens/properties/items/CScreenPropsRadioButtons.h"
#include "desktop/screens/properties/items/dialogs/CScreenButtonProps.h"
#include "desktop/screens/properties/items/dialogs/CScreenCheckBoxProps.h"
#include "desktop/screens/properties/items/dialogs/CScreenComboBoxProps.h"
#include "desktop/screens/properties/items/dialogs/CScreenEditFieldProps.h"
#include "desktop/screens/properties/items/dialogs/CScreenRadioButtonProps.h"

#include "document/CDesignDoc.h"
#include "foundation/files/CDirectoryManager.h"
#include "platform/Archive.h"
#include "platform/Clipboard.h"
#include "platform/MemoryFile.h"
#include "project/shell/DesignApplication.h"
#include "project/shell/ScreenController.h"
#include "desktop/screens/editor/preview/CScreenCanvasWnd.h"
#include "desktop/screens/editor/preview/QtScreenController.h"
#include "desktop/screens/editor/preview/ScreenDisplayServices.h"
#include "project/screens/controls/CPMRCtrlBase.h"
#include "project/screens/languages/CPMRMessageDuplicator.h"
#include "project/screens/screens/CPMRScreenBase.h"
#include "project/screens/screens/CPMRScreenButtons.h"
#include "project/screens/screens/CPMRScreenCheckBoxes.h"
#include "project/screens/screens/CPMRScreenComboBoxes.h"
#include "project/screens/screens/CPMRScreenEditFields.h"
#include "project/screens/screens/CPMRScreenRadioButtons.h"
#include "project/screens/screens/MultiItemScreen.h"
#include "project/screens/screens/ScreenFactory.h"
#include "project/screens/screens/ScreenProjectServices.h"
#include "desktop/common/controls/CLanguageSelectorComboBox.h"
#include "desktop/common/help/ContextHelp.h"
#include "desktop/common/interaction/WindowProfile.h"

#include "support/TestSupport.h"
#include "support/ui/GoldenImage.h"
#include "support/ui/ModalDialogDriver.h"
#include "support/ui/QtTestEnvironment.h"
#include "support/ui/SampleDocument.h"
#include "support/ui/UserInput.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QContextMenuEvent>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

using namespace pm;
using namespace pm::test;
using Page = CScreenPropsItemList;

namespace {

// The document's languages and its current one, as the item dialogs take them.
LanguageChoice languagesOf(CDesignDoc &doc)
{
    return {doc.m_Content.m_Languages, doc.Workspace().m_CurrentDesignLanguage};
}

// Screens see no previews here.
class NoPreview : public CScreenController
{
public:
    void Run(const std::vector<std::unique_ptr<CPMRScreenBase>> &, std::string_view) override {}
};

// The sample project open in a document with a second language, German, and
// the program's Screen Properties pages installed.
struct ItemsProject : SampleDocument
{
    // The base class and the members below are already built when this body runs, so the services
    // have been given the document before the sample is opened in it and German is added.
    ItemsProject()
    {
        EXPECT_NE(testApplication(), nullptr);
        openSample();
        addGerman();
    }

    // A new screen of the type with no items listed.
    std::unique_ptr<CPMRScreenBase> screen(int type)
    {
        // The type numbers are the ones in kMembers, for instance 165 for Buttons and 150 for
        // Check Boxes.
        std::unique_ptr<CPMRScreenBase> made = CreateScreenOfType(type, 0);
        EXPECT_NE(made, nullptr);
        made->m_Name = "Items";
        made->SyncLanguages(&doc->m_Content.m_Languages);
        doc->Workspace().m_Themes.ApplyTheme(made.get(), nullptr);
        // A cast to a reference throws std::bad_cast when the type is not one with a list of
        // items, so a wrong type number ends the test here.
        auto &items = dynamic_cast<MultiItemScreen &>(*made);
        // The slots and the count are cleared together. They describe one list, and listItems()
        // below sets them as a pair too.
        std::fill(items.m_ItemNumbers.begin(), items.m_ItemNumbers.end(),
                  MultiItemScreen::kNoItem);
        items.m_ItemCount = 0;
        return made;
    }

    // Members are built in the order they are declared, after the base class, so the base has to
    // provide the document that is dereferenced here.
    ScopedScreenProjectServices project{*doc};
    ScreenDisplayServices display;
    NoPreview preview;
    // Declared after the object it is given. Members are destroyed in reverse order, so the
    // installer goes before the controller it refers to; the pages and the clipboard below are
    // paired in the same way.
    ScopedScreenController previewInstalled{preview};
    ScreenPropertyPages pages = programScreenPropertyPages();
    ScopedScreenPropertyPages pagesInstalled{pages};
    // Each test starts with an empty clipboard of its own.
    MemoryClipboard clipboard;
    ScopedClipboard clipboardInstalled{clipboard};
};

// The modal driver hands over a plain QWidget. If another dialog came up instead of the sheet, the
// failure names its class.
CScreenPropsPropertySheet &sheetOf(QWidget &dialog)
{
    auto *sheet = qobject_cast<CScreenPropsPropertySheet *>(&dialog);
    EXPECT_NE(sheet, nullptr) << dialog.metaObject()->className();
    return *sheet;
}

// The sheet's Settings page, shown; null when the sheet has none.
Page *settingsPage(CBWResizePropSheet &sheet)
{
    // Finds the page by its class, not by its tab title, so one function serves all five members.
    // It also makes the page active, which is why a test may call it again just to come back from
    // another tab.
    for (int i = 0; i < sheet.GetPageCount(); ++i) {
        if (auto *page = qobject_cast<Page *>(sheet.GetPage(i))) {
            sheet.SetActivePage(i);
            return page;
        }
    }
    return nullptr;
}

// Changes the active page by its tab title. A title that matches no tab leaves the current page
// where it is.
void showTab(CBWResizePropSheet &sheet, const QString &title)
{
    for (int i = 0; i < sheet.GetPageCount(); ++i) {
        if (sheet.TabControl()->tabText(i) == title)
            sheet.SetActivePage(i);
    }
}

// Presses the real button, so the sheet's own checks run and may refuse to close. A test of a
// refused value relies on the sheet still being open after this call.
void clickOk(CBWResizePropSheet &sheet) { sheet.Buttons()->button(QDialogButtonBox::Ok)->click(); }
void clickCancel(CBWResizePropSheet &sheet)
{
    sheet.Buttons()->button(QDialogButtonBox::Cancel)->click();
}

// Opens Screen Properties on the screen and runs the action on its Settings
// page; the result of the sheet.
bool onSettingsPage(ItemsProject &p, CPMRScreenBase &screen,
                    const std::function<void(CScreenPropsPropertySheet &, Page &)> &action)
{
    // An ASSERT inside the lambda returns from the lambda alone and not from this function. The
    // flag lets the code after the sheet tell that the page was found and the action was started.
    bool reached = false;
    // The driver has to exist before the sheet opens, because the call that opens it does not
    // return until the sheet is closed. The action therefore has to close the sheet itself, with
    // clickOk() or clickCancel() as its last step.
    ModalDialogDriver driver(
        [&](QWidget &dialog) {
            CScreenPropsPropertySheet &sheet = sheetOf(dialog);
            Page *page = settingsPage(sheet);
            ASSERT_NE(page, nullptr) << "no Settings page";
            reached = true;
            action(sheet, *page);
        },
        20000);
    // True after OK and false after Cancel. Tests that go on to compare the screen's contents read
    // the screen after this point, when the sheet has finished with it.
    const bool ok = runScreenProperties(nullptr, *p.doc, screen, {screen.m_Name});
    EXPECT_TRUE(reached);
    EXPECT_FALSE(driver.timedOut());
    return ok;
}

std::string message(CPMRScreenBase &screen, const char *language, const std::string &id)
{
    for (const auto &table : screen.GetLanguages()) {
        if (table->m_map.m_name == language) {
            for (const auto &entry : table->m_messages) {
                if (entry->m_id == id)
                    return entry->m_text;
            }
        }
    }
    return "<none>";
}

// Writes the whole screen through its own serialization, so two results can be compared to show
// that nothing stored has changed. The bytes are copied into the returned string, as the memory
// file ends with this function.
std::string bytesOf(CPMRScreenBase &screen)
{
    MemoryFile image;
    Archive ar(image, Archive::Store);
    screen.Serialize(ar);
    return std::string(image.bytes());
}

// A message box the next step shows, answered with OK.
std::function<void(QWidget &)> answerMessage(QString &text)
{
    // The string is captured by reference, so it has to outlive the driver that holds this
    // function. Callers declare it before the driver, and outside the sheet's action when they
    // check it afterwards.
    return [&text](QWidget &dialog) {
        auto *box = qobject_cast<QMessageBox *>(&dialog);
        ASSERT_NE(box, nullptr) << dialog.metaObject()->className();
        // The text is read before the click, since the click ends the box.
        text = box->text();
        EXPECT_TRUE(clickButton(dialog, QStringLiteral("OK")));
    };
}

// What differs between the five members in these tests.
struct Member
{
    const char *name;
    int type;
    // The control ID of item number 0; item n has the control baseId + n. For Buttons number 3 is
    // control 121 + 3 = 124.
    int baseId;
    // How many items the screen can list. The numbers run from 0 to limit - 1, so Buttons uses 0
    // to 5.
    int limit;
    // The item's text the tests type: its message id format.
    const char *textFormat;
    // The format of the name shown in the ID column. Like the text format it counts from one, so
    // item number 0 of Buttons reads CTRL_BUTTON_01.
    const char *constantFormat;
    // The profile section of the list's widths and the ID column's width.
    const char *widthSection;
    // The expected width of the ID column while the profile holds no width for it. The first test
    // widens the column by 20 and looks for the sum in the profile.
    int idWidth;
    const char *addTip;
    // The topic of the sheet while this member's Settings page is active, as opposed to the topic
    // of the item's own dialog in the next field.
    const char *helpTopic;
    const char *dialogHelpTopic;
};

// One row for each member; the parameterized tests run once per row. Tests for a single member
// repeat the type and base ID as plain numbers, so a change here has to be made there too. Combo
// boxes and edit fields share one label format, because the typed text of both is a label beside
// the control.
const Member kMembers[] = {
    {"Buttons", 165, 121, 6, "IDS_CTRL_BUTTON_%02d", "CTRL_BUTTON_%.2d", "ButtonList", 117,
     "Add a button", "BUTTONS_SCREEN_PROPERTIES",
     "BUTTON_PROPERTIES"},
    {"CheckBoxes", 150, 1300, 32, "IDS_CTRL_CHECK_BOX_%02d", "CTRL_CHECK_BOX_%.2d",
     "CheckBoxList", 125, "Add a check box", "CHECK_BOXES_SCREEN_PROPERTIES",
     "CHECK_BOX_PROPERTIES"},
    {"RadioButtons", 135, 604, 32, "IDS_CTRL_RADIO_BUTTON_%02d", "CTRL_RADIO_BUTTON_%.2d",
     "RadioButtonsList", 146, "Add a radio button", "RADIO_BUTTONS_SCREEN_PROPERTIES",
     "RADIO_BUTTON_PROPERTIES"},
    {"ComboBoxes", 140, 502, 4, "IDS_CTRL_STATICTEXT_LABEL_%02d", "CTRL_COMBOBOX_%.2d",
     "ComboBoxesList", 163, "Add a combo box", "COMBO_BOXES_SCREEN_PROPERTIES",
     "COMBO_BOX_PROPERTIES"},
    {"EditFields", 120, 821, 32, "IDS_CTRL_STATICTEXT_LABEL_%02d", "CTRL_EDIT_%.2d",
     "EditFieldsList", 163, "Add an edit field", "EDIT_FIELD_SCREEN_PROPERTIES",
     "EDIT_FIELD_PROPERTIES"},
};

// The text field of an item dialog that the tests type into.
QLineEdit *itemTextOf(QWidget &dialog)
{
    // Tries the five dialog classes in turn. For an edit field the call also writes the width, so
    // it is more than a lookup: each call sets the width to 2 again.
    if (auto *button = qobject_cast<CScreenButtonProps *>(&dialog))
        return button->CaptionEdit();
    if (auto *box = qobject_cast<CScreenCheckBoxProps *>(&dialog))
        return box->LabelEdit();
    if (auto *radio = qobject_cast<CScreenRadioButtonProps *>(&dialog))
        return radio->CaptionEdit();
    if (auto *combo = qobject_cast<CScreenComboBoxProps *>(&dialog))
        return combo->LabelEdit();
    if (auto *edit = qobject_cast<CScreenEditFieldProps *>(&dialog)) {
        // A field never used before has no width yet.
        edit->ColumnsEdit()->SetText(QStringLiteral("2"));
        return edit->LabelEdit();
    }
    ADD_FAILURE() << "not an item dialog: " << dialog.metaObject()->className();
    return nullptr;
}

// Arms a driver that types the text into the next item dialog and presses OK.
std::unique_ptr<ModalDialogDriver> typeIntoNextDialog(const QString &text, int *number = nullptr)
{
    // The dialog opens inside the key press or click that follows, so the caller makes this driver
    // first and keeps the returned pointer until then. The text is captured by value; the optional
    // number is written through its pointer and has to live as long as the driver.
    return std::make_unique<ModalDialogDriver>([text, number](QWidget &dialog) {
        QLineEdit *edit = itemTextOf(dialog);
        ASSERT_NE(edit, nullptr);
        // The number is read while the dialog is still open. The cast is sound because
        // itemTextOf() returned a field, which it does just for the five item dialogs.
        if (number != nullptr)
            *number = static_cast<CItemPropsDialog &>(dialog).Number();
        edit->setText(text);
        static_cast<CItemPropsDialog &>(dialog).Buttons()->button(QDialogButtonBox::Ok)->click();
    });
}

// Selects with a real click in the middle of the row's first cell, so the view changes its
// selection and focus as it does for a user. visualRect() gives viewport coordinates, which is why
// the click goes to the viewport and not to the list.
void selectRow(Page &page, int row)
{
    CItemListView &list = *page.List();
    list.setFocus();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                      list.visualRect(list.model()->index(row, 0)).center());
}

// Runs a command through its menu entry. The command's value is used as the entry's position with
// separators left out, so the order of the Command values and the order of the menu have to agree:
// with Undo at 0, Redo at 1 and so on, Add has to be 7.
void runFromMenu(Page &page, Page::Command command)
{
    // The menu has the page as its parent but is owned here. Deleting a child takes it off its Qt
    // parent, so it is not deleted twice.
    std::unique_ptr<QMenu> menu(page.CreateContextMenu(&page));
    EXPECT_EQ(menu->title(), QStringLiteral("GENERAL"));
    // value(0) gives null for an empty menu instead of failing, and the assertion after the loop
    // reports that.
    QAction *action = menu->actions().value(0);
    int index = 0;
    for (QAction *entry : menu->actions()) {
        if (entry->isSeparator())
            continue;
        // The counter moves on for each entry that is not a separator, whether it matches or not.
        if (index++ == command)
            action = entry;
    }
    ASSERT_NE(action, nullptr);
    // trigger() does nothing on a disabled action, so a disabled entry is reported here and not as
    // a puzzling difference later on.
    ASSERT_TRUE(action->isEnabled()) << action->text().toStdString();
    action->trigger();
}

// Lists the numbers on the screen, their controls (and labels) shown and
// enabled as the author's items are.
void listItems(CPMRScreenBase &screen, const std::vector<int> &numbers, int baseId)
{
    // The list of numbers must not be longer than the screen's slots, as the loop writes each
    // number into the slot of its row. An empty list leaves the screen with no items.
    auto &items = dynamic_cast<MultiItemScreen &>(screen);
    std::fill(items.m_ItemNumbers.begin(), items.m_ItemNumbers.end(), MultiItemScreen::kNoItem);
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        items.m_ItemNumbers[i] = numbers[i];
        // The second ID is the control at 211 plus the number, a label or description beside the
        // item. For item 3 of Buttons the pair is 124 and 214. An ID the screen does not have is
        // passed over.
        for (int id : {baseId + numbers[i], 211 + numbers[i]}) {
            if (CPMRCtrlBase *control = screen.FindControlById(id)) {
                control->m_Visible = 1;
                control->m_Enabled = 1;
            }
        }
    }
    items.m_ItemCount = static_cast<int>(numbers.size());
}

// The item numbers in the order of the rows, as the screen itself holds them. The editor works on
// the screen directly, so this shows changes while the sheet is still open.
std::vector<int> listed(CPMRScreenBase &screen)
{
    return dynamic_cast<MultiItemScreen &>(screen).GetListedItems();
}

// Holds no state of its own. Each test builds its own ItemsProject, so documents, clipboards and
// screens are not shared between members.
class ItemPages : public ::testing::TestWithParam<Member>
{
};

// The member's name becomes the end of the test's name, as in Members/ItemPages.Pictures/Buttons.
// GoogleTest takes letters, digits and underscores here, so the names in the table have no spaces,
// and they have to differ from each other.
INSTANTIATE_TEST_SUITE_P(Members, ItemPages, ::testing::ValuesIn(kMembers),
                         [](const auto &info) { return std::string(info.param.name); });

// Add by key and by menu, edit, move, copy and paste, remove, then OK: the
// screen lists the numbers in the rows' order, their controls carry the IDs
// and every text is under its number's message id.
TEST_P(ItemPages, EditedByKeysAndMenuThenOkReachTheScreen)
{
    const Member &member = GetParam();
    ItemsProject p;
    std::unique_ptr<CPMRScreenBase> screen = p.screen(member.type);
    // Item numbers count from 0 and message ids from 1, so number 2 has the id that ends in 03.
    const auto textId = [&](int n) { return FormatMessageId(member.textFormat, n + 1); };
    const bool ok = onSettingsPage(p, *screen, [&](CScreenPropsPropertySheet &sheet, Page &page) {
        EXPECT_EQ(page.Editor().RowCount(), 0);
        // With no row there is nothing selected, so there is nothing to remove.
        EXPECT_FALSE(page.Button(Page::RemoveButton)->isEnabled());
        EXPECT_EQ(page.Button(Page::AddButton)->toolTip().toStdString(), member.addTip);
        EXPECT_EQ(sheet.ActiveHelpKey(), member.helpTopic);
        EXPECT_EQ(page.List()->columnWidth(0), member.idWidth);
        // Changed by hand so that the width found in the profile after the sheet closes can be
        // told from the default one.
        page.List()->setColumnWidth(0, member.idWidth + 20);
        // Starts at -1 because 0 is the number expected. A dialog that did not run would otherwise
        // look right.
        int first = -1;
        auto add = typeIntoNextDialog(QStringLiteral("First"), &first);
        page.List()->setFocus();
        pressKey(*page.List(), Qt::Key_Insert);
        EXPECT_TRUE(add->ran());
        EXPECT_EQ(first, 0);
        auto second = typeIntoNextDialog(QStringLiteral("Second"));
        runFromMenu(page, Page::Add);
        EXPECT_TRUE(second->ran());
        ASSERT_EQ(page.Editor().RowCount(), 2);
        // The second item has number 1, shown as 02. The cell next to it shows the text typed in
        // the dialog.
        EXPECT_EQ(page.List()->CellTextAt(1, 0), FormatMessageId(member.constantFormat, 2));
        EXPECT_EQ(page.List()->CellTextAt(1, 1), "Second");

        // Ctrl+P on the first row edits it.
        selectRow(page, 0);
        auto edit = typeIntoNextDialog(QStringLiteral("First edited"));
        pressKey(*page.List(), Qt::Key_P, Qt::ControlModifier);
        EXPECT_TRUE(edit->ran());
        // Alt+Up moves the second row first.
        selectRow(page, 1);
        // The rows now hold the numbers 1 and 0, in that order.
        pressKey(*page.List(), Qt::Key_Up, Qt::AltModifier);
        // Copy it, paste it before itself: it takes the lowest free number.
        selectRow(page, 0);
        // Number 1 is copied. Numbers 0 and 1 are taken, so the pasted item becomes number 2 and
        // goes in front of the selected row; the rows are then 2, 1, 0.
        pressKey(*page.List(), Qt::Key_C, Qt::ControlModifier);
        EXPECT_TRUE(page.IsCommandEnabled(Page::Paste));
        pressKey(*page.List(), Qt::Key_V, Qt::ControlModifier);
        ASSERT_EQ(page.Editor().RowCount(), 3);
        // The first item, now last, goes.
        selectRow(page, 2);
        // Row 2 holds number 0. Once it is deleted the rows are 2 and 1, which is the order
        // expected on the screen below.
        EXPECT_TRUE(page.Button(Page::RemoveButton)->isEnabled());
        pressKey(*page.List(), Qt::Key_Delete);
        EXPECT_EQ(page.Editor().RowCount(), 2);
        // Accepts either state of the selection after the deletion: the Down button may be enabled
        // as long as a row is selected, and must not be when none is.
        EXPECT_FALSE(page.Button(Page::DownButton)->isEnabled() &&
                     page.Editor().Selected().empty());
        clickOk(sheet);
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(listed(*screen), (std::vector<int>{2, 1}));
    // For Buttons these are the controls 123 and 122. The new screen listed no items, so their
    // state comes from the dialogs and the paste.
    for (int n : {2, 1}) {
        const CPMRCtrlBase *control = screen->FindControlById(member.baseId + n);
        ASSERT_NE(control, nullptr) << n;
        EXPECT_EQ(control->m_Visible, 1) << n;
        EXPECT_EQ(control->m_Enabled, 1) << n;
    }
    EXPECT_EQ(windowProfile().GetProfileInt(member.widthSection, "ID", 0), member.idWidth + 20)
        << "the list keeps its widths";
    // Number 2 was made by the paste, so it carries the text of number 1.
    EXPECT_EQ(message(*screen, "English", textId(2)), "Second");
    EXPECT_EQ(message(*screen, "English", textId(1)), "Second");
    // German was not typed here, so there is no fixed text to expect. The copy has to match its
    // source, whatever that holds.
    EXPECT_EQ(message(*screen, "German", textId(2)), message(*screen, "German", textId(1)))
        << "the paste brings every language's text";
    EXPECT_EQ(message(*screen, "English", textId(0)), "First edited")
        << "a removed item's texts stay";
}

// Cancel after editing an item's texts in both languages and adding another
// gives the screen back byte for byte.
TEST_P(ItemPages, CancelRestoresBothLanguagesTexts)
{
    const Member &member = GetParam();
    ItemsProject p;
    std::unique_ptr<CPMRScreenBase> screen = p.screen(member.type);
    // One item with number 0, whose text has the id that ends in 01.
    listItems(*screen, {0}, member.baseId);
    const std::string id = FormatMessageId(member.textFormat, 1);
    for (const auto &table : screen->GetLanguages()) {
        // SetMessage writes into the table selected last, so each table is selected before its
        // text is set. The two texts differ, so that a mix-up of the languages would show.
        screen->m_LanguageManager.SelectLanguageFile(table.get());
        screen->m_LanguageManager.SetMessage(id, table->m_map.m_name == "German" ? "Deutsch"
                                                                                 : "English");
    }
    // Taken after the texts are set and before the sheet opens; this is the state that Cancel has
    // to bring back.
    const std::string before = bytesOf(*screen);
    // Showing the Settings page may change which page the screen remembers. That is not an edit of
    // its contents, so the value is put back before the bytes are compared.
    const int lastPage = screen->m_LastPropertyPage;
    const bool ok = onSettingsPage(p, *screen, [&](CScreenPropsPropertySheet &sheet, Page &page) {
        ASSERT_EQ(page.Editor().RowCount(), 1);
        selectRow(page, 0);
        ModalDialogDriver edit([&](QWidget &dialog) {
            auto &item = static_cast<CItemPropsDialog &>(dialog);
            CLanguageSelectorComboBox *languages = item.LanguageSelector();
            const int english = languages->findText(QStringLiteral("English"));
            const int german = languages->findText(QStringLiteral("German"));
            ASSERT_GE(german, 0);
            // Starts from English whatever language the dialog opened in, so the text typed next
            // is sure to be the English one.
            languages->setCurrentIndex(english);
            itemTextOf(dialog)->setText(QStringLiteral("Changed"));
            languages->setFocus();
            // Goes to German by key, as a user does; on a Qt combo box a key press also emits
            // activated, which setCurrentIndex() does not. The direction follows the order of the
            // two entries, and a single press is enough only while they stand next to each other.
            pressKey(*languages, german > english ? Qt::Key_Down : Qt::Key_Up);
            // The dialog has to show the stored German text before it is replaced. This also
            // proves that the switch took place, so the next text does not end up in English.
            EXPECT_EQ(itemTextOf(dialog)->text(), QStringLiteral("Deutsch"));
            itemTextOf(dialog)->setText(QStringLiteral("Geändert"));
            item.Buttons()->button(QDialogButtonBox::Ok)->click();
        });
        pressKey(*page.List(), Qt::Key_P, Qt::ControlModifier);
        EXPECT_TRUE(edit.ran());
        // Both texts are on the screen while the sheet is still open. Cancel therefore has real
        // changes to take back, and has to restore them, not merely drop them.
        EXPECT_EQ(message(*screen, "German", id), "Geändert");
        EXPECT_EQ(message(*screen, "English", id), "Changed");
        auto add = typeIntoNextDialog(QStringLiteral("Added"));
        page.Button(Page::AddButton)->click();
        EXPECT_TRUE(add->ran());
        EXPECT_EQ(page.Editor().RowCount(), 2);
        // A text of the page itself is changed too, so the check covers more than the item list.
        page.TopInstructions()->setText(QStringLiteral("Changed too"));
        clickCancel(sheet);
    });
    EXPECT_FALSE(ok);
    screen->m_LastPropertyPage = lastPage;
    EXPECT_EQ(message(*screen, "English", id), "English");
    EXPECT_EQ(message(*screen, "German", id), "Deutsch");
    // Compared as a plain condition, so a failure prints the short note and not two binary images.
    EXPECT_TRUE(bytesOf(*screen) == before) << "not as it was";
}

// At the limit Add is disabled as button, entry and key, and nothing is
// pasted.
TEST_P(ItemPages, NothingIsAddedBeyondTheLimit)
{
    const Member &member = GetParam();
    ItemsProject p;
    std::unique_ptr<CPMRScreenBase> screen = p.screen(member.type);
    auto &items = dynamic_cast<MultiItemScreen &>(*screen);
    // Fills the slots straight with 0 to limit - 1. The controls are not touched, as the test
    // looks at the number of items and not at how they appear.
    for (int n = 0; n < member.limit; ++n)
        items.m_ItemNumbers[static_cast<std::size_t>(n)] = n;
    items.m_ItemCount = member.limit;
    onSettingsPage(p, *screen, [&](CScreenPropsPropertySheet &sheet, Page &page) {
        ASSERT_EQ(page.Editor().RowCount(), member.limit);
        EXPECT_FALSE(page.Button(Page::AddButton)->isEnabled());
        EXPECT_FALSE(page.IsCommandEnabled(Page::Add));
        std::unique_ptr<QMenu> menu(page.CreateContextMenu(&page));
        for (QAction *entry : menu->actions()) {
            if (entry->text() == QStringLiteral("A&dd")) {
                EXPECT_FALSE(entry->isEnabled());
            }
        }
        // Expects no dialog at all: if one opens, its callback fails the test. It is in place
        // before the Insert key, which would open the dialog for a new item below the limit.
        ModalDialogDriver none([](QWidget &) { ADD_FAILURE() << "a dialog opened"; }, 300);
        page.List()->setFocus();
        pressKey(*page.List(), Qt::Key_Insert);
        selectRow(page, 0);
        // Copying first puts an item on the clipboard, so the paste is stopped by the limit and
        // not by an empty clipboard.
        pressKey(*page.List(), Qt::Key_C, Qt::ControlModifier);
        pressKey(*page.List(), Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(page.Editor().RowCount(), member.limit);
        clickOk(sheet);
    });
    EXPECT_EQ(static_cast<int>(listed(*screen).size()), member.limit);
}

// Undo takes back a removal with its row; redo removes it again.
TEST_P(ItemPages, UndoAndRedoByKeys)
{
    const Member &member = GetParam();
    ItemsProject p;
    std::unique_ptr<CPMRScreenBase> screen = p.screen(member.type);
    // The numbers run against the row order, so a mix-up of row and number would show: row 0 holds
    // number 1.
    listItems(*screen, {1, 0}, member.baseId);
    onSettingsPage(p, *screen, [&](CScreenPropsPropertySheet &sheet, Page &page) {
        EXPECT_FALSE(page.IsCommandEnabled(Page::Undo));
        selectRow(page, 0);
        pressKey(*page.List(), Qt::Key_Delete);
        // The removal reaches the screen at once, without OK. The undo and redo steps below are
        // checked in the same way.
        EXPECT_EQ(listed(*screen), (std::vector<int>{0}));
        pressKey(*page.List(), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(page.Editor().RowCount(), 2);
        EXPECT_EQ(listed(*screen), (std::vector<int>{1, 0}));
        pressKey(*page.List(), Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(listed(*screen), (std::vector<int>{0}));
        // Brings back both rows, numbers 1 and 0, for the steps that follow.
        pressKey(*page.List(), Qt::Key_Z, Qt::ControlModifier);
        // Select all and none; cut the second row and paste it first.
        pressKey(*page.List(), Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(page.Editor().Selected().size(), 2u);
        // The command is disabled as soon as nothing is left to select.
        EXPECT_FALSE(page.IsCommandEnabled(Page::SelectAll));
        pressKey(*page.List(), Qt::Key_U, Qt::ControlModifier);
        EXPECT_TRUE(page.Editor().Selected().empty());
        EXPECT_FALSE(page.Button(Page::EditButton)->isEnabled());
        selectRow(page, 1);
        // Row 1 holds number 0, so number 1 stays and 0 becomes free.
        pressKey(*page.List(), Qt::Key_X, Qt::ControlModifier);
        EXPECT_EQ(listed(*screen), (std::vector<int>{1}));
        selectRow(page, 0);
        // The item goes in front of the selected row and takes the lowest free number, which is 0
        // again. With number 1 still listed that gives 0, 1.
        pressKey(*page.List(), Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(listed(*screen), (std::vector<int>{0, 1})) << "its number is free again";
        // Alt+Down moves it back down.
        selectRow(page, 0);
        EXPECT_FALSE(page.Button(Page::UpButton)->isEnabled());
        pressKey(*page.List(), Qt::Key_Down, Qt::AltModifier);
        // The focus moves along with the row, from 0 to 1, and the numbers are back at 1, 0 when
        // the sheet is confirmed.
        EXPECT_EQ(page.Editor().Focused(), 1);
        clickOk(sheet);
    });
    EXPECT_EQ(listed(*screen), (std::vector<int>{1, 0}));
}

// Number options outside their range, or not numbers, are refused with the
// range message and keep the page; values within are taken.
TEST(ItemPageOptions, NumbersOutsideTheirRangeAreRefused)
{
    struct Case
    {
        int type;
        // The object name of the spin field on the page, by which the test finds it.
        const char *field;
        const char *typed;
        // The exact text of the message box. A value that is no number gets a message without the
        // range, so the two kinds of refusal are told apart.
        const char *said;
    };
    const Case cases[] = {
        {150, "Columns", "0", "Please enter an integer between 1 and 4."},
        {150, "Columns", "5", "Please enter an integer between 1 and 4."},
        {150, "Columns", "x", "Please enter an integer."},
        {135, "Columns", "0", "Please enter an integer between 1 and 4."},
        {135, "Columns", "5", "Please enter an integer between 1 and 4."},
        {165, "ButtonHeight", "0", "Please enter an integer between 1 and 500."},
        {165, "ButtonWidth", "501", "Please enter an integer between 1 and 500."},
    };
    // Each case gets a project, screen and sheet of its own, so a value taken in one case cannot
    // affect the next.
    for (const Case &row : cases) {
        SCOPED_TRACE(std::to_string(row.type) + " " + row.field + " " + row.typed);
        ItemsProject p;
        std::unique_ptr<CPMRScreenBase> screen = p.screen(row.type);
        // Declared outside the action, because it is compared after the sheet has closed.
        QString refused;
        onSettingsPage(p, *screen, [&](CScreenPropsPropertySheet &sheet, Page &page) {
            auto *field = page.findChild<CNumberSpinEdit *>(QString::fromLatin1(row.field));
            ASSERT_NE(field, nullptr);
            field->SetText(QString::fromLatin1(row.typed));
            // The message box is modal and opens inside the click on OK, so its driver has to be
            // waiting before that click.
            ModalDialogDriver box(answerMessage(refused));
            clickOk(sheet);
            EXPECT_TRUE(box.ran());
            EXPECT_TRUE(sheet.isVisible()) << "the sheet stays";
            // The refusal leaves the Settings page active, so the author sees the field that has
            // to be corrected.
            EXPECT_EQ(sheet.GetPage(sheet.GetActiveIndex()), &page);
            field->SetText(QStringLiteral("3"));
            // The arrow keys step within the range.
            field->setFocus();
            // Five steps down from 3 pass 2 and reach 1, and the last three have to stay there, as
            // 1 is the lowest value of each field tested. The two steps up after that give 2 and
            // 3.
            for (int i = 0; i < 5; ++i)
                pressKey(*field, Qt::Key_Down);
            EXPECT_EQ(field->Text(), QStringLiteral("1"));
            pressKey(*field, Qt::Key_Up);
            pressKey(*field, Qt::Key_Up);
            clickOk(sheet);
        });
        EXPECT_EQ(refused.toStdString(), row.said);
        // The field was left at 3 by the arrow keys, so 3 on the screen shows that the second OK
        // took the corrected value. The type and the field's name choose the member to look at.
        if (row.type == 150)
            EXPECT_EQ(dynamic_cast<CPMRScreenCheckBoxes &>(*screen).m_Cols, 3);
        else if (row.type == 135)
            EXPECT_EQ(dynamic_cast<CPMRScreenRadioButtons &>(*screen).m_Cols, 3);
        else
            EXPECT_EQ(std::string(row.field) == "ButtonHeight"
                          ? dynamic_cast<CPMRScreenButtons &>(*screen).m_Height
                          : dynamic_cast<CPMRScreenButtons &>(*screen).m_Width,
                      3);
    }
}

// The options reach the screen when the page is left: Buttons' size, the
// check boxes' layout, the radio buttons' default choice and variable.
TEST(ItemPageOptions, OptionsReachTheScreen)
{
    ItemsProject p;
    std::unique_ptr<CPMRScreenBase> radios = p.screen(135);
    auto &radioItems = dynamic_cast<CPMRScreenRadioButtons &>(*radios);
    // The rows hold number 2 first and then number 0, which lets the test see that the choices
    // below are sorted by number and not by row.
    listItems(*radios, {2, 0}, 604);
    // Matches neither of the listed numbers, so the page has to start with "NONE".
    radioItems.m_DefaultSelection = -99;
    onSettingsPage(p, *radios, [&](CScreenPropsPropertySheet &sheet, Page &page) {
        auto &radio = static_cast<CScreenPropsRadioButtons &>(page);
        QComboBox *choices = radio.DefaultChoice();
        // "NONE" and one entry for each of the two listed buttons. Number 0 reads 01 and number 2
        // reads 03.
        ASSERT_EQ(choices->count(), 3);
        EXPECT_EQ(choices->itemText(0), QStringLiteral("NONE"));
        EXPECT_EQ(choices->itemText(1), QStringLiteral("CTRL_RADIO_BUTTON_01"));
        EXPECT_EQ(choices->itemText(2), QStringLiteral("CTRL_RADIO_BUTTON_03"));
        EXPECT_EQ(choices->currentIndex(), 0);
        choices->setFocus();
        // Two steps down from "NONE" at index 0 lead to index 2, the button with number 2.
        pressKey(*choices, Qt::Key_Down);
        pressKey(*choices, Qt::Key_Down);
        EXPECT_EQ(choices->currentText(), QStringLiteral("CTRL_RADIO_BUTTON_03"));
        radio.VariableEdit()->setText(QStringLiteral("%Choice%"));
        radio.LayoutRadio(0)->click();
        // Removing the default's button makes "NONE" the default.
        selectRow(page, 1);
        pressKey(*page.List(), Qt::Key_Delete);
        EXPECT_EQ(choices->currentText(), QStringLiteral("CTRL_RADIO_BUTTON_03"))
            << "another button went";
        // What is left in row 0 is number 2, the default itself, so the choice has to fall back to
        // "NONE".
        selectRow(page, 0);
        pressKey(*page.List(), Qt::Key_Delete);
        EXPECT_EQ(choices->currentText(), QStringLiteral("NONE"));
        // Undo brings back the last button removed, so the choices are "NONE" and number 2, and
        // the screen lists just 2 in the end.
        pressKey(*page.List(), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(choices->count(), 2);
        clickOk(sheet);
    });
    EXPECT_EQ(radioItems.m_Variable, "%Choice%");
    EXPECT_EQ(radioItems.m_Distribute, 0);
    EXPECT_EQ(radioItems.GetListedItems(), (std::vector<int>{2}));

    std::unique_ptr<CPMRScreenBase> boxes = p.screen(150);
    onSettingsPage(p, *boxes, [&](CScreenPropsPropertySheet &sheet, Page &page) {
        // Going by way of layout 1 makes the click on 0 a real change, whichever layout was set
        // when the page opened.
        static_cast<CScreenPropsCheckBoxes &>(page).LayoutRadio(1)->click();
        static_cast<CScreenPropsCheckBoxes &>(page).LayoutRadio(0)->click();
        static_cast<CScreenPropsCheckBoxes &>(page).ColumnsEdit()->SetText(QStringLiteral("2"));
        clickOk(sheet);
    });
    EXPECT_EQ(dynamic_cast<CPMRScreenCheckBoxes &>(*boxes).m_Distribute, 0);
    EXPECT_EQ(dynamic_cast<CPMRScreenCheckBoxes &>(*boxes).m_Cols, 2);
}

// Instructions typed before an item dialog chose another language stay under
// the language they were typed in; the page then shows the dialog's language.
TEST(ItemPageLanguages, InstructionsStayInTheLanguageTheyWereTypedIn)
{
    ItemsProject p;
    std::unique_ptr<CPMRScreenBase> screen = p.screen(150);
    listItems(*screen, {0}, 1300);
    const char *top = "IDS_CTRL_STATICTEXT_TOPINSTRUCTIONS";
    // Kept to compare with later. The German instructions must come through the test unchanged,
    // whatever they are.
    const std::string germanTop = message(*screen, "German", top);
    onSettingsPage(p, *screen, [&](CScreenPropsPropertySheet &sheet, Page &page) {
        EXPECT_EQ(page.LanguageSelector()->currentText(), QStringLiteral("English"));
        // Typed but not yet stored by a language change on the page. The item dialog below
        // switches the language in the meantime.
        page.TopInstructions()->setText(QStringLiteral("Typed in English"));
        selectRow(page, 0);
        ModalDialogDriver edit([&](QWidget &dialog) {
            auto &box = static_cast<CScreenCheckBoxProps &>(dialog);
            CLanguageSelectorComboBox *languages = box.LanguageSelector();
            const int german = languages->findText(QStringLiteral("German"));
            languages->setFocus();
            pressKey(*languages, german > languages->currentIndex() ? Qt::Key_Down : Qt::Key_Up);
            // The single key press has to reach German. If the two languages were not next to each
            // other, the test would stop making sense, and this check would say so.
            EXPECT_EQ(languages->currentIndex(), german);
            box.Buttons()->button(QDialogButtonBox::Ok)->click();
        });
        pressKey(*page.List(), Qt::Key_P, Qt::ControlModifier);
        EXPECT_TRUE(edit.ran());
        // After the dialog's OK the page takes over its language, so its instructions have to be
        // the German ones and not the text still in the field.
        EXPECT_EQ(page.LanguageSelector()->currentText(), QStringLiteral("German"));
        EXPECT_EQ(page.TopInstructions()->text().toStdString(), germanTop);
        clickOk(sheet);
    });
    EXPECT_EQ(message(*screen, "English", top), "Typed in English");
    EXPECT_EQ(message(*screen, "German", top), germanTop);
    // The switch made in the dialog also holds for the document, not just for this sheet.
    EXPECT_EQ(p.doc->Workspace().m_CurrentDesignLanguage.m_name, "German");
}

// A right click on the list shows the "GENERAL" menu at the mouse, its
// entries enabled as the list stands; an entry runs its command.
TEST(ItemPageMenu, RightClickShowsTheMenuOverTheList)
{
    ItemsProject p;
    std::unique_ptr<CPMRScreenBase> screen = p.screen(140);
    listItems(*screen, {0, 1}, 502);
    // Filled while the menu is open and compared after the sheet has closed.
    std::vector<std::pair<std::string, bool>> entries;
    onSettingsPage(p, *screen, [&](CScreenPropsPropertySheet &sheet, Page &page) {
        selectRow(page, 1);
        CItemListView &list = *page.List();
        // The menu runs its own event loop inside the event sent below, so the test cannot go on
        // by itself until the menu closes. The timer fires within that loop and works the menu
        // from there.
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (menu == nullptr)
                return;
            // Stopped before the key press, so that a later tick does not handle the same menu
            // again.
            poll.stop();
            for (QAction *action : menu->actions()) {
                if (!action->isSeparator())
                    entries.emplace_back(action->text().toStdString(), action->isEnabled());
            }
            for (QAction *action : menu->actions()) {
                // The text of an action keeps its ampersand for the mnemonic, so the comparison
                // has to include it. Return then runs the entry made active here.
                if (action->text() == QStringLiteral("Move u&p"))
                    menu->setActiveAction(action);
            }
            pressKey(*menu, Qt::Key_Return);
        });
        poll.start();
        const QPoint at = list.visualRect(list.model()->index(1, 0)).center();
        // The event takes the position twice, in viewport coordinates and on the screen. Both come
        // from the same point in the middle of row 1.
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, list.viewport()->mapToGlobal(at));
        QApplication::sendEvent(list.viewport(), &click);
        // The focus went along with the row, from 1 to 0.
        EXPECT_EQ(page.Editor().Focused(), 0) << "Move up ran";
        clickOk(sheet);
    });
    // The states follow from the set-up: row 1 is the last of two, so it can move up but not down;
    // the clipboard is empty, so nothing can be pasted; and no edit has been made yet to undo or
    // redo.
    const std::vector<std::pair<std::string, bool>> expected{
        {"&Undo", false},      {"&Redo", false},        {"Cu&t", true},
        {"&Copy", true},       {"&Paste", false},       {"Select &all", true},
        {"Select &none", true}, {"A&dd", true},          {"D&elete", true},
        {"Move u&p", true},    {"Move do&wn", false},   {"P&roperties", true}};
    EXPECT_EQ(entries, expected);
    EXPECT_EQ(listed(*screen), (std::vector<int>{1, 0}));
}

// The page's language selector stores the instructions and the page's
// values before another language is shown, and the rows and instructions then
// show that language's texts.
TEST(ItemPageLanguages, SwitchingTheLanguageStoresThenShowsTheOthersTexts)
{
    ItemsProject p;
    std::unique_ptr<CPMRScreenBase> screen = p.screen(135);
    listItems(*screen, {0}, 604);
    // Both tables get a text of their own, so the cell in the list tells which language is shown.
    for (const auto &table : screen->GetLanguages()) {
        screen->m_LanguageManager.SelectLanguageFile(table.get());
        screen->m_LanguageManager.SetMessage("IDS_CTRL_RADIO_BUTTON_01",
                                             table->m_map.m_name == "German" ? "Ja" : "Yes");
    }
    onSettingsPage(p, *screen, [&](CScreenPropsPropertySheet &sheet, Page &page) {
        auto &radio = static_cast<CScreenPropsRadioButtons &>(page);
        CLanguageSelectorComboBox *languages = page.LanguageSelector();
        const int english = languages->findText(QStringLiteral("English"));
        const int german = languages->findText(QStringLiteral("German"));
        // The key directions below count on starting from English.
        ASSERT_EQ(languages->currentIndex(), english);
        EXPECT_EQ(page.List()->CellTextAt(0, 1), "Yes");
        page.TopInstructions()->setText(QStringLiteral("Choose one"));
        radio.VariableEdit()->setText(QStringLiteral("%Typed%"));
        languages->setFocus();
        pressKey(*languages, german > english ? Qt::Key_Down : Qt::Key_Up);
        EXPECT_EQ(page.List()->CellTextAt(0, 1), "Ja");
        // The German text itself is not known here. It is enough that the English text did not
        // stay in the field.
        EXPECT_NE(page.TopInstructions()->text(), QStringLiteral("Choose one"));
        EXPECT_EQ(radio.VariableEdit()->text(), QStringLiteral("%Typed%"))
            << "stored before, shown again after";
        // The variable has no language of its own, yet the switch stores it with the page's other
        // values, before the sheet is confirmed.
        EXPECT_EQ(dynamic_cast<CPMRScreenRadioButtons &>(*screen).m_Variable, "%Typed%");
        page.TopInstructions()->setText(QStringLiteral("Wähle eine"));
        // The way back has to store the German text just typed and show the English one again. The
        // checks after the sheet closes then find each text in its own language.
        pressKey(*languages, german > english ? Qt::Key_Up : Qt::Key_Down);
        EXPECT_EQ(page.TopInstructions()->text(), QStringLiteral("Choose one"));
        clickOk(sheet);
    });
    EXPECT_EQ(message(*screen, "English", "IDS_CTRL_STATICTEXT_TOPINSTRUCTIONS"), "Choose one");
    EXPECT_EQ(message(*screen, "German", "IDS_CTRL_STATICTEXT_TOPINSTRUCTIONS"), "Wähle eine");
}

// A double click on a row opens its dialog; the description a button's
// dialog takes is stored with its lines.
TEST(ItemDialogs, DoubleClickOpensPropertiesOfTheRow)
{
    ItemsProject p;
    std::unique_ptr<CPMRScreenBase> screen = p.screen(165);
    // Number 3 sits in row 0, so the dialog's number of 3 below shows that it was opened for the
    // item and not for the row. Its texts have the ids that end in 04.
    listItems(*screen, {3}, 121);
    onSettingsPage(p, *screen, [&](CScreenPropsPropertySheet &sheet, Page &page) {
        selectRow(page, 0);
        ModalDialogDriver dialog([&](QWidget &shown) {
            auto *button = qobject_cast<CScreenButtonProps *>(&shown);
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->Number(), 3);
            // The line break typed here is stored as a carriage return and a line feed, as the
            // check below expects.
            button->DescriptionEdit()->setPlainText(QStringLiteral("one\ntwo"));
            button->VisibleCheck()->setChecked(false);
            button->Buttons()->button(QDialogButtonBox::Ok)->click();
        });
        CItemListView &list = *page.List();
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {},
                           list.visualRect(list.model()->index(0, 0)).center());
        EXPECT_TRUE(dialog.ran());
        clickOk(sheet);
    });
    EXPECT_EQ(message(*screen, "English", "IDS_CTRL_STATICTEXT_LABEL_04"), "one\r\ntwo");
    // Item 3 has its button at 121 + 3 = 124 and its description at 211 + 3 = 214. Hiding the item
    // has to hide both.
    EXPECT_EQ(screen->FindControlById(124)->m_Visible, 0);
    EXPECT_EQ(screen->FindControlById(214)->m_Visible, 0) << "the description hides too";
}

// A Lines value that is not an integer is reported when the language
// changes, and the texts typed in the old language are kept; Lines outside 1
// to 100 is refused at OK.
TEST(ItemDialogs, ComboLinesAreCheckedAndTypedTextsKept)
{
    ItemsProject p;
    std::unique_ptr<CPMRScreenBase> screen = p.screen(140);
    // Declared before the dialog, which takes its values from the record and writes them back to
    // it at OK, so the record has to live longer. Number 1 means that its texts have the ids that
    // end in 02.
    CComboElement record;
    record.m_ID = 1;
    record.m_Lines = 5;
    CScreenComboBoxProps dialog(languagesOf(*p.doc),
                                dynamic_cast<CPMRScreenComboBoxes *>(screen.get()), record);
    // Shown without an event loop of its own, so the test can work the dialog line by line and
    // read its result afterwards. Just the message boxes need a driver.
    dialog.show();
    CLanguageSelectorComboBox *languages = dialog.LanguageSelector();
    const int english = languages->findText(QStringLiteral("English"));
    const int german = languages->findText(QStringLiteral("German"));
    languages->setCurrentIndex(english);
    dialog.LabelEdit()->setText(QStringLiteral("Typed label"));
    dialog.ItemsEdit()->setPlainText(QStringLiteral("a\nb"));
    // Typed: the field takes any text.
    dialog.LinesEdit()->SetText(QString());
    dialog.LinesEdit()->setFocus();
    QTest::keyClicks(dialog.LinesEdit(), QStringLiteral("many"));
    ASSERT_EQ(dialog.LinesEdit()->Text(), QStringLiteral("many"));
    QString said;
    {
        // The block ends this driver before the loop below makes drivers of its own that write to
        // the same string.
        ModalDialogDriver box(answerMessage(said));
        languages->setFocus();
        pressKey(*languages, german > english ? Qt::Key_Down : Qt::Key_Up);
        EXPECT_TRUE(box.ran());
    }
    EXPECT_EQ(said, QStringLiteral("Please enter an integer."));
    // The refused Lines value does not hold back the texts: they are stored under English, the
    // language they were typed in.
    EXPECT_EQ(message(*screen, "English", "IDS_CTRL_STATICTEXT_LABEL_02"), "Typed label");
    EXPECT_EQ(message(*screen, "English", "IDS_CTRL_COMBOBOX_02_ITEMS"), "a\r\nb");
    EXPECT_EQ(record.m_Lines, 5) << "nothing refused is taken";

    // The nearest values outside the range on both sides. After each refusal the dialog stays
    // open, so the loop can go on with the same one.
    for (const char *typed : {"0", "101"}) {
        ModalDialogDriver box(answerMessage(said));
        dialog.LinesEdit()->SetText(QString::fromLatin1(typed));
        dialog.Buttons()->button(QDialogButtonBox::Ok)->click();
        EXPECT_TRUE(box.ran());
        EXPECT_EQ(said, QStringLiteral("Please enter an integer between 1 and 100.")) << typed;
        EXPECT_TRUE(dialog.isVisible());
    }
    // The upper end belongs to the range, so OK now closes the dialog, and the record takes the
    // number together with the style.
    dialog.LinesEdit()->SetText(QStringLiteral("100"));
    dialog.StyleRadio(1)->click();
    dialog.Buttons()->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(record.m_Lines, 100);
    EXPECT_EQ(record.m_ComboType, 1);
}

// The edit field dialog enables the button text with its box and the mask
// and placeholder with the input mask style; a width outside 1 to 4 is
// refused.
TEST(ItemDialogs, EditFieldEnablingAndWidth)
{
    ItemsProject p;
    std::unique_ptr<CPMRScreenBase> screen = p.screen(120);
    CEditElement record;
    // Number 0, so the mask is looked up under the id that ends in 01 at the end.
    record.m_ID = 0;
    record.m_Columns = 1;
    CScreenEditFieldProps dialog(languagesOf(*p.doc),
                                 dynamic_cast<CPMRScreenEditFields *>(screen.get()), record);
    dialog.show();
    // The starting state matters: without these checks, fields that are enabled from the start
    // would pass the ones after the clicks.
    EXPECT_FALSE(dialog.MaskEdit()->isEnabled());
    EXPECT_FALSE(dialog.ButtonTextEdit()->isEnabled());
    dialog.StyleRadio(2)->click();
    EXPECT_TRUE(dialog.MaskEdit()->isEnabled());
    EXPECT_TRUE(dialog.PlaceholderEdit()->isEnabled());
    dialog.ShowButtonCheck()->click();
    EXPECT_TRUE(dialog.ButtonTextEdit()->isEnabled());
    dialog.MaskEdit()->setText(QStringLiteral("###-###"));
    // One more than the widest value allowed. The other changes made so far stay in the dialog and
    // are taken by the second OK.
    dialog.ColumnsEdit()->SetText(QStringLiteral("5"));
    QString said;
    {
        ModalDialogDriver box(answerMessage(said));
        dialog.Buttons()->button(QDialogButtonBox::Ok)->click();
        EXPECT_TRUE(box.ran());
    }
    EXPECT_EQ(said, QStringLiteral("Please enter an integer between 1 and 4."));
    // A refused OK leaves the record as it was, and here the width is still the one set at the
    // start.
    EXPECT_EQ(record.m_Columns, 1);
    dialog.ColumnsEdit()->SetText(QStringLiteral("3"));
    dialog.NewRowCheck()->click();
    dialog.Buttons()->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(record.m_Columns, 3);
    EXPECT_EQ(record.m_InputStyle, 2);
    EXPECT_EQ(record.m_ShowButton, 1);
    EXPECT_EQ(record.m_StartNewRow, 1);
    // The mask is a text, so it goes into the screen's messages, while the width, style and check
    // boxes go into the record.
    EXPECT_EQ(message(*screen, "English", "IDS_CTRL_EDIT_MASK_01"), "###-###");
}

// A hidden edit field keeps its button while the sheet is open, also when
// the page is left and shown again; the screen keeps the button hidden.
TEST(ItemDialogs, HiddenEditFieldKeepsItsButtonWhileTheSheetIsOpen)
{
    ItemsProject p;
    std::unique_ptr<CPMRScreenBase> screen = p.screen(120);
    listItems(*screen, {0}, 821);
    // Stays at -1 if the second dialog does not open, which can be told from both an empty and a
    // checked box.
    int shownAgain = -1;
    onSettingsPage(p, *screen, [&](CScreenPropsPropertySheet &sheet, Page &page) {
        selectRow(page, 0);
        ModalDialogDriver hide([&](QWidget &dialog) {
            auto &edit = static_cast<CScreenEditFieldProps &>(dialog);
            // A field not used before has no valid width, and OK would be refused without one.
            edit.ColumnsEdit()->SetText(QStringLiteral("2"));
            edit.VisibleCheck()->setChecked(false);
            // Clicked only when it is not checked yet, so the box ends up checked whatever state
            // the dialog opened with.
            if (!edit.ShowButtonCheck()->isChecked())
                edit.ShowButtonCheck()->click();
            edit.Buttons()->button(QDialogButtonBox::Ok)->click();
        });
        pressKey(*page.List(), Qt::Key_P, Qt::ControlModifier);
        EXPECT_TRUE(hide.ran());
        // Leaving the Settings page writes the items to the screen, where the button of the hidden
        // field, control 121, has to be hidden. The editor has to remember by itself that the
        // button was chosen, since the control no longer tells.
        showTab(sheet, QStringLiteral("Attributes"));
        EXPECT_EQ(screen->FindControlById(121)->m_Visible, 0);
        // Called for its effect of making the Settings page active again; the page is the one
        // already at hand.
        settingsPage(sheet);
        selectRow(page, 0);
        ModalDialogDriver again([&](QWidget &dialog) {
            auto &edit = static_cast<CScreenEditFieldProps &>(dialog);
            shownAgain = edit.ShowButtonCheck()->isChecked() ? 1 : 0;
        });
        pressKey(*page.List(), Qt::Key_P, Qt::ControlModifier);
        EXPECT_TRUE(again.ran());
        clickOk(sheet);
    });
    // Both have to hold: the dialog still offers the button as chosen, and the screen shows
    // neither the field nor its button.
    EXPECT_EQ(shownAgain, 1);
    EXPECT_EQ(screen->FindControlById(821)->m_Visible, 0);
    EXPECT_EQ(screen->FindControlById(121)->m_Visible, 0) << "a hidden field shows no button";
}

// The preview of the screen the sheet is on, captured: the designer's preview
// window without its loop.
class CapturingPreview : public CScreenController
{
public:
    void Run(const std::vector<std::unique_ptr<CPMRScreenBase>> &screens,
             std::string_view start) override
    {
        QWidget owner;
        owner.resize(200, 100);
        owner.show();
        QtScreenController controller;
        // If the preview does not start or has no canvas, the picture stays null and the test
        // reports that there was no preview.
        if (controller.Run(&screens, &owner, start, true) == 0 && controller.Canvas()) {
            QWidget *canvas = controller.Canvas();
            QApplication::setActiveWindow(canvas);
            // The window has to be active and its pending events handled before the grab, so that
            // the picture shows the finished state.
            EXPECT_TRUE(QTest::qWaitForWindowActive(canvas, pm::test::kEventGuardMs));
            QApplication::processEvents();
            // The image is a copy of its own, so it stays valid after the controller closes the
            // canvas.
            picture = canvas->grab().toImage();
        }
        controller.Close();
    }
    QImage picture;
};

// A Check Boxes screen previewed from its sheet after its items were edited:
// three boxes in two columns across, the second checked at start and
// renamed, the third added.
TEST(ItemPagePictures, CheckBoxesPreviewedAfterEditing)
{
    ItemsProject p;
    CapturingPreview capture;
    // Installed after the project put its empty preview in place, so this one is used during the
    // test. Being declared later, it is also removed first.
    ScopedScreenController captureInstalled{capture};
    std::unique_ptr<CPMRScreenBase> screen = p.screen(150);
    listItems(*screen, {0, 1}, 1300);
    onSettingsPage(p, *screen, [&](CScreenPropsPropertySheet &sheet, Page &page) {
        auto &boxes = static_cast<CScreenPropsCheckBoxes &>(page);
        boxes.ColumnsEdit()->SetText(QStringLiteral("2"));
        boxes.LayoutRadio(1)->click();
        selectRow(page, 1);
        ModalDialogDriver edit([&](QWidget &dialog) {
            auto &box = static_cast<CScreenCheckBoxProps &>(dialog);
            box.LabelEdit()->setText(QStringLiteral("Start menu entry"));
            // The second state choice, for a box that is checked when the screen opens.
            box.StateRadio(1)->click();
            box.Buttons()->button(QDialogButtonBox::Ok)->click();
        });
        pressKey(*page.List(), Qt::Key_P, Qt::ControlModifier);
        EXPECT_TRUE(edit.ran());
        auto add = typeIntoNextDialog(QStringLiteral("Read me"));
        pressKey(*page.List(), Qt::Key_Insert);
        EXPECT_TRUE(add->ran());
        // Pressed before OK, so the picture has to come from the edits as they stand in the open
        // sheet.
        sheet.PreviewButton()->click();
        clickOk(sheet);
    });
    ASSERT_FALSE(capture.picture.isNull()) << "no preview";
    expectMatchesGolden(capture.picture, "check_boxes_preview");
}

// Pictures of every page (two items each, the first selected) and of every
// item dialog.
TEST_P(ItemPages, Pictures)
{
    const Member &member = GetParam();
    ItemsProject p;
    std::unique_ptr<CPMRScreenBase> screen = p.screen(member.type);
    listItems(*screen, {0, 1}, member.baseId);
    const std::string name = member.name;
    CPMRHelpTopicDisplayer help;
    // Puts a recording displayer in the place of the normal one for this test, so that requests
    // for help can be read back as topics.
    ScopedOverride<CPMRHelpTopicDisplayer> helpInstalled(help);
    onSettingsPage(p, *screen, [&](CScreenPropsPropertySheet &sheet, Page &page) {
        // A fixed size, as the picture is compared with a stored one and would change with the
        // size of the window.
        sheet.resize(760, 520);
        selectRow(page, 0);
        expectMatchesGolden(grabActive(sheet), "item_page_" + name);
        ModalDialogDriver dialog([&](QWidget &shown) {
            expectMatchesGolden(grabActive(shown), "item_dialog_" + name);
            // Help and F1 show the dialog's own topic.
            static_cast<CItemPropsDialog &>(shown).Buttons()->button(QDialogButtonBox::Help)
                ->click();
            QTest::keyClick(&shown, Qt::Key_F1);
        });
        // The dialog opens inside this click, after its driver was made above. Nothing is to be
        // kept, so the sheet is cancelled.
        page.Button(Page::EditButton)->click();
        EXPECT_TRUE(dialog.ran());
        clickCancel(sheet);
    });
    // The same topic twice, once from the Help button and once from F1. The topic of the sheet
    // behind the dialog must not turn up.
    EXPECT_EQ(help.ShownTopics(),
              (std::vector<std::string>{member.dialogHelpTopic, member.dialogHelpTopic}));
}

// Every column of the list shows its heading and the items' texts whole,
// a long label included, until the author sizes it.
TEST_P(ItemPages, ColumnsShowTheirHeadingsAndTextsWhole)
{
    const Member &member = GetParam();
    ItemsProject p;
    std::unique_ptr<CPMRScreenBase> screen = p.screen(member.type);
    onSettingsPage(p, *screen, [&](CScreenPropsPropertySheet &sheet, Page &page) {
        auto add = typeIntoNextDialog(
            QStringLiteral("A label long enough to run past the column's first width"));
        page.List()->setFocus();
        pressKey(*page.List(), Qt::Key_Insert);
        ASSERT_TRUE(add->ran());
        // Without a row the inner loop below would compare nothing, so the row has to be there
        // first.
        ASSERT_EQ(page.Editor().RowCount(), 1);
        CItemListView &list = *page.List();
        QHeaderView *header = list.horizontalHeader();
        // Measures against Qt's own size hints for the heading and for each cell, so no widths are
        // fixed here and the test holds for other fonts. The long label makes its column need more
        // room than its heading does.
        for (int column = 0; column < header->count(); ++column) {
            SCOPED_TRACE(list.model()->headerData(column, Qt::Horizontal).toString().toStdString());
            EXPECT_GE(list.columnWidth(column), header->sectionSizeHint(column));
            for (int row = 0; row < list.model()->rowCount(); ++row)
                EXPECT_GE(list.columnWidth(column),
                          list.sizeHintForIndex(list.model()->index(row, column)).width())
                    << row;
        }
        clickCancel(sheet);
    });
}

} // namespace
