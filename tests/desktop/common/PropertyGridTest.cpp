// The property grid of the settings pages: rows and their in-place editors as
// the author uses them, the dialogs of the items' buttons answered through the
// modal-dialog driver, and the grid's and the font dialog's pictures.

#include "desktop/common/controls/EditServices.h"
#include "desktop/common/core/FileReferences.h"
#include "desktop/common/dialogs/CBWFontDialog.h"
#include "desktop/common/dialogs/CInsertFileReferenceDlg.h"
#include "desktop/common/dialogs/CMLTextEditDlg.h"
#include "desktop/common/dialogs/CVarListDlg.h"
#include "desktop/common/grid/CBWPropertyGridItemColor.h"
#include "desktop/common/grid/CBWPropertyGridItemFont.h"
#include "desktop/common/grid/CPMRXTPPropertyGridInplaceEdit.h"
#include "desktop/common/grid/CPMRXTPPropertyGridItem.h"
#include "desktop/common/grid/CPMRXTPPropertyGridItemNumberSpin.h"
#include "desktop/common/grid/PropertyGrid.h"
#include "desktop/common/grid/PropertyGridView.h"
#include "desktop/common/controls/CSpellCheckEdit.h"
#include "desktop/common/interaction/QtText.h"

#include "foundation/files/SettingsProfile.h"
#include "foundation/records/BWFont.h"
#include "platform/Clipboard.h"

#include "support/TestSupport.h"
#include "support/ui/GoldenImage.h"
#include "support/ui/ModalDialogDriver.h"
#include "support/ui/QtTestEnvironment.h"
#include "support/ui/UserInput.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

namespace {

using pm::test::ModalDialogDriver;

// The project as the grid's dialogs see it: one archive file.
class GridServices : public pm::EditServices, public pm::FileReferenceProject
{
public:
    // The one entry joins to %AppFolder%\a.txt, the path that the tests picking a file reference
    // expect to get back.
    GridServices()
    {
        archive.push_back(std::make_unique<CSetupFileData>());
        archive.back()->m_Dest = "%AppFolder%";
        archive.back()->m_FileName = "a.txt";
    }
    // The names stand in sorted order already, so the variable picker shows %AppFolder% in row 0
    // and %ProductName% in row 1.
    void GetVariableNames(std::vector<std::string> &names) override
    {
        names = {"%AppFolder%", "%ProductName%"};
    }
    // One object plays both roles, so the project it hands out lives exactly as long as the
    // services do.
    pm::FileReferenceProject *FileReferences() override { return this; }
    // The external list stays empty. The file reference dialog therefore shows a single row, which
    // the tests choose as row 0.
    const CSetupFileDataList &Files(bool isArchive) const override
    {
        return isArchive ? archive : external;
    }
    CPrimerFileList &PrimerFiles() override { return primers; }
    // Adds nothing and says so with null; the tests choose the entry that is already in the
    // archive.
    CSetupFileData *AddFileToList(bool, const std::string &) override { return nullptr; }

    CSetupFileDataList archive, external;
    CPrimerFileList primers;
};

// A grid of 400 x 300 on screen, with the project's services and a clipboard
// of the test; counts the changes it announces.
struct Grid
{
    // The slot captures this, so a Grid has to stay where it was built. Naming the grid as the
    // connection's context ends the connection together with the grid.
    Grid()
    {
        EXPECT_NE(pm::test::testApplication(), nullptr);
        QObject::connect(&grid, &pm::PropertyGrid::ValueChanged, &grid,
                         [this](pm::PropertyGridItem *item) {
                             ++changes;
                             lastChanged = item;
                         });
        category = grid.AddCategory("Product Information");
    }
    // Called after a test has added its rows and set them up. The category is expanded so that its
    // rows are on screen, and the wait is needed because keys and focus go to the active window.
    void show()
    {
        category->Expand();
        grid.resize(400, 300);
        grid.show();
        grid.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&grid, pm::test::kEventGuardMs));
    }
    // Selecting the item is what opens its editor, and it also closes the editor of the row left
    // behind, taking its text. The result is null when the item opens no editor or one of another
    // class, so callers check it before use.
    template <class Editor> Editor *editorOf(pm::PropertyGridItem *item)
    {
        item->Select();
        return qobject_cast<Editor *>(grid.GetInplaceEditor());
    }

    // Members are built in this order and destroyed in reverse: the grid goes first, then each
    // scope before the object it refers to. Moving the grid above the scopes would leave it alive
    // without the services and the clipboard.
    GridServices services;
    pm::ScopedEditServices servicesScope{services};
    pm::MemoryClipboard clipboard;
    pm::ScopedClipboard clipboardScope{clipboard};
    pm::PropertyGrid grid;
    // Belongs to the grid. ResetContent() removes the category with its rows, so a test that fills
    // the grid again has to assign this anew.
    pm::PropertyGridItem *category = nullptr;
    // Counts ValueChanged signals, which tells an author's edit from a change made by the owner:
    // SetValue() leaves it as it was.
    int changes = 0;
    pm::PropertyGridItem *lastChanged = nullptr;
};

// Presses the "..." (or arrow) button at the right end of an in-place editor.
void pressButton(QWidget *editor)
{
    // A failed ASSERT leaves this helper but not the test that called it, so callers also check
    // that the dialog ran.
    ASSERT_NE(editor, nullptr);
    const auto buttons = editor->findChildren<QToolButton *>();
    // With more than one button the click below could hit the wrong one.
    ASSERT_EQ(buttons.size(), 1);
    ASSERT_TRUE(buttons.front()->isVisible());
    // The click opens the item's dialog, and the call returns once that is closed. A
    // ModalDialogDriver must therefore be in place before pressButton() is called.
    QTest::mouseClick(buttons.front(), Qt::LeftButton);
}

// Enter in an editor: the grid takes the text once the key is handled.
void pressEnter(QWidget *editor)
{
    QTest::keyClick(editor, Qt::Key_Return);
    // Runs what the key left in the queue. Without it the item could still hold its old value when
    // the caller reads it. The editor is closed afterwards, so a caller that goes on editing asks
    // editorOf() for a new one.
    QCoreApplication::processEvents();
}

// Ownership passes to AddChildItem(), which returns a plain pointer; that pointer is good until
// the grid is reset.
std::unique_ptr<CPMRXTPPropertyGridItem> textItem(const char *caption, const char *value)
{
    return std::make_unique<CPMRXTPPropertyGridItem>(caption, value);
}

// Follows one text through the ways an edit can end: Enter and a move to another row take it,
// Escape drops it. The change count goes to 1 and 2 with the two edits taken and must not move for
// anything else.
TEST(PropertyGrid, TextIsEditedInPlaceWithTheEditorsKeys)
{
    Grid g;
    std::string bound;
    auto *name = g.category->AddChildItem(textItem("%ProductName%", "Old Name"));
    name->SetDescription("The name of the product.");
    // The bound string has to follow the item's value for the author's edits and for the owner's
    // SetValue() alike.
    name->BindToString(&bound);
    auto *fixed = g.category->AddChildItem(textItem("%AppFolder%", "C:\\App"));
    // This row also serves as the place to move the selection to, since it opens no editor of its
    // own.
    fixed->SetReadOnly(true);
    g.show();

    auto *edit = g.editorOf<CPMRXTPPropertyGridInplaceEdit>(name);
    ASSERT_NE(edit, nullptr) << "selecting an item opens the program's in-place editor";
    EXPECT_EQ(edit->text().toStdString(), "Old Name");
    EXPECT_EQ(g.grid.HelpCaption()->text().toStdString(), "%ProductName%");
    EXPECT_EQ(g.grid.HelpDescription()->text().toStdString(), "The name of the product.");

    // Ctrl+A and Ctrl+X through the program's clipboard, Ctrl+V back.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(g.clipboard.text(), "Old Name");
    EXPECT_EQ(edit->text().toStdString(), "");
    // The field is empty after the cut, so typing "New " and pasting "Old Name" gives "New Old
    // Name". Copying that back proves the text by way of the clipboard.
    QTest::keyClicks(edit, QStringLiteral("New "));
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(g.clipboard.text(), "New Old Name");
    EXPECT_EQ(name->GetValue(), "Old Name") << "nothing is taken before the author is done";
    pressEnter(edit);
    EXPECT_EQ(name->GetValue(), "New Old Name");
    EXPECT_EQ(bound, "New Old Name");
    EXPECT_EQ(g.changes, 1);
    EXPECT_EQ(g.lastChanged, name);
    EXPECT_EQ(g.grid.GetInplaceEditor(), nullptr) << "Enter closes the editor";

    // Escape drops what was typed.
    edit = g.editorOf<CPMRXTPPropertyGridInplaceEdit>(name);
    ASSERT_NE(edit, nullptr);
    QTest::keyClicks(edit, QStringLiteral(" typed"));
    QTest::keyClick(edit, Qt::Key_Escape);
    // Escape, like Enter, finishes its work through the event queue, so the queue is run before
    // the value is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(name->GetValue(), "New Old Name");
    EXPECT_EQ(g.changes, 1);

    // A read-only item opens no editor; its value stays.
    fixed->Select();
    EXPECT_EQ(g.grid.GetSelectedItem(), fixed);
    EXPECT_EQ(g.grid.GetInplaceEditor(), nullptr);

    // Moving to another row takes the text typed so far.
    edit = g.editorOf<CPMRXTPPropertyGridInplaceEdit>(name);
    ASSERT_NE(edit, nullptr);
    edit->setText(QStringLiteral("Moved"));
    // The text is taken within Select() itself: no events are processed between this call and the
    // checks.
    fixed->Select();
    EXPECT_EQ(name->GetValue(), "Moved");
    EXPECT_EQ(g.changes, 2);

    // The owner's own changes show at once, in an open editor too, and are
    // not announced back to it.
    edit = g.editorOf<CPMRXTPPropertyGridInplaceEdit>(name);
    ASSERT_NE(edit, nullptr);
    // The editor is open while the owner sets the value, so the item, the bound string and the
    // editor's text all have to change, and the count stays at 2.
    name->SetValue("From the page");
    EXPECT_EQ(edit->text().toStdString(), "From the page");
    EXPECT_EQ(bound, "From the page");
    EXPECT_EQ(g.changes, 2);
    name->SetDescription("Shown at once.");
    EXPECT_EQ(g.grid.HelpDescription()->text().toStdString(), "Shown at once.");

    EXPECT_EQ(g.grid.FindItem("%AppFolder%"), fixed);
    // FindItem() looks up by caption or by number; an item is found by number once it has been
    // given one.
    fixed->SetID(7);
    EXPECT_EQ(g.grid.FindItem(7), fixed);
    // From here on name, fixed and the category point at deleted items, so the checks ask the grid
    // and its model and touch none of them.
    g.grid.ResetContent();
    EXPECT_EQ(g.grid.FindItem("%AppFolder%"), nullptr);
    EXPECT_EQ(g.grid.View()->model()->rowCount(), 0);
}

// The grid under test is a child of the page. The fixture's own grid is never shown here; the
// fixture is there for the services and the clipboard it sets up.
TEST(PropertyGrid, EnterInAnEditorOnAPageTakesTheValueAndKeepsThePageOpen)
{
    Grid g;
    QDialog page;
    auto *grid = new pm::PropertyGrid(&page);
    auto *item = grid->AddCategory("Custom")->AddChildItem(textItem("%CustomVar%", ""));
    auto *ok = new QPushButton(QStringLiteral("OK"), &page);
    ok->setDefault(true);
    auto *layout = new QVBoxLayout(&page);
    layout->addWidget(grid);
    layout->addWidget(ok);
    item->GetParentItem()->Expand();
    // Has to exist before exec(), which blocks until the page closes. The callback runs inside
    // that call and does the typing.
    ModalDialogDriver type([&](QWidget &) {
        item->Select();
        auto *edit = qobject_cast<QLineEdit *>(grid->GetInplaceEditor());
        ASSERT_NE(edit, nullptr);
        QTest::keyClicks(edit, QStringLiteral("typed"));
        pressEnter(edit);
        EXPECT_TRUE(page.isVisible()) << "Enter was the editor's, not the default button's";
        page.reject();
    });
    // The result comes from the reject() at the end of the callback, so it also shows that nothing
    // closed the page earlier.
    EXPECT_EQ(page.exec(), QDialog::Rejected);
    EXPECT_TRUE(type.ran());
    EXPECT_EQ(item->GetValue(), "typed");
}

// Opens the same item's editor twice, first with the switches as they come and then with four of
// them off, and compares the menus.
TEST(PropertyGrid, TheEditorsMenuAndKeysFollowItsSwitches)
{
    Grid g;
    auto *item = g.category->AddChildItem(textItem("Path", ""));
    g.show();
    auto *edit = g.editorOf<CPMRXTPPropertyGridInplaceEdit>(item);
    ASSERT_NE(edit, nullptr);
    // Gathers the texts of the submenus' entries alone. Joined into one string, they check the
    // labels, the shortcuts after the tab and the order in a single comparison.
    QStringList inserts;
    const auto full = edit->CreateContextMenu();
    for (QAction *action : full->actions())
        if (action->menu())
            for (QAction *inner : action->menu()->actions())
                inserts << inner->text();
    EXPECT_EQ(inserts.join(QLatin1Char('|')).toStdString(),
              "&Variable\tCtrl+B|File &Path\tCtrl+I|F&older Path\tCtrl+D|File &Reference");

    // Ctrl+I asks for a file; Ctrl+F and Ctrl+R do nothing here.
    ModalDialogDriver files([](QWidget &dialog) {
        // Checks the kind of dialog and chooses nothing, which is why the editor's text is still
        // empty further down.
        EXPECT_NE(qobject_cast<QFileDialog *>(&dialog), nullptr);
    });
    QTest::keyClick(edit, Qt::Key_I, Qt::ControlModifier);
    EXPECT_TRUE(files.ran());
    QTest::keyClick(edit, Qt::Key_F, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(edit->text().toStdString(), "");

    // Variable, file-path and folder-path insertion off: no submenu, no
    // separator before it, though file references are still on.
    QTest::keyClick(edit, Qt::Key_Escape);
    QCoreApplication::processEvents();
    ASSERT_EQ(g.grid.GetInplaceEditor(), nullptr);
    // The switches are changed while no editor is open, so the next editorOf() builds one that has
    // them as they are now.
    item->m_EditSwitches.insertVariable = false;
    item->m_EditSwitches.insertFilePath = false;
    item->m_EditSwitches.insertFolderPath = false;
    item->m_EditSwitches.checkSpelling = false;
    edit = g.editorOf<CPMRXTPPropertyGridInplaceEdit>(item);
    ASSERT_NE(edit, nullptr);
    const auto menu = edit->CreateContextMenu();
    for (QAction *action : menu->actions())
        EXPECT_EQ(action->menu(), nullptr);
    // With the submenu and the spelling entries gone, an entry with "Select" in its text has to
    // come last. A separator that lost the entries after it would show up here.
    EXPECT_FALSE(menu->actions().back()->isSeparator());
    EXPECT_TRUE(menu->actions().back()->text().contains(QStringLiteral("Select")));
}

// Makes the same choice twice with a different m_bLuaText. In the C++ literals below, two
// backslashes stand for one in the value and four stand for two.
TEST(PropertyGrid, InsertedReferencesAreEscapedOnlyForLuaText)
{
    const struct
    {
        bool luaText;
        const char *value;
        const char *why;
    } cases[] = {
        {false, "%AppFolder%\\a.txt", "the session variables: single backslashes"},
        {true, "%AppFolder%\\\\a.txt", "the action settings: escaped for a Lua string"},
    };
    for (const auto &c : cases) {
        // A new grid for each case starts with an empty value and its own services.
        Grid g;
        auto *item = g.category->AddChildItem(textItem("Target", ""));
        // Set before the editor opens, because the editor carries a flag of its own that it gets
        // from the item.
        item->m_bLuaText = c.luaText;
        g.show();
        auto *edit = g.editorOf<CPMRXTPPropertyGridInplaceEdit>(item);
        ASSERT_NE(edit, nullptr);
        ModalDialogDriver pick([](QWidget &dialog) {
            auto *references = qobject_cast<CInsertFileReferenceDlg *>(&dialog);
            ASSERT_NE(references, nullptr);
            references->List()->setCurrentRow(0);
            EXPECT_TRUE(pm::test::clickButton(dialog, QStringLiteral("OK")));
        });
        // Returns after the picker has closed. The reference is then in the editor's text only,
        // and it takes the Enter below to bring it into the item.
        edit->OnCommand(CPMREdit::ID_INSERT_FILE_REFERENCE);
        EXPECT_TRUE(pick.ran());
        pressEnter(edit);
        EXPECT_EQ(item->GetValue(), c.value) << c.why;
    }
}

// Unlike the editor's insert command, the button replaces the whole value and announces it at
// once, with no Enter needed.
TEST(PropertyGrid, TheFileReferenceButtonSetsAnExpandCall)
{
    Grid g;
    // The quotes are part of the value, which is the source text of a Lua string.
    auto *item = g.category->AddChildItem(textItem("File", "\"old\""));
    item->m_nKind = CPMRXTPPropertyGridItem::KindFileReference;
    item->m_bLuaText = true;
    g.show();
    QWidget *editor = g.editorOf<QWidget>(item);

    ModalDialogDriver cancel([](QWidget &dialog) {
        EXPECT_NE(qobject_cast<CInsertFileReferenceDlg *>(&dialog), nullptr);
        EXPECT_TRUE(pm::test::clickButton(dialog, QStringLiteral("Cancel")));
    });
    // Cancel must leave the value, the count and the editor alone; the same editor's button is
    // pressed again below.
    pressButton(editor);
    EXPECT_TRUE(cancel.ran());
    EXPECT_EQ(item->GetValue(), "\"old\"");
    EXPECT_EQ(g.changes, 0);

    ModalDialogDriver pick([](QWidget &dialog) {
        auto *references = qobject_cast<CInsertFileReferenceDlg *>(&dialog);
        ASSERT_NE(references, nullptr);
        ASSERT_EQ(references->List()->count(), 1);
        references->List()->setCurrentRow(0);
        EXPECT_TRUE(pm::test::clickButton(dialog, QStringLiteral("OK")));
    });
    pressButton(editor);
    EXPECT_TRUE(pick.ran());
    // The path %AppFolder%\a.txt has its backslash doubled for Lua, is put in quotes and becomes
    // the argument of the call.
    EXPECT_EQ(item->GetValue(), "SessionVar.Expand(\"%AppFolder%\\\\a.txt\")");
    EXPECT_EQ(g.changes, 1);
    ASSERT_EQ(g.grid.GetInplaceEditor(), editor) << "the editor stays open";
    // The editor was open while the value changed beneath it. Had it kept the old text, leaving
    // the row would write that text back.
    EXPECT_EQ(qobject_cast<QLineEdit *>(editor)->text().toStdString(), item->GetValue());
}

// The value is the source of a Lua string. Opening strips the quotes and resolves the escapes, and
// OK does the reverse, so a text nobody touched must come back character for character.
TEST(PropertyGrid, TheMultiLineButtonRoundTripsLinesAsCrLf)
{
    const struct
    {
        // The first case holds a backslash and the letter r, then a backslash and the letter n,
        // not the control characters themselves. The dialog shows them as one line break, and
        // toPlainText() gives that as a single \n.
        const char *value;
        const char *opens;
        const char *typed; // replaces the text when set
        const char *result;
        const char *why;
    } cases[] = {
        {"\"one\\r\\ntwo\"", "one\ntwo", nullptr, "\"one\\r\\ntwo\"",
         "two lines open and come back unchanged"},
        {"\"\"", "", "first\nsecond \"quoted\" C:\\x",
         "\"first\\r\\nsecond \\\"quoted\\\" C:\\\\x\"",
         "typed lines come back as \\r\\n, quotes and backslashes escaped"},
        {"\"", "\"", nullptr, "\"\\\"\"", "a single quote is too short to strip"},
    };
    for (const auto &c : cases) {
        Grid g;
        auto *item = g.category->AddChildItem(textItem("Text", c.value));
        item->m_nKind = CPMRXTPPropertyGridItem::KindMultiLineText;
        item->m_bLuaText = true;
        g.show();
        QWidget *editor = g.editorOf<QWidget>(item);
        ModalDialogDriver edit([&](QWidget &dialog) {
            auto *text = qobject_cast<CMLTextEditDlg *>(&dialog);
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(text->Edit()->toPlainText().toStdString(), c.opens) << c.why;
            // A null leaves the text as it opened, so those cases test the round trip by itself.
            // The lone quote has no partner to strip: it opens as it is and returns escaped inside
            // a new pair of quotes.
            if (c.typed)
                text->Edit()->setPlainText(QString::fromUtf8(c.typed));
            EXPECT_TRUE(pm::test::clickButton(dialog, QStringLiteral("OK")));
        });
        pressButton(editor);
        EXPECT_TRUE(edit.ran());
        EXPECT_EQ(item->GetValue(), c.result) << c.why;
    }
}

// The owner may fill its grid again while an item's dialog runs (its event
// loop runs whatever the owner's windows do): the dialog belongs to the grid's
// window, never to the in-place editor the grid then deletes, and what the
// author chose in it goes nowhere, for the row is gone. A dialog that leaves
// the grid as it was leaves the editor open, showing the chosen value.
TEST(PropertyGrid, ADialogOutlivesTheEditorAndTheRowItWasOpenedFrom)
{
    // Falls back to accept() when no OK button can be clicked. The cast is unchecked, so this is
    // for widgets that really are a QDialog.
    const auto accept = [](QWidget &dialog) {
        if (!pm::test::clickButton(dialog, QStringLiteral("OK")))
            static_cast<QDialog &>(dialog).accept();
    };
    // Declared outside the loops because the font row's item points at it. The dialog is accepted
    // as it opens, so the text expected of that row is the same in each run.
    CBWFont font;
    const struct
    {
        const char *kind;
        // A function and not an item, since each run needs a new one to give to its grid.
        std::function<std::unique_ptr<pm::PropertyGridItem>()> make;
        std::function<void(QWidget &)> choose;
        const char *chosen;
    } rows[] = {
        {"colour",
         [] { return std::make_unique<CBWPropertyGridItemColor>("Colour", 255); },
         [](QWidget &dialog) {
             auto *colors = qobject_cast<QColorDialog *>(&dialog);
             ASSERT_NE(colors, nullptr);
             colors->setCurrentColor(QColor(0, 0, 255));
             static_cast<QDialog *>(colors)->accept();
         },
         "#0000FF"},
        {"font", [&] { return std::make_unique<CBWPropertyGridItemFont>("Font", &font); },
         [&](QWidget &dialog) {
             ASSERT_NE(qobject_cast<CBWFontDialog *>(&dialog), nullptr);
             accept(dialog);
         },
         "Arial; 12pt"},
        {"file reference",
         [] {
             // m_bLuaText stays unset here, yet the expected call has its backslash doubled: the
             // Expand call is Lua text in any case.
             auto item = textItem("File", "\"old\"");
             item->m_nKind = CPMRXTPPropertyGridItem::KindFileReference;
             return item;
         },
         [&](QWidget &dialog) {
             auto *references = qobject_cast<CInsertFileReferenceDlg *>(&dialog);
             ASSERT_NE(references, nullptr);
             references->List()->setCurrentRow(0);
             accept(dialog);
         },
         "SessionVar.Expand(\"%AppFolder%\\\\a.txt\")"},
        {"multi-line text",
         [] {
             auto item = textItem("Text", "\"old\"");
             item->m_nKind = CPMRXTPPropertyGridItem::KindMultiLineText;
             item->m_bLuaText = true;
             return item;
         },
         [&](QWidget &dialog) {
             auto *text = qobject_cast<CMLTextEditDlg *>(&dialog);
             ASSERT_NE(text, nullptr);
             EXPECT_EQ(text->parentWidget(), nullptr) << "a window of its own";
             text->Edit()->setPlainText(QStringLiteral("new"));
             accept(dialog);
         },
         "\"new\""},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.kind);
        // Each kind of row runs twice, first with the grid left alone and then with the grid
        // filled again from inside the open dialog.
        for (const bool refilled : {false, true}) {
            Grid g;
            pm::PropertyGridItem *item = g.category->AddChildItem(row.make());
            g.show();
            QWidget *editor = g.editorOf<QLineEdit>(item);
            ASSERT_NE(editor, nullptr);
            editor->setFocus();
            pm::test::processPendingEvents();
            ModalDialogDriver dialog([&](QWidget &shown) {
                // Has to come before the refill, after which the editor's pointer may no longer be
                // used.
                EXPECT_FALSE(editor->isAncestorOf(&shown)) << "no child of the editor";
                if (refilled) {
                    g.grid.ResetContent();
                    g.category = g.grid.AddCategory("Filled again");
                    // Lets the work queued by the refill run while the dialog is still open, so
                    // the choice below is made when the row is already gone.
                    pm::test::processPendingEvents();
                }
                row.choose(shown);
            });
            pressButton(editor);
            EXPECT_TRUE(dialog.ran());
            // After a refill both item and editor are dangling, so this branch looks at nothing
            // but the grid and the count, and leaves before the checks that use them.
            if (refilled) {
                EXPECT_EQ(g.changes, 0) << "the row went with the grid";
                EXPECT_EQ(g.grid.GetInplaceEditor(), nullptr);
                continue;
            }
            EXPECT_EQ(item->GetValue(), row.chosen);
            auto *open = qobject_cast<QLineEdit *>(g.grid.GetInplaceEditor());
            // Compares the pointers, so an editor closed and opened again would fail even if it
            // showed the right text.
            ASSERT_EQ(open, editor) << "the editor stays open";
            EXPECT_EQ(open->text().toStdString(), row.chosen);
        }
    }
}

// A right click on `edit`, and in the menu it opens, the command `id` of its
// Insert submenu chosen with the keys, as the author does. True when the
// command was chosen.
bool chooseFromTheMenu(QWidget &edit, int id)
{
    bool chosen = false;
    // The result is read as soon as the click returns, so the menu has to be worked while the
    // click is still running. A timer does that from within the event loop.
    QTimer menuUp;
    menuUp.setInterval(10);
    QObject::connect(&menuUp, &QTimer::timeout, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        // Ticks that come before a menu is up do nothing; the next one, 10 ms later, looks again.
        if (menu == nullptr || !menu->isVisible())
            return;
        for (QAction *action : menu->actions()) {
            if (action->data().toInt() == id) {
                // Stopped and noted before Return is pressed, because the command opens a picker
                // with an event loop of its own. A timer still running would tick in there and
                // send keys to whatever popup is open.
                menuUp.stop();
                chosen = true;
                menu->setActiveAction(action);
                pm::test::pressKey(*menu, Qt::Key_Return);
                return;
            }
        }
        pm::test::pressKey(*menu, Qt::Key_I); // "&Insert"
    });
    menuUp.start();
    // The click goes to the native window and not to the widget: Qt makes the context menu event
    // from a window's mouse input, while a mouse event sent straight to a widget brings none.
    // Hence the position is mapped to the window.
    QWidget *window = edit.window();
    QTest::mouseClick(window->windowHandle(), Qt::RightButton, Qt::NoModifier,
                      edit.mapTo(window, edit.rect().center()));
    // The edit may have been deleted during the click, so nothing but the local flag is used here.
    return chosen;
}

// The pickers of the in-place editor's commands (its menu and keys) belong to
// the grid's window too: the grid may delete the editor while one runs, and
// what the author chose then goes nowhere. Otherwise it goes into the editor.
TEST(PropertyGrid, TheEditorsPickersOutliveTheEditor)
{
    // The file and the folder are really created, so that the dialogs have something on disk to
    // select.
    pm::test::TempDir dir;
    const std::string file = dir.file("chosen.txt");
    pm::test::writeBytes(file, "x");
    const std::string folder = dir.file("Chosen");
    std::filesystem::create_directories(folder);
    const struct
    {
        const char *command;
        int id;
        std::function<void(QWidget &)> choose;
        // A std::string, unlike the other texts of the table, because two of the paths are known
        // only once the temporary folder exists.
        std::string inserted;
    } rows[] = {
        {"Insert Variable", CPMREdit::ID_INSERT_VARIABLE,
         [](QWidget &dialog) {
             auto *names = qobject_cast<CVarListDlg *>(&dialog);
             ASSERT_NE(names, nullptr) << dialog.metaObject()->className();
             ASSERT_EQ(names->List()->count(), 2);
             names->List()->setCurrentRow(1); // sorted: %AppFolder%, %ProductName%
             EXPECT_TRUE(pm::test::clickButton(dialog, QStringLiteral("OK")));
         },
         "%ProductName%"},
        {"Insert File Path", CPMREdit::ID_INSERT_FILE_PATH,
         [&](QWidget &dialog) {
             auto *files = qobject_cast<QFileDialog *>(&dialog);
             ASSERT_NE(files, nullptr) << dialog.metaObject()->className();
             pm::test::selectFileAsUser(*files, pm::toQString(file));
             // accept() is protected in QFileDialog and public in QDialog. The call through the
             // base is virtual and still runs the file dialog's own version.
             static_cast<QDialog *>(files)->accept();
         },
         file},
        {"Insert Folder Path", CPMREdit::ID_INSERT_FOLDER_PATH,
         [&](QWidget &dialog) {
             auto *files = qobject_cast<QFileDialog *>(&dialog);
             ASSERT_NE(files, nullptr) << dialog.metaObject()->className();
             // Both path commands use a QFileDialog, so the title is what tells the folder picker
             // from the file picker.
             EXPECT_EQ(files->windowTitle(), QStringLiteral("Select Folder"));
             files->setDirectory(pm::toQString(folder));
             pm::test::selectFileAsUser(*files, pm::toQString(folder));
             static_cast<QDialog *>(files)->accept();
         },
         folder},
        {"Insert File Reference", CPMREdit::ID_INSERT_FILE_REFERENCE,
         [](QWidget &dialog) {
             auto *references = qobject_cast<CInsertFileReferenceDlg *>(&dialog);
             ASSERT_NE(references, nullptr) << dialog.metaObject()->className();
             references->List()->setCurrentRow(0);
             EXPECT_TRUE(pm::test::clickButton(dialog, QStringLiteral("OK")));
         },
         "%AppFolder%\\a.txt"},
    };
    const struct
    {
        const char *how;
        bool fromMenu;
        bool refilled;
    } runs[] = {
        {"the command, the grid as it was", false, false},
        {"the command, the grid filled again", false, true},
        {"the editor's menu, the grid filled again", true, true},
    };
    for (const auto &row : rows) {
        for (const auto &run : runs) {
            SCOPED_TRACE(std::string(row.command) + " from " + run.how);
            Grid g;
            // A new settings profile for each run, so nothing a dialog stores there can carry over
            // to the next. It is declared before its scope and so outlives it.
            pm::IniSettingsProfile windows;
            pm::ScopedOverride<pm::SettingsProfile> windowsScope{windows};
            auto *item = g.category->AddChildItem(textItem("Target", "kept"));
            g.show();
            // Turns null when the editor is deleted, which lets the test see the deletion and
            // keeps the later checks off a dead pointer.
            QPointer<CPMRXTPPropertyGridInplaceEdit> edit =
                g.editorOf<CPMRXTPPropertyGridInplaceEdit>(item);
            ASSERT_NE(edit, nullptr);
            edit->setFocus();
            pm::test::processPendingEvents();
            ModalDialogDriver picker([&](QWidget &dialog) {
                EXPECT_FALSE(edit && edit->isAncestorOf(&dialog)) << "no child of the editor";
                if (run.refilled) {
                    // The grid filled again while the picker runs: its
                    // editor is deleted by the picker's event loop.
                    g.grid.ResetContent();
                    // Qt holds a deferred delete back until control returns to the event loop.
                    // Asking for that event type by name delivers it now, before the choice is
                    // made.
                    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                    EXPECT_TRUE(edit.isNull()) << "the editor went with its row";
                }
                row.choose(dialog);
            });
            if (run.fromMenu)
                EXPECT_TRUE(chooseFromTheMenu(*edit, row.id));
            else
                edit->OnCommand(row.id);
            EXPECT_TRUE(picker.ran());
            EXPECT_FALSE(picker.timedOut());
            // Holds for both outcomes: with the row gone there is nothing to change, and otherwise
            // the choice sits in the editor and has not been taken yet.
            EXPECT_EQ(g.changes, 0);
            if (run.refilled)
                continue;
            ASSERT_FALSE(edit.isNull());
            // The whole of "kept" is selected when the command runs, so the inserted text replaces
            // it and nothing of it remains.
            EXPECT_EQ(edit->text().toStdString(), row.inserted) << "in place of the selection";
        }
    }
}

// Three rows stand for three editors: a closed list, a list that can be typed into, and a plain
// line edit. Moving from one to the next takes the value of the row left behind.
TEST(PropertyGrid, DropDownItemsPickFromTheirValues)
{
    Grid g;
    auto *fixed = g.category->AddChildItem(textItem("Alignment", "Left"));
    fixed->SetConstraints({"Left", "Center", "Right"});
    auto *open = g.category->AddChildItem(textItem("Target", "%AppFolder%"));
    // The second argument makes the list editable; without it, as for Alignment, only the listed
    // values can be had.
    open->SetConstraints({"%AppFolder%", "%TempFolder%"}, true);
    open->m_bLuaText = true;
    auto *plain = g.category->AddChildItem(textItem("Note", "\"a\""));
    // Asks for a plain line edit in place of the program's editor. The kind set next still gives
    // it a button.
    plain->m_bOwnEditor = false;
    plain->m_nKind = CPMRXTPPropertyGridItem::KindMultiLineText;
    g.show();

    auto *combo = g.editorOf<QComboBox>(fixed);
    ASSERT_NE(combo, nullptr);
    EXPECT_FALSE(combo->isEditable());
    EXPECT_EQ(combo->currentText().toStdString(), "Left");
    // Index 2 is "Right". The value is read after the move to the next row, and that move also
    // opens the combo box examined below.
    combo->setCurrentIndex(2);
    open->Select();
    EXPECT_EQ(fixed->GetValue(), "Right");
    EXPECT_EQ(g.changes, 1);

    // A list the author may also type into, through the program's editor.
    combo = qobject_cast<QComboBox *>(g.grid.GetInplaceEditor());
    ASSERT_NE(combo, nullptr);
    auto *edit = qobject_cast<CPMRXTPPropertyGridInplaceEdit *>(combo->lineEdit());
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->m_bLuaText);
    // Not one of the two listed values; an editable list has to take it all the same.
    edit->setText(QStringLiteral("%SystemFolder%"));
    plain->Select();
    EXPECT_EQ(open->GetValue(), "%SystemFolder%");

    // A plain line edit keeps the item's button.
    QWidget *note = g.grid.GetInplaceEditor();
    ASSERT_NE(qobject_cast<QLineEdit *>(note), nullptr);
    EXPECT_EQ(qobject_cast<CPMRXTPPropertyGridInplaceEdit *>(note), nullptr);
    ModalDialogDriver text([](QWidget &dialog) {
        EXPECT_NE(qobject_cast<CMLTextEditDlg *>(&dialog), nullptr);
    });
    pressButton(note);
    EXPECT_TRUE(text.ran());

    // The description pane can be hidden.
    EXPECT_TRUE(g.grid.IsHelpVisible());
    g.grid.ShowHelp(false);
    EXPECT_FALSE(g.grid.HelpCaption()->isVisible());
}

// Covers typed numbers, single steps and numbers set by the owner, first for an item with limits 0
// to 100 and then for one without.
TEST(PropertyGrid, NumbersClampUnlessBothLimitsAreZero)
{
    Grid g;
    std::int32_t bound = 0;
    auto *limited = g.category->AddChildItem(
        std::make_unique<CPMRXTPPropertyGridItemNumberSpin>("Margin", 50, &bound));
    limited->m_nMin = 0;
    limited->m_nMax = 100;
    auto *free = g.category->AddChildItem(
        std::make_unique<CPMRXTPPropertyGridItemNumberSpin>("Offset", 0));
    g.show();

    // Selecting all makes the typed digits replace the old number. Enter closes the editor, so
    // each call opens its own.
    const auto type = [&](pm::PropertyGridItem *item, const char *text) {
        auto *spin = g.editorOf<QSpinBox>(item);
        ASSERT_NE(spin, nullptr);
        spin->selectAll();
        QTest::keyClicks(spin, QString::fromLatin1(text));
        pressEnter(spin);
    };
    type(limited, "500");
    EXPECT_EQ(limited->GetNumber(), 100);
    EXPECT_EQ(limited->GetValue(), "100");
    EXPECT_EQ(bound, 100);
    type(limited, "-7");
    EXPECT_EQ(limited->GetNumber(), 0);
    // One change for 50 to 100 and one for 100 to 0: what counts is the clamped number, not the
    // one typed.
    EXPECT_EQ(g.changes, 2);

    // A spin step counts at once and stops at the limit.
    auto *spin = g.editorOf<QSpinBox>(limited);
    ASSERT_NE(spin, nullptr);
    QTest::keyClick(spin, Qt::Key_Down);
    EXPECT_EQ(limited->GetNumber(), 0);
    EXPECT_EQ(g.changes, 2) << "nothing changed at the limit";
    // Two steps, 0 to 1 and 1 to 2, each announced by itself without Enter, bring the count from 2
    // to 4.
    QTest::keyClick(spin, Qt::Key_Up);
    QTest::keyClick(spin, Qt::Key_Up);
    EXPECT_EQ(limited->GetValue(), "2");
    EXPECT_EQ(spin->value(), 2);
    EXPECT_EQ(g.changes, 4);
    // The owner's number reaches the open spin box too, so the step up that follows starts at the
    // upper limit and has no effect.
    limited->SetNumber(100);
    QTest::keyClick(g.grid.GetInplaceEditor(), Qt::Key_Up);
    EXPECT_EQ(limited->GetNumber(), 100);

    // Both limits 0: no limits.
    type(free, "500");
    EXPECT_EQ(free->GetNumber(), 500);
    type(free, "-2000000");
    EXPECT_EQ(free->GetValue(), "-2000000");
    spin = g.editorOf<QSpinBox>(free);
    ASSERT_NE(spin, nullptr);
    // One step below -2000000 gives -2000001, so neither typing nor stepping is held at some
    // hidden limit.
    QTest::keyClick(spin, Qt::Key_Down);
    EXPECT_EQ(free->GetValue(), "-2000001");

    // Text set by the owner reads as a number.
    free->SetValueFromText("  42px");
    EXPECT_EQ(free->GetNumber(), 42);
    EXPECT_EQ(free->GetValue(), "42");
}

TEST(PropertyGrid, AColourIsTypedOrPicked)
{
    Grid g;
    std::uint32_t bound = 0;
    auto *color = g.category->AddChildItem(
        std::make_unique<CBWPropertyGridItemColor>("Background", 255, &bound));
    // The number keeps red in its lowest byte, while the text puts red first: 255 is 0x0000FF and
    // reads #FF0000.
    EXPECT_EQ(color->GetValue(), "#FF0000");
    g.show();
    auto *edit = g.editorOf<QLineEdit>(color);
    ASSERT_NE(edit, nullptr);
    // Column 1 holds the values; the editor has to begin at least 25 pixels to the right of that
    // column's left edge.
    EXPECT_GE(edit->x(), g.grid.View()->columnViewportPosition(1) + 25)
        << "the swatch stays in sight left of the editor";
    edit->selectAll();
    // Blanks after the # and at the end are dropped and small letters are taken, but the value is
    // shown in capitals.
    QTest::keyClicks(edit, QStringLiteral("# ff8000  "));
    pressEnter(edit);
    EXPECT_EQ(color->GetValue(), "#FF8000");
    // Red FF, green 80 and blue 00, stored with blue highest and red lowest, give 0x0080FF.
    EXPECT_EQ(bound, 0x000080FFu);

    // Enter closed the editor used before, so a new one is opened for its button.
    edit = g.editorOf<QLineEdit>(color);
    ModalDialogDriver pick([](QWidget &dialog) {
        auto *colors = qobject_cast<QColorDialog *>(&dialog);
        ASSERT_NE(colors, nullptr);
        EXPECT_EQ(colors->currentColor(), QColor(255, 128, 0));
        colors->setCurrentColor(QColor(0, 0, 255));
        static_cast<QDialog *>(colors)->accept();
    });
    pressButton(edit);
    EXPECT_TRUE(pick.ran());
    EXPECT_EQ(color->GetValue(), "#0000FF");
    // Blue sits in the third byte, so #0000FF is stored as 0xFF0000.
    EXPECT_EQ(bound, 0x00FF0000u);
    EXPECT_EQ(g.changes, 2);
}

// The item edits the CBWFont it was given. The checks read that font directly as well as the
// item's text, because the text shows only the face and the size.
TEST(PropertyGrid, AFontChangesThroughTheFontDialog)
{
    Grid g;
    CBWFont font;
    auto *item = g.category->AddChildItem(
        std::make_unique<CBWPropertyGridItemFont>("Title Font", &font));
    EXPECT_EQ(item->GetValue(), "Arial; 12pt");
    g.show();
    QWidget *editor = g.editorOf<QLineEdit>(item);

    ModalDialogDriver cancel([](QWidget &dialog) {
        auto *fonts = qobject_cast<CBWFontDialog *>(&dialog);
        ASSERT_NE(fonts, nullptr);
        // The switch and the font are both changed before the reject, so that Cancel has something
        // to throw away.
        fonts->AntiAliasCheck()->setChecked(false);
        fonts->setCurrentFont(QFont(QStringLiteral("DejaVu Serif"), 20));
        static_cast<QDialog *>(fonts)->reject();
    });
    pressButton(editor);
    EXPECT_TRUE(cancel.ran());
    EXPECT_EQ(font, CBWFont()) << "Cancel changes nothing";
    EXPECT_EQ(g.changes, 0);

    ModalDialogDriver choose([](QWidget &dialog) {
        auto *fonts = qobject_cast<CBWFontDialog *>(&dialog);
        ASSERT_NE(fonts, nullptr);
        EXPECT_TRUE(fonts->AntiAliasCheck()->isVisible());
        EXPECT_TRUE(fonts->AntiAliasCheck()->isChecked());
        EXPECT_EQ(fonts->currentFont().pointSize(), 12);
        fonts->AntiAliasCheck()->setChecked(false);
        // Keeps the family the dialog shows, which may be the substitute of the font asked for,
        // and changes size and weight only. The stored face name must then stay as it was.
        fonts->setCurrentFont(QFont(fonts->currentFont().family(), 14, QFont::Bold));
        EXPECT_TRUE(pm::test::clickButton(dialog, QStringLiteral("OK")));
    });
    pressButton(editor);
    EXPECT_TRUE(choose.ran());
    EXPECT_EQ(font.m_faceName, "Arial") << "the face keeps its name over its substitute";
    // At 96 dots per inch 14 points are 14 * 96 / 72 = 18.67, rounded to 19. The minus sign is the
    // Windows way of giving a character height.
    EXPECT_EQ(font.m_height, -19);
    EXPECT_EQ(font.m_weight, 700);
    EXPECT_EQ(font.m_antiAlias, 0);
    EXPECT_EQ(item->GetValue(), "Arial; 14pt");
    EXPECT_EQ(g.changes, 1);
}

// The divider is kept as a share of the width and not as a pixel position. The test drags it to a
// quarter, widens the grid and expects a quarter again.
TEST(PropertyGrid, TheDividerIsDraggedAndKeepsItsShare)
{
    Grid g;
    g.category->AddChildItem(textItem("Name", "Value"));
    g.show();
    auto *view = static_cast<pm::PropertyGridView *>(g.grid.View());
    // Remembered before the drag, since a press in a row would normally select it.
    const pm::PropertyGridItem *selected = g.grid.GetSelectedItem();
    const int width = view->viewport()->width();
    EXPECT_NEAR(view->DividerX(), width / 2, 1);
    const pm::PropertyGridItem &row = *g.category->GetChildItems().front();
    // The middle of the Name row: a press here that was not taken as a drag would show as a change
    // of selection.
    const int y = view->visualRect(g.grid.indexOf(row)).center().y();
    // One pixel beside the line, so the divider must be caught a little off its exact position.
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, QPoint(view->DividerX() + 1, y));
    QTest::mouseMove(view->viewport(), QPoint(width / 4, y));
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, QPoint(width / 4, y));
    EXPECT_NEAR(view->DividerX(), width / 4, 1);
    EXPECT_NEAR(g.grid.GetViewDivider(), 0.25, 0.01);
    g.grid.resize(600, 300);
    QCoreApplication::processEvents();
    // Measured against the new viewport width; the value in width is that of the 400 pixel grid.
    EXPECT_NEAR(view->DividerX(), view->viewport()->width() / 4, 1);
    EXPECT_EQ(g.grid.GetSelectedItem(), selected) << "the drag selected nothing";
}

// Puts each kind of item into one picture: colours, a font, a number, a text with a button, a
// read-only row and a list. A change in how any of them is drawn shows up against the stored
// image.
TEST(PropertyGrid, LooksAsItsGolden)
{
    Grid g;
    g.category->SetCaption("Appearance");
    CBWFont title;
    title.m_height = -13;
    // Red is the lowest byte, so 0x00E0C0A0 is the light blue #A0C0E0.
    auto *background = g.category->AddChildItem(
        std::make_unique<CBWPropertyGridItemColor>("Background", 0x00E0C0A0));
    background->SetDescription("The colour behind the screen's controls.");
    g.category->AddChildItem(std::make_unique<CBWPropertyGridItemColor>("Text", 255));
    g.category->AddChildItem(std::make_unique<CBWPropertyGridItemFont>("Title Font", &title));
    auto *margin = g.category->AddChildItem(
        std::make_unique<CPMRXTPPropertyGridItemNumberSpin>("Margin", 8));
    margin->m_nMax = 40;
    auto *text = g.grid.AddCategory("Text");
    auto *caption = text->AddChildItem(textItem("Caption", "\"Welcome to %ProductName%\""));
    caption->m_nKind = CPMRXTPPropertyGridItem::KindMultiLineText;
    caption->SetDescription("The text shown in the screen's title bar.");
    auto *version = text->AddChildItem(textItem("Version", "9.0"));
    version->SetReadOnly(true);
    auto *style = text->AddChildItem(textItem("Alignment", "Left"));
    style->SetConstraints({"Left", "Center", "Right"});
    g.grid.AddCategory("Advanced");
    // show() expands the first category only. This one is opened here, and Advanced stays as it
    // was added, with no rows.
    text->Expand();
    g.show();
    // Selected last, so that the picture includes an open editor with its button and the
    // description of the row.
    caption->Select();
    ASSERT_NE(g.grid.GetInplaceEditor(), nullptr);
    expectMatchesGolden(g.grid.grab().toImage(), "property_grid");
}

// The picture is taken from inside exec(), while the dialog is on screen, so the driver has to be
// set up before that call.
TEST(FontDialog, LooksAsItsGolden)
{
    ASSERT_NE(pm::test::testApplication(), nullptr);
    CBWFont font;
    CBWFontDialog dialog(font);
    ModalDialogDriver look([&](QWidget &) {
        dialog.activateWindow();
        // The frame and the focus look different in an inactive window, so the picture waits for
        // activation.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog, pm::test::kEventGuardMs));
        // The default font's face is Arial; the dialog shows the family that stands in for it.
        // Checked first, because another substitute would change the whole picture.
        EXPECT_EQ(dialog.currentFont().family().toStdString(), "Liberation Sans");
        expectMatchesGolden(dialog.grab().toImage(), "font_dialog");
    });
    dialog.exec();
    EXPECT_TRUE(look.ran());
}

} // namespace
