// The package trees as the author edits them: the Select Packages screen's
// Settings page in the program's Screen Properties sheet (keys, buttons,
// the category and package dialogs, OK and Cancel), the package tree
// control's dialog of a Custom screen, and a package edited from a screen
// that the Screens sheet's Cancel puts back.
#include "document/DocumentFixture.h"
#include "support/ScriptedAnswers.h"
#include "support/ui/GoldenImage.h"
#include "support/ui/ModalDialogDriver.h"
#include "support/ui/QtTestEnvironment.h"
#include "support/ui/UserInput.h"

#include "desktop/designer/CMainFrame.h"
#include "desktop/designer/Designer.h"
#include "desktop/designer/sheets/InstalledScreenPropertyPages.h"
#include "desktop/designer/sheets/InstalledSheetPages.h"
#include "desktop/designer/sheets/SettingsSheetCommands.h"
#include "document/CDesignDoc.h"
#include "foundation/files/SettingsProfile.h"
#include "project/files/CPMRPackage.h"
#include "desktop/screens/editor/lists/CScreenListCtrl.h"
#include "desktop/screens/editor/lists/CScreensManagerPage.h"
#include "desktop/screens/editor/preview/ScreenDisplayServices.h"
#include "project/screens/controls/CPMRCtrlSelectPackageTree.h"
#include "project/screens/controls/ControlFactory.h"
#include "project/screens/controls/CustomCtrlRecords.h"
#include "project/screens/languages/CPMRLanguageFile.h"
#include "project/screens/packages/CBWTreeNode.h"
#include "project/screens/screens/CPMRScreenSelectPackages.h"
#include "project/screens/screens/ScreenFactory.h"
#include "project/screens/screens/ScreenProjectServices.h"
#include "desktop/screens/properties/CScreenPropsPropertySheet.h"
#include "desktop/screens/properties/ScreenPropertiesDisplayer.h"
#include "desktop/screens/properties/packages/CCustCtrlSelectPackagesPropDlg.h"
#include "desktop/screens/properties/packages/CScreenCategoryProps.h"
#include "desktop/screens/properties/packages/CScreenPropsSelectPackages.h"
#include "desktop/screens/properties/packages/PackageTreePanel.h"
#include "desktop/common/controls/CLanguageSelectorComboBox.h"
#include "desktop/common/interaction/WindowProfile.h"
#include "desktop/settings/packages/CPackagePropertiesDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using pm::PackageTreePanel;
using pm::test::ModalDialogDriver;
using Page = CScreenPropsSelectPackages;

// The tree as text: categories by their label, packages by ID, children in
// brackets.
std::string shapeOf(const QTreeWidgetItem *parent, const QTreeWidget &tree)
{
    // A null parent stands for the top level, whose items are read from the tree itself. Siblings
    // are joined by one space and children follow their parent's label without one, so a category
    // Programs holding core and Docs, followed by an empty category Tools, gives "Programs[core
    // Docs] Tools". A tree without items gives an empty string.
    std::string text;
    const int count = parent ? parent->childCount() : tree.topLevelItemCount();
    for (int i = 0; i < count; ++i) {
        const QTreeWidgetItem *item = parent ? parent->child(i) : tree.topLevelItem(i);
        if (!text.empty())
            text += ' ';
        text += item->text(0).toStdString();
        // Brackets appear only where there are children, so an empty category looks the same as a
        // package here. The tests tell the two apart by their labels.
        if (item->childCount() > 0)
            text += "[" + shapeOf(item, tree) + "]";
    }
    return text;
}

std::string shape(const QTreeWidget &tree)
{
    return shapeOf(nullptr, tree);
}

// Stored nodes: categories "C<number>", packages by ID.
std::string nodeShape(const CBWTreeNode *node)
{
    // Walks the sibling chain and recurses into the first child, in the same notation as shapeOf,
    // so the stored tree can be compared with the one on screen. A null node gives an empty
    // string.
    std::string text;
    for (; node; node = node->GetNextSibling()) {
        if (!text.empty())
            text += ' ';
        const CPackageTreeData *data = node->GetData();
        // Type 1 is read as a package and any other type as a category. The category number counts
        // from zero while the text ids count from one: the category that prints as "C0" has its
        // name under an id ending in "_001". A node without data prints "?" so that the comparison
        // fails with readable text.
        text += !data ? "?" : data->type == 1 ? data->CtrlID : "C" + std::to_string(data->nCtrlID);
        if (node->GetFirstChild())
            text += "[" + nodeShape(node->GetFirstChild()) + "]";
    }
    return text;
}

// Matches the whole label at any depth and returns the first hit, or null when there is none.
// Labels have to be unique in a test's tree for the result to be unambiguous.
QTreeWidgetItem *findItem(QTreeWidget &tree, const char *label)
{
    const auto found = tree.findItems(QString::fromUtf8(label),
                                      Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.front();
}

// Makes the item current, as the keys and buttons act on the tree's selection. The assertion
// returns from this helper alone: after a missing label the calling test goes on with the old
// selection and reports further failures.
void select(QTreeWidget &tree, const char *label)
{
    QTreeWidgetItem *item = findItem(tree, label);
    ASSERT_NE(item, nullptr) << label;
    // The parents are opened first so that the item has a visible row, which the tests that click
    // at a row's position depend on.
    for (QTreeWidgetItem *parent = item->parent(); parent; parent = parent->parent())
        parent->setExpanded(true);
    tree.setCurrentItem(item);
    QApplication::processEvents();
}

// Keys such as Insert or Ctrl+P open a modal dialog inside this call, which then returns only
// after the dialog has closed. The driver that answers the dialog must therefore exist before the
// key is sent.
void treeKey(QTreeWidget &tree, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    tree.setFocus();
    pm::test::pressKey(tree, key, modifiers);
    QApplication::processEvents();
}

// Keeps the order of the rows, so comparing the result checks the list's sorting as well as its
// content.
std::vector<std::string> listed(const QListWidget &list)
{
    std::vector<std::string> ids;
    for (int row = 0; row < list.count(); ++row)
        ids.push_back(list.item(row)->text().toStdString());
    return ids;
}

// Earlier selections are dropped first, so the given ids end up as the whole selection. An id that
// is not listed fails the test and leaves the ids after it unselected.
void selectListed(QListWidget &list, std::initializer_list<const char *> ids)
{
    list.clearSelection();
    for (const char *id : ids) {
        const auto found = list.findItems(QString::fromUtf8(id), Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << id;
        found.front()->setSelected(true);
    }
}

std::string message(const CPMRScreenBase &screen, const char *language, const char *id)
{
    for (const auto &table : screen.GetLanguages()) {
        if (table->m_map.m_name == language) {
            const CPMRMessageID *found = table->FindMessage(id);
            return found ? found->m_text : "<none>";
        }
    }
    return "<no language>";
}

// The same lookup as message(), with the same placeholders, but in the language tables that a
// package keeps for itself.
std::string packageText(CPMRPackage &package, const char *language, const char *id)
{
    for (const auto &table : package.m_Languages) {
        if (table->m_map.m_name == language) {
            const CPMRMessageID *found = table->FindMessage(id);
            return found ? found->m_text : "<none>";
        }
    }
    return "<no language>";
}

// Answers the next dialog of a type with an action.
template <class Dialog>
std::unique_ptr<ModalDialogDriver> answer(std::function<void(Dialog &)> act)
{
    // The caller keeps the returned driver in scope until the key or click that opens the dialog
    // has returned, then asks ran() whether the dialog came up at all. The action is captured by
    // copy, because the parameter is gone by then. A window of another type fails with its class
    // name and the action is not run on it.
    return std::make_unique<ModalDialogDriver>([act](QWidget &window) {
        auto *dialog = qobject_cast<Dialog *>(&window);
        ASSERT_NE(dialog, nullptr) << window.metaObject()->className();
        act(*dialog);
    });
}

// A new project with English and German, three packages and a Select
// Packages screen after the screens a new project has; the program's pages of
// the Screen Properties sheet installed.
struct PackageProject
{
    PackageProject()
    {
        // The application is asked for before the rest of the setup, since Qt widgets cannot be
        // created without a QApplication.
        EXPECT_NE(pm::test::testApplication(), nullptr);
        pm::useDesignerIcons();
        doc->OnNewDocument();
        auto german = std::make_unique<CPMRLanguageMap>();
        german->m_name = "German";
        german->m_primary = 7;
        doc->m_Content.m_Languages.push_back(std::move(german));
        // The ids mix upper and lower case and are added out of order on purpose for the list
        // checks: the expected "core", "Docs", "Extras" differs both from this order and from a
        // plain byte order, which would put "core" last.
        for (const char *id : {"Docs", "core", "Extras"}) {
            auto package = std::make_unique<CPMRPackage>();
            package->m_ID = id;
            doc->m_Content.m_Packages.push_back(std::move(package));
        }
        // The typed pointer is taken before the screen is moved into the document. Moving a
        // unique_ptr hands over ownership without moving the object, so the pointer stays good
        // afterwards.
        auto made = CreateScreenOfType(CPMRScreenSelectPackages::kTypeCode, 0);
        screen = dynamic_cast<CPMRScreenSelectPackages *>(made.get());
        screen->m_Name = "Packages";
        // Settings first.
        screen->m_LastPropertyPage = 0;
        doc->m_Content.m_BeforeScreens.push_back(std::move(made));
        // Runs once the language, the packages and the screen are all in the document, because the
        // tests go on to read English and German tables from both the screen and the packages.
        doc->SyncLanguages();
        doc->Project().recordChange(0, "Change");
        // The flag is cleared last, so that a test that asks IsModified sees its own edits and not
        // this setup.
        doc->SetModifiedFlag(false);
    }

    std::vector<std::string> names() const
    {
        std::vector<std::string> ids;
        for (const auto &each : doc->m_Content.m_BeforeScreens)
            ids.push_back(each->m_Name);
        return ids;
    }
    // A reference has to be returned even for an unknown id, so the failure is recorded and the
    // first package stands in. The constructor adds three packages, so there is one to return.
    CPMRPackage &package(const char *id)
    {
        for (const auto &each : doc->m_Content.m_Packages) {
            if (each->m_ID == id)
                return *each;
        }
        ADD_FAILURE() << id;
        return *doc->m_Content.m_Packages.front();
    }
    // Runs Screen Properties on the screen; `act` works on its Settings page.
    bool runProperties(const std::function<void(CScreenPropsPropertySheet &, Page &)> &act,
                       QWidget *parent = nullptr)
    {
        // The driver is created first because runScreenProperties blocks until the sheet is
        // closed. `act` therefore has to finish by clicking OK or Cancel. Capturing by reference
        // is fine, as the driver does not outlive this function.
        ModalDialogDriver driver(
            [&](QWidget &window) {
                auto *sheet = qobject_cast<CScreenPropsPropertySheet *>(&window);
                ASSERT_NE(sheet, nullptr) << window.metaObject()->className();
                // A fixed size keeps the golden picture of the sheet and the clicks at row
                // positions independent of the sheet's default size.
                sheet->resize(760, 560);
                sheet->SetActivePage(0);
                QApplication::processEvents();
                auto *page = qobject_cast<Page *>(sheet->GetPage(0));
                ASSERT_NE(page, nullptr) << "the Settings page comes first";
                act(*sheet, *page);
            },
            60000);
        // True means the sheet was closed with OK and false that it was cancelled. The driver
        // checks afterwards catch a sheet that never opened, or one that `act` left open until the
        // time limit.
        const bool accepted = pm::runScreenProperties(parent, *doc, *screen, names());
        EXPECT_TRUE(driver.ran());
        EXPECT_FALSE(driver.timedOut());
        return accepted;
    }

    // The order of these members matters. The fixture comes first because the folders and the
    // document are taken from it, the document comes before the services that refer to it, and the
    // pages before the object that installs them. Destruction runs in reverse, so each override
    // ends while the object it refers to still exists.
    pm::test::DocumentFixture f;
    pm::ScopedOverride<CDirectoryManager> folders{f.m_folders};
    pm::ScreenDisplayServices display;
    std::unique_ptr<CDesignDoc> doc = f.makeDocument();
    pm::ScopedScreenProjectServices project{*doc};
    pm::ScreenPropertyPages programPages = pm::programScreenPropertyPages();
    pm::ScopedScreenPropertyPages installed{programPages};
    // Not owned: the document holds the screen. The pointer is good only while the document keeps
    // the same screen objects, so a test in which the screens are made anew must look the screen
    // up again.
    CPMRScreenSelectPackages *screen = nullptr;
};

// Finds the button by its role and not by its caption. The click ends the modal sheet, so it
// belongs at the end of an action, after the last check on the page.
void clickSheet(CScreenPropsPropertySheet &sheet, QDialogButtonBox::StandardButton which)
{
    sheet.Buttons()->button(which)->click();
}

// Checks the page as it opens, before any edit: the button texts, which buttons are enabled with
// nothing selected, the first filter and the sorted list.
TEST(SelectPackagesPage, ButtonsCarryTheirTipsAndFollowTheSelection)
{
    PackageProject p;
    p.runProperties([&](CScreenPropsPropertySheet &sheet, Page &page) {
        EXPECT_EQ(sheet.ActiveHelpKey(), "SELECT_PACKAGES_SCREEN_PROPERTIES");
        PackageTreePanel &panel = *page.Panel();
        // Each text is expected twice, as the tooltip and as the accessible name. RemovePackage is
        // expected to have neither, though it still needs an icon.
        const std::pair<PackageTreePanel::Button, const char *> tips[] = {
            {PackageTreePanel::AddCategory, "Add a category"},
            {PackageTreePanel::RemoveItem, "Remove selected item(s)"},
            {PackageTreePanel::EditItem, "Edit selected item"},
            {PackageTreePanel::MoveUp, "Move selected item up"},
            {PackageTreePanel::MoveDown, "Move selected item down"},
            {PackageTreePanel::MoveLeft, "Move selected item left"},
            {PackageTreePanel::MoveRight, "Move selected item right"},
            {PackageTreePanel::AddPackages, "Add selected package(s)"},
            {PackageTreePanel::RemovePackage, ""},
        };
        for (const auto &[button, tip] : tips) {
            SCOPED_TRACE(tip);
            EXPECT_EQ(panel.ButtonOf(button)->toolTip().toStdString(), tip);
            EXPECT_EQ(panel.ButtonOf(button)->accessibleName().toStdString(), tip)
                << "a picture-only button is named by its tooltip";
            EXPECT_FALSE(panel.ButtonOf(button)->icon().isNull());
            // With nothing selected, just AddCategory has something to do, since a category can go
            // to the top level. The other buttons need a selected tree item or a selected package.
            EXPECT_EQ(panel.ButtonOf(button)->isEnabled(),
                      button == PackageTreePanel::AddCategory);
        }
        EXPECT_TRUE(panel.ShowNotInTreeRadio()->isChecked()) << "the screen's filter";
        EXPECT_EQ(listed(*panel.PackageList()),
                  (std::vector<std::string>{"core", "Docs", "Extras"}));
        // One selected package is enough to enable the button. No tree item is selected at this
        // point, so packages can also be added without choosing a category first.
        selectListed(*panel.PackageList(), {"Docs"});
        EXPECT_TRUE(panel.ButtonOf(PackageTreePanel::AddPackages)->isEnabled());
        clickSheet(sheet, QDialogButtonBox::Cancel);
    });
}

// Goes through one long editing session and compares the tree's shape after the steps that change
// it. The stored nodes, flags and texts are read after the sheet has closed, so they show what OK
// really wrote to the screen.
TEST(SelectPackagesPage, TheTreeEditedWithKeysIsSavedOnOk)
{
    PackageProject p;
    const bool accepted = p.runProperties([&](CScreenPropsPropertySheet &sheet, Page &page) {
        PackageTreePanel &panel = *page.Panel();
        QTreeWidget &tree = *panel.Tree();
        // Insert: a new category, named in English; German gets the default.
        {
            auto dialog = answer<CScreenCategoryProps>([](CScreenCategoryProps &d) {
                EXPECT_EQ(d.windowTitle(), QStringLiteral("Category Properties"));
                EXPECT_EQ(d.NameEdit()->text(), QStringLiteral("Category001"));
                EXPECT_TRUE(d.InstallCheck()->isChecked());
                EXPECT_TRUE(d.EnabledCheck()->isChecked());
                EXPECT_FALSE(d.ExpandedCheck()->isChecked());
                d.NameEdit()->setText(QStringLiteral("Programs"));
                d.DescriptionEdit()->setPlainText(QStringLiteral("The programs"));
                d.InstallCheck()->setChecked(false);
                ASSERT_TRUE(pm::test::clickButton(d, QStringLiteral("OK")));
            });
            treeKey(tree, Qt::Key_Insert);
            EXPECT_TRUE(dialog->ran());
        }
        EXPECT_EQ(shape(tree), "Programs");
        EXPECT_EQ(message(*p.screen, "German", "IDS_CTRL_CATEGORY_NAME_001"), "Category001");

        // Packages go into the selected category and leave the list.
        select(tree, "Programs");
        // The packages are named here as Docs, core but arrive in the tree as "core Docs": they
        // are added in the order of the list and not in the order of selection.
        selectListed(*panel.PackageList(), {"Docs", "core"});
        panel.ButtonOf(PackageTreePanel::AddPackages)->click();
        EXPECT_EQ(shape(tree), "Programs[core Docs]");
        EXPECT_EQ(listed(*panel.PackageList()), (std::vector<std::string>{"Extras"}));

        // A second category at the top level: Ctrl+U clears the selection.
        select(tree, "Docs");
        treeKey(tree, Qt::Key_U, Qt::ControlModifier);
        EXPECT_TRUE(tree.selectedItems().isEmpty());
        EXPECT_FALSE(panel.ButtonOf(PackageTreePanel::RemoveItem)->isEnabled());
        {
            auto dialog = answer<CScreenCategoryProps>([](CScreenCategoryProps &d) {
                // Programs holds number 0, so the next free number is 1 and the proposed name
                // counts from one: "Category002".
                EXPECT_EQ(d.NameEdit()->text(), QStringLiteral("Category002"));
                d.NameEdit()->setText(QStringLiteral("Tools"));
                ASSERT_TRUE(pm::test::clickButton(d, QStringLiteral("OK")));
            });
            treeKey(tree, Qt::Key_Insert);
        }
        EXPECT_EQ(shape(tree), "Programs[core Docs] Tools");

        // Alt+Up and Alt+Down move; Move right goes into the category above.
        select(tree, "Docs");
        treeKey(tree, Qt::Key_Up, Qt::AltModifier);
        EXPECT_EQ(shape(tree), "Programs[Docs core] Tools");
        EXPECT_EQ(tree.currentItem()->text(0), QStringLiteral("Docs")) << "still selected";
        select(tree, "Tools");
        // The item above Tools at its own level is Programs, a category, so Tools becomes its last
        // child, behind core. There the item above is core, a package that cannot hold children,
        // and the button goes grey. Moving left afterwards puts Tools back at the top level,
        // directly behind its former parent.
        panel.ButtonOf(PackageTreePanel::MoveRight)->click();
        EXPECT_EQ(shape(tree), "Programs[Docs core Tools]");
        EXPECT_FALSE(panel.ButtonOf(PackageTreePanel::MoveRight)->isEnabled())
            << "a package above";
        panel.ButtonOf(PackageTreePanel::MoveLeft)->click();
        EXPECT_EQ(shape(tree), "Programs[Docs core] Tools");

        // Delete removes the category and frees its number.
        select(tree, "Tools");
        treeKey(tree, Qt::Key_Delete);
        EXPECT_EQ(shape(tree), "Programs[Docs core]");
        // Programs has number 0 and Tools had number 1, so after the deletion 1 is the lowest free
        // number again.
        EXPECT_EQ(p.screen->GetFreeCategoryNumber(), 1);

        // Ctrl+P edits: the dialog shows the category's texts and flags.
        select(tree, "Programs");
        {
            auto dialog = answer<CScreenCategoryProps>([](CScreenCategoryProps &d) {
                // These values come from the first dialog of this test, which was accepted some
                // steps earlier. The sheet has not been accepted yet, so this shows that the edits
                // are kept while the page is still open.
                EXPECT_EQ(d.NameEdit()->text(), QStringLiteral("Programs"));
                EXPECT_EQ(d.DescriptionEdit()->toPlainText(), QStringLiteral("The programs"));
                EXPECT_FALSE(d.InstallCheck()->isChecked());
                d.ExpandedCheck()->setChecked(true);
                ASSERT_TRUE(pm::test::clickButton(d, QStringLiteral("OK")));
            });
            treeKey(tree, Qt::Key_P, Qt::ControlModifier);
            EXPECT_TRUE(dialog->ran());
        }
        page.InstructionsEdit()->setPlainText(QStringLiteral("Pick what you need."));
        page.DescriptionsCheck()->setChecked(true);
        // With all packages shown, Docs and core are listed again although both are in the tree.
        // The choice of filter belongs to the screen's settings and is checked below as a show
        // type of 0.
        panel.ShowAllRadio()->click();
        EXPECT_EQ(listed(*panel.PackageList()),
                  (std::vector<std::string>{"core", "Docs", "Extras"}));
        clickSheet(sheet, QDialogButtonBox::Ok);
    });
    EXPECT_TRUE(accepted);
    EXPECT_EQ(nodeShape(p.screen->GetPackageTree()), "C0[Docs core]");
    const CPackageTreeData *category = p.screen->GetPackageTree()->GetData();
    // Install was switched off in the dialog that created the category and Expanded was switched
    // on in the later edit, so both dialogs have to have reached the stored node.
    EXPECT_EQ(category->Install, 0);
    EXPECT_EQ(category->Expanded, 1);
    // Two categories were made and one was deleted, so the count has to follow the tree and not
    // the number of categories ever created.
    EXPECT_EQ(p.screen->m_NumCategories, 1);
    EXPECT_EQ(p.screen->m_Descriptions, 1);
    EXPECT_EQ(p.screen->m_PackageShowType, 0);
    EXPECT_EQ(message(*p.screen, "English", "IDS_CTRL_CATEGORY_NAME_001"), "Programs");
    EXPECT_EQ(message(*p.screen, "English", "IDS_CTRL_STATICTEXT_TOPINSTRUCTIONS"),
              "Pick what you need.");
    EXPECT_EQ(message(*p.screen, "German", "IDS_CTRL_CATEGORY_DESCRIPTION_001"), "");
}

// Covers two levels of undo. The dialog's Cancel takes back one category, and the sheet's Cancel
// then takes back a category whose own dialog was accepted.
TEST(SelectPackagesPage, ACancelledCategoryDialogTakesBackItsTextsAndTheSheetsCancelAll)
{
    PackageProject p;
    // Read before the sheet opens and compared after both cancels, so the check does not depend on
    // what the default German text is.
    const std::string german = message(*p.screen, "German", "IDS_CTRL_CATEGORY_NAME_001");
    const bool accepted = p.runProperties([&](CScreenPropsPropertySheet &sheet, Page &page) {
        QTreeWidget &tree = *page.Panel()->Tree();
        // A name typed, stored by a change of language, then cancelled.
        {
            auto dialog = answer<CScreenCategoryProps>([](CScreenCategoryProps &d) {
                d.NameEdit()->setText(QStringLiteral("Never"));
                // Changing the language makes the dialog store the typed name under English before
                // it shows German. Cancel then has to undo a text that was already written, not
                // just drop the content of an edit field.
                d.LanguageList()->setFocus();
                pm::test::pressKey(*d.LanguageList(), Qt::Key_Down);
                EXPECT_EQ(d.LanguageList()->currentText(), QStringLiteral("German"));
                ASSERT_TRUE(pm::test::clickButton(d, QStringLiteral("Cancel")));
            });
            treeKey(tree, Qt::Key_Insert);
            EXPECT_TRUE(dialog->ran());
        }
        EXPECT_EQ(shape(tree), "");
        EXPECT_EQ(message(*p.screen, "English", "IDS_CTRL_CATEGORY_NAME_001"), "Category001");
        EXPECT_EQ(message(*p.screen, "German", "IDS_CTRL_CATEGORY_NAME_001"), german);
        EXPECT_EQ(p.screen->GetFreeCategoryNumber(), 0) << "the number stays free";
        EXPECT_EQ(page.LanguageSelector()->currentText(), QStringLiteral("German"))
            << "the language chosen in the dialog is the project's";
        {
            auto dialog = answer<CScreenCategoryProps>([](CScreenCategoryProps &d) {
                // German is still the current language here, so "Kept" goes into the German table.
                // That is why the German text is the one compared once the sheet has been
                // cancelled.
                d.NameEdit()->setText(QStringLiteral("Kept"));
                ASSERT_TRUE(pm::test::clickButton(d, QStringLiteral("OK")));
            });
            page.Panel()->ButtonOf(PackageTreePanel::AddCategory)->click();
        }
        EXPECT_EQ(shape(tree), "Kept");
        clickSheet(sheet, QDialogButtonBox::Cancel);
    });
    EXPECT_FALSE(accepted);
    EXPECT_EQ(p.screen->GetPackageTree(), nullptr);
    EXPECT_EQ(p.screen->m_NumCategories, 0);
    EXPECT_EQ(message(*p.screen, "German", "IDS_CTRL_CATEGORY_NAME_001"), german);
}

// Switches from English to German and back on the page. The labels in the tree and the
// instructions have to follow the language, and the text typed before a switch has to be stored
// under the language being left.
TEST(SelectPackagesPage, AnotherLanguageRenamesTheCategoriesAndKeepsEachLanguagesTexts)
{
    PackageProject p;
    p.runProperties([&](CScreenPropsPropertySheet &sheet, Page &page) {
        QTreeWidget &tree = *page.Panel()->Tree();
        auto dialog = answer<CScreenCategoryProps>([](CScreenCategoryProps &d) {
            d.NameEdit()->setText(QStringLiteral("Programs"));
            ASSERT_TRUE(pm::test::clickButton(d, QStringLiteral("OK")));
        });
        treeKey(tree, Qt::Key_Insert);
        page.InstructionsEdit()->setPlainText(QStringLiteral("Choose"));
        page.LanguageSelector()->setFocus();
        pm::test::pressKey(*page.LanguageSelector(), Qt::Key_Down);
        EXPECT_EQ(page.LanguageSelector()->currentText(), QStringLiteral("German"));
        // The name was typed in English alone, so the German tree shows the default. The category
        // itself is the same one, which the switch back to "Programs" confirms.
        EXPECT_EQ(shape(tree), "Category001");
        EXPECT_NE(page.InstructionsEdit()->toPlainText(), QStringLiteral("Choose"));
        page.InstructionsEdit()->setPlainText(QStringLiteral("Waehlen"));
        page.LanguageSelector()->setFocus();
        pm::test::pressKey(*page.LanguageSelector(), Qt::Key_Up);
        EXPECT_EQ(shape(tree), "Programs");
        EXPECT_EQ(page.InstructionsEdit()->toPlainText(), QStringLiteral("Choose"));
        clickSheet(sheet, QDialogButtonBox::Ok);
    });
    EXPECT_EQ(message(*p.screen, "English", "IDS_CTRL_STATICTEXT_TOPINSTRUCTIONS"), "Choose");
    EXPECT_EQ(message(*p.screen, "German", "IDS_CTRL_STATICTEXT_TOPINSTRUCTIONS"), "Waehlen");
}

// Opens a package from the tree with a double click and then checks that a click in the same row,
// but off the label, clears the selection instead of editing.
TEST(SelectPackagesPage, EditItemOnAPackageShowsItsIdLocked)
{
    PackageProject p;
    p.runProperties([&](CScreenPropsPropertySheet &sheet, Page &page) {
        PackageTreePanel &panel = *page.Panel();
        selectListed(*panel.PackageList(), {"Extras"});
        panel.ButtonOf(PackageTreePanel::AddPackages)->click();
        select(*panel.Tree(), "Extras");
        bool locked = false;
        {
            auto dialog = answer<CPackagePropertiesDlg>([&](CPackagePropertiesDlg &d) {
                locked = !d.IdEdit()->isEnabled();
                EXPECT_EQ(d.IdEdit()->text(), QStringLiteral("Extras"));
                d.NameEdit()->setText(QStringLiteral("Extra files"));
                ASSERT_TRUE(pm::test::clickButton(d, QStringLiteral("OK")));
            });
            // A double click on the item edits it.
            QTreeWidget &tree = *panel.Tree();
            // The rectangle of a row is in viewport coordinates, so the mouse events go to the
            // viewport and not to the tree widget. A point 30 pixels in from the left edge aims at
            // the item itself.
            const QRect row = tree.visualItemRect(findItem(tree, "Extras"));
            const QPoint at(row.left() + 30, row.center().y());
            QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, at);
            EXPECT_TRUE(dialog->ran());
        }
        EXPECT_TRUE(locked) << "IDs change on the Packages sheet only";
        // A click beside the label clears the selection and edits nothing.
        QTreeWidget &tree = *panel.Tree();
        // The row reaches far beyond the short label, so a point 4 pixels before its right end is
        // still in the row but no longer on the item's text.
        const QRect row = tree.visualItemRect(findItem(tree, "Extras"));
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {},
                          QPoint(row.right() - 4, row.center().y()));
        EXPECT_TRUE(tree.selectedItems().isEmpty());
        EXPECT_FALSE(panel.ButtonOf(PackageTreePanel::EditItem)->isEnabled());
        // Read while the sheet is still open: the package dialog's OK changes the project's
        // package directly, without waiting for the sheet's OK. The next test relies on this too.
        EXPECT_EQ(packageText(p.package("Extras"), "English", "IDS_PACKAGE_NAME"), "Extra files");
        clickSheet(sheet, QDialogButtonBox::Ok);
    });
}

// Runs the real chain of windows from the main frame: Screens sheet, Screen Properties, package
// dialog. The two inner ones are accepted in both rounds, so the result depends solely on how the
// outer sheet is closed.
TEST(SelectPackagesPage, TheScreensSheetsCancelPutsBackAPackageEditedFromTheScreen)
{
    PackageProject p;
    const std::string nameBefore = packageText(p.package("Docs"), "English", "IDS_PACKAGE_NAME");
    // These objects are set up before the main frame and outlive it, since they are destroyed in
    // reverse order. The scope and the override refer to `ui` and `profile`, which are therefore
    // declared ahead of them.
    pm::test::ScriptedAnswers ui;
    ui.onResponsive = [] { QCoreApplication::processEvents(); };
    pm::ScopedUserInteraction scope{ui};
    pm::IniSettingsProfile profile{p.f.file("AppData.ini")};
    pm::ScopedOverride<pm::SettingsProfile> windowProfile{profile};
    CMainFrame frame(CMainFrame::Environment{*p.doc, profile, p.f.file("cmdbars.dat")});
    pm::installSheetPages(frame.Sheets());
    frame.RestoreWindowPlacement();
    QApplication::setActiveWindow(&frame);
    // The steps below send keys to focused widgets, and keyboard focus needs an active window.
    // Without this wait they could start too early.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&frame, pm::test::kEventGuardMs));

    // Three modal windows are nested here, and the driver of each one is created before the step
    // that opens it. `ok` selects how the outermost sheet is closed.
    const auto editDocs = [&](bool ok) {
        ModalDialogDriver screens(
            [&](QWidget &window) {
                auto *sheet = qobject_cast<CBWResizePropSheet *>(&window);
                ASSERT_NE(sheet, nullptr);
                sheet->SetActivePage(1);
                QApplication::processEvents();
                auto *list = qobject_cast<CScreensManagerPage *>(sheet->GetPage(1));
                ASSERT_NE(list, nullptr);
                // The fixture appended the Select Packages screen as the last screen of this list,
                // so its row is the size minus one. It is worked out again in each round, because
                // the first Cancel replaces the screens.
                const int row = static_cast<int>(p.doc->m_Content.m_BeforeScreens.size()) - 1;
                // The selection is set in the model first and then pushed to the list widget, with
                // the buttons updated last. Clearing it beforehand leaves exactly one selected
                // screen for the properties command.
                list->Model().SelectNone();
                list->Model().Rows().setSelected(row, true);
                list->Model().Rows().setFocused(row);
                list->List()->PushSelection();
                list->UpdateButtons();
                ModalDialogDriver properties(
                    [&](QWidget &inner) {
                        auto *props = qobject_cast<CScreenPropsPropertySheet *>(&inner);
                        ASSERT_NE(props, nullptr) << inner.metaObject()->className();
                        props->SetActivePage(0);
                        QApplication::processEvents();
                        auto *page = qobject_cast<Page *>(props->GetPage(0));
                        ASSERT_NE(page, nullptr);
                        PackageTreePanel &panel = *page->Panel();
                        // The list starts with the packages that are not in the tree, so Docs can
                        // be found in the second round only if the first round's Cancel emptied
                        // the tree again.
                        selectListed(*panel.PackageList(), {"Docs"});
                        panel.ButtonOf(PackageTreePanel::AddPackages)->click();
                        select(*panel.Tree(), "Docs");
                        auto dialog = answer<CPackagePropertiesDlg>([](CPackagePropertiesDlg &d) {
                            d.NameEdit()->setText(QStringLiteral("Documentation"));
                            ASSERT_TRUE(pm::test::clickButton(d, QStringLiteral("OK")));
                        });
                        treeKey(*panel.Tree(), Qt::Key_P, Qt::ControlModifier);
                        EXPECT_TRUE(dialog->ran());
                        props->Buttons()->button(QDialogButtonBox::Ok)->click();
                    },
                    60000);
                list->List()->setFocus();
                pm::test::pressKey(*list->List(), Qt::Key_P, Qt::ControlModifier);
                QApplication::processEvents();
                EXPECT_TRUE(properties.ran());
                // The name has already changed in the project although the Screens sheet is still
                // open. Its Cancel has to restore a package that lies outside the list of screens
                // it shows.
                EXPECT_EQ(packageText(p.package("Docs"), "English", "IDS_PACKAGE_NAME"),
                          "Documentation")
                    << "changed while the sheet is open";
                sheet->Buttons()
                    ->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)
                    ->click();
            },
            60000);
        // Triggering the action runs the sheet modally and returns after the driver above has
        // closed it, so the driver can be asked right away.
        frame.action(32783)->trigger();
        EXPECT_TRUE(screens.ran());
        EXPECT_FALSE(screens.timedOut());
    };
    // The cancelled round comes first: it has to leave the package, the screen and the modified
    // flag as they were. The accepted round then repeats the same steps on the restored document.
    editDocs(false);
    EXPECT_EQ(packageText(p.package("Docs"), "English", "IDS_PACKAGE_NAME"), nameBefore);
    // The sheet's Cancel made the screens anew.
    const auto *restored = dynamic_cast<const CPMRScreenSelectPackages *>(
        p.doc->m_Content.m_BeforeScreens.back().get());
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->GetPackageTree(), nullptr);
    // The edits were made and taken back, so the document must not count as modified. After the
    // accepted round the same flag is expected to be set.
    EXPECT_FALSE(p.doc->IsModified());
    editDocs(true);
    EXPECT_EQ(packageText(p.package("Docs"), "English", "IDS_PACKAGE_NAME"), "Documentation");
    EXPECT_TRUE(p.doc->IsModified());
}

// A Custom screen with two package tree controls.
struct CustomProject : PackageProject
{
    // The base constructor has already run, so the project has its languages, packages and Select
    // Packages screen. The Custom screen is added behind that one, and `screen` and `custom` can
    // be used side by side in one test.
    CustomProject()
    {
        auto made = CreateScreenOfType(170, 0);
        custom = made.get();
        custom->m_Name = "Custom";
        doc->m_Content.m_BeforeScreens.push_back(std::move(made));
        doc->SyncLanguages();
        // Fills both members in a fixed order. The order shows in the message ids: texts of the
        // first control carry "_01_" and those of the second "_02_". A control of another type
        // would leave a null pointer behind.
        for (auto **control : {&first, &second}) {
            *control = dynamic_cast<CPMRCtrlSelectPackageTree *>(
                records().AddControl(CreateControlOfType(8)));
        }
        custom->m_LanguageManager.SelectLanguage(9, {});
    }
    // The cast is to a reference, so a screen that does not keep such records throws std::bad_cast
    // instead of giving a null pointer.
    pm::CustomCtrlRecords &records() { return dynamic_cast<pm::CustomCtrlRecords &>(*custom); }
    // Counts the languages that have the message. With English and German in the project, 2 means
    // it exists everywhere, 0 that it is gone, and 1 would show that a change reached just one of
    // them.
    int count(const char *id)
    {
        int found = 0;
        for (const auto &table : custom->GetLanguages())
            found += table->FindMessage(id) ? 1 : 0;
        return found;
    }
    // Opens the dialog for the given control, or for the first one when none is given. As with
    // runProperties, `act` has to close the dialog itself, and the result is true after OK.
    bool run(const std::function<void(CCustCtrlSelectPackagesPropDlg &)> &act,
             CPMRCtrlSelectPackageTree *control = nullptr)
    {
        ModalDialogDriver driver(
            [&](QWidget &window) {
                auto *dialog = qobject_cast<CCustCtrlSelectPackagesPropDlg *>(&window);
                ASSERT_NE(dialog, nullptr) << window.metaObject()->className();
                act(*dialog);
            },
            60000);
        const bool accepted =
            pm::runSelectPackageTreeDialog(nullptr, doc->m_Content,
                                           doc->Workspace().m_CurrentDesignLanguage, *custom,
                                           control ? *control : *first);
        EXPECT_TRUE(driver.ran());
        return accepted;
    }

    // None of these three is owned here: the screen belongs to the document.
    CPMRScreenBase *custom = nullptr;
    CPMRCtrlSelectPackageTree *first = nullptr;
    CPMRCtrlSelectPackageTree *second = nullptr;
};

// Edits the second control on purpose, so the test can show that the ids carry that control's
// number and that the first control's record stays untouched.
TEST(SelectPackageTreeDialog, OkStoresTheTreeInTheControlsRecordWithItsOwnIds)
{
    CustomProject p;
    ASSERT_NE(p.second, nullptr);
    const bool accepted = p.run(
        [&](CCustCtrlSelectPackagesPropDlg &dialog) {
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Select Package Tree Properties"));
            PackageTreePanel &panel = *dialog.Panel();
            EXPECT_TRUE(panel.ShowAllRadio()->isChecked()) << "every package at first";
            // A new category cancelled leaves none of the texts it created.
            auto cancelled = answer<CScreenCategoryProps>([](CScreenCategoryProps &d) {
                EXPECT_EQ(d.NameEdit()->text(), QStringLiteral("Category001"));
                ASSERT_TRUE(pm::test::clickButton(d, QStringLiteral("Cancel")));
            });
            treeKey(*panel.Tree(), Qt::Key_Insert);
            EXPECT_TRUE(cancelled->ran());
            // A new control starts without category texts, so here the dialog's Cancel has to
            // remove the messages again in both languages and not just reset their wording.
            EXPECT_EQ(p.count("IDS_CTRL_CATEGORY_NAME_02_001"), 0);
            EXPECT_EQ(p.count("IDS_CTRL_CATEGORY_DESCRIPTION_02_001"), 0);
            EXPECT_EQ(listed(*panel.PackageList()),
                      (std::vector<std::string>{"core", "Docs", "Extras"}));
            auto category = answer<CScreenCategoryProps>([](CScreenCategoryProps &d) {
                // The same name is proposed as in the cancelled dialog, so the cancelled category
                // did not use up its number.
                EXPECT_EQ(d.NameEdit()->text(), QStringLiteral("Category001"));
                d.NameEdit()->setText(QStringLiteral("Main"));
                ASSERT_TRUE(pm::test::clickButton(d, QStringLiteral("OK")));
            });
            treeKey(*panel.Tree(), Qt::Key_Insert);
            EXPECT_TRUE(category->ran());
            EXPECT_EQ(shape(*panel.Tree()), "Main");
            select(*panel.Tree(), "Main");
            selectListed(*panel.PackageList(), {"Extras"});
            panel.ButtonOf(PackageTreePanel::AddPackages)->click();
            EXPECT_EQ(shape(*panel.Tree()), "Main[Extras]");
            // Still empty although the tree on screen already has a category: the control's record
            // gets the tree and its numbers when the dialog is accepted, not while it is being
            // edited.
            EXPECT_TRUE(p.second->GetCategoryNumbers().empty());
            ASSERT_TRUE(pm::test::clickButton(dialog, QStringLiteral("OK")));
        },
        p.second);
    EXPECT_TRUE(accepted);
    EXPECT_EQ(nodeShape(p.records().GetPackageTree(p.second->GetID())), "C0[Extras]");
    EXPECT_EQ(p.second->GetCategoryNumbers(), (std::vector<std::int32_t>{0}));
    EXPECT_EQ(p.records().GetPackageTree(p.first->GetID()), nullptr);
    EXPECT_EQ(message(*p.custom, "English", "IDS_CTRL_CATEGORY_NAME_02_001"), "Main");
    EXPECT_EQ(message(*p.custom, "German", "IDS_CTRL_CATEGORY_NAME_02_001"), "Category001");
    // The id without a control number is the form used by the Select Packages screen. A control of
    // a Custom screen must not create it, or two trees on one screen would share their texts.
    EXPECT_EQ(p.count("IDS_CTRL_CATEGORY_NAME_001"), 0);
}

// Stores one category first, then deletes it twice, cancelling the first time and accepting the
// second. The cancelled round has to restore everything, because the second round needs the
// category again.
TEST(SelectPackageTreeDialog, RemoveTakesTheTextsOnOkAndCancelKeepsThem)
{
    CustomProject p;
    p.run([&](CCustCtrlSelectPackagesPropDlg &dialog) {
        auto category = answer<CScreenCategoryProps>([](CScreenCategoryProps &d) {
            ASSERT_TRUE(pm::test::clickButton(d, QStringLiteral("OK")));
        });
        dialog.Panel()->ButtonOf(PackageTreePanel::AddCategory)->click();
        ASSERT_TRUE(pm::test::clickButton(dialog, QStringLiteral("OK")));
    });
    // An assertion and not a mere expectation, since both rounds below start from texts that exist
    // in both languages.
    ASSERT_EQ(p.count("IDS_CTRL_CATEGORY_NAME_01_001"), 2);
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        const bool accepted = p.run([&](CCustCtrlSelectPackagesPropDlg &dialog) {
            QTreeWidget &tree = *dialog.Panel()->Tree();
            select(tree, "Category001");
            treeKey(tree, Qt::Key_Delete);
            EXPECT_EQ(shape(tree), "");
            // The texts disappear as soon as the category is deleted, before the dialog is closed.
            // Cancel therefore has to bring them back, while OK just leaves things as they are.
            EXPECT_EQ(p.count("IDS_CTRL_CATEGORY_NAME_01_001"), 0) << "at once";
            ASSERT_TRUE(pm::test::clickButton(dialog, ok ? QStringLiteral("OK")
                                                         : QStringLiteral("Cancel")));
        });
        // Each line compares with `ok`, so one loop covers both outcomes: after Cancel the texts,
        // the category numbers and the tree are all there, after OK all are gone.
        EXPECT_EQ(accepted, ok);
        EXPECT_EQ(p.count("IDS_CTRL_CATEGORY_NAME_01_001"), ok ? 0 : 2);
        EXPECT_EQ(p.count("IDS_CTRL_CATEGORY_DESCRIPTION_01_001"), ok ? 0 : 2);
        EXPECT_EQ(p.first->GetCategoryNumbers().empty(), ok);
        EXPECT_EQ(p.records().GetPackageTree(p.first->GetID()) == nullptr, ok);
    }
}

TEST(SelectPackageTreeDialog, OkSaysWhyTheTreeCannotBeStored)
{
    CustomProject p;
    auto &kept = p.records().GetCustomCtrls();
    // Drops the record of the first control, which is the one the dialog is opened for, so OK
    // finds no place to store the tree. The control's id is still needed afterwards for the
    // expected message.
    std::erase_if(kept, [&](const auto &info) { return info->GetID() == p.first->GetID(); });
    QString said;
    const bool accepted = p.run([&](CCustCtrlSelectPackagesPropDlg &dialog) {
        // The message box is modal and opens inside the click on OK, so its driver has to exist
        // beforehand. The text is copied out because the box is gone when it is compared.
        ModalDialogDriver box([&](QWidget &window) {
            auto *message = qobject_cast<QMessageBox *>(&window);
            ASSERT_NE(message, nullptr);
            said = message->text();
            EXPECT_EQ(message->windowTitle(), QStringLiteral("Error"));
            message->accept();
        });
        ASSERT_TRUE(pm::test::clickButton(dialog, QStringLiteral("OK")));
        QApplication::processEvents();
        EXPECT_TRUE(box.ran());
        EXPECT_TRUE(dialog.isVisible()) << "the dialog stays open";
        // The failed OK did not close the dialog, so it has to be cancelled here for run() to
        // return.
        ASSERT_TRUE(pm::test::clickButton(dialog, QStringLiteral("Cancel")));
    });
    EXPECT_FALSE(accepted);
    EXPECT_EQ(said.toStdString(),
              "The package tree cannot be stored: the screen keeps no record of the control "
              "with ID " + std::to_string(p.first->GetID()) + ".");
}

// The dialog on its own, as both trees run it: a new category's defaults go
// into every language at once and a Cancel takes them back; the ids carry
// the control's item number.
TEST(CategoryDialog, DefaultsGoIntoEveryLanguageAndCancelTakesThemBack)
{
    CustomProject p;
    // Cancel comes first and has to remove the messages it created, so the second round starts
    // from the same empty state and can expect the same counts.
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        // The 3 is the item number that shows up as "_03_" in the ids. The screen has just two
        // controls, so these ids cannot collide with texts of an existing tree.
        CScreenCategoryProps dialog(3, nullptr);
        // Category numbers count from zero, names and ids from one: 0 gives the name "Category001"
        // and the id ending "_001".
        dialog.m_nCategory = 0;
        dialog.m_pScreen = p.custom;
        // The language list and the current language are handed over by address, so the dialog
        // works with the project's own values. The project has to outlive the dialog, as it does
        // here.
        dialog.SetLanguages(&p.doc->m_Content.m_Languages, &p.doc->Workspace().m_CurrentDesignLanguage);
        ModalDialogDriver driver([&](QWidget &window) {
            // The dialog is known in this test, so the driver checks for this very object and not
            // just for its type as answer() does.
            EXPECT_EQ(&window, &dialog);
            EXPECT_EQ(dialog.NameEdit()->text(), QStringLiteral("Category001"));
            EXPECT_EQ(p.count("IDS_CTRL_CATEGORY_NAME_03_001"), 2) << "before any typing";
            EXPECT_EQ(p.count("IDS_CTRL_CATEGORY_DESCRIPTION_03_001"), 2);
            dialog.ExpandedCheck()->setChecked(true);
            ASSERT_TRUE(pm::test::clickButton(dialog, ok ? QStringLiteral("OK")
                                                         : QStringLiteral("Cancel")));
        });
        EXPECT_EQ(dialog.DoModal(), ok ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_TRUE(driver.ran());
        EXPECT_EQ(p.count("IDS_CTRL_CATEGORY_NAME_03_001"), ok ? 2 : 0);
        EXPECT_EQ(p.count("IDS_CTRL_CATEGORY_DESCRIPTION_03_001"), ok ? 2 : 0);
        EXPECT_EQ(dialog.m_Expanded, ok ? 1 : 0) << "the caller's flags change on OK only";
    }
}

// Here the category already exists with a name of its own. Cancelling the edit has to go back to
// that name, in contrast to cancelling a new category, where the texts disappear.
TEST(SelectPackageTreeDialog, ACancelledCategoryEditPutsBackItsTextsInEveryLanguage)
{
    CustomProject p;
    p.run([&](CCustCtrlSelectPackagesPropDlg &dialog) {
        auto category = answer<CScreenCategoryProps>([](CScreenCategoryProps &d) {
            d.NameEdit()->setText(QStringLiteral("Tools"));
            ASSERT_TRUE(pm::test::clickButton(d, QStringLiteral("OK")));
        });
        dialog.Panel()->ButtonOf(PackageTreePanel::AddCategory)->click();
        QTreeWidget &tree = *dialog.Panel()->Tree();
        select(tree, "Tools");
        auto edit = answer<CScreenCategoryProps>([](CScreenCategoryProps &d) {
            // Each change of language stores the name typed so far, so both tables have been
            // overwritten by the time Cancel is clicked: English with "Renamed" and German with
            // "Umbenannt".
            d.NameEdit()->setText(QStringLiteral("Renamed"));
            d.LanguageList()->setFocus();
            pm::test::pressKey(*d.LanguageList(), Qt::Key_Down);
            d.NameEdit()->setText(QStringLiteral("Umbenannt"));
            d.LanguageList()->setFocus();
            pm::test::pressKey(*d.LanguageList(), Qt::Key_Up);
            EXPECT_EQ(d.NameEdit()->text(), QStringLiteral("Renamed"));
            ASSERT_TRUE(pm::test::clickButton(d, QStringLiteral("Cancel")));
        });
        treeKey(tree, Qt::Key_P, Qt::ControlModifier);
        EXPECT_TRUE(edit->ran());
        // English returns to "Tools", the text from before this edit, and not to the default
        // "Category001". German was never named by the first dialog, so there the default is the
        // earlier text.
        EXPECT_EQ(message(*p.custom, "English", "IDS_CTRL_CATEGORY_NAME_01_001"), "Tools");
        EXPECT_EQ(message(*p.custom, "German", "IDS_CTRL_CATEGORY_NAME_01_001"), "Category001");
        EXPECT_EQ(shape(tree), "Tools");
        ASSERT_TRUE(pm::test::clickButton(dialog, QStringLiteral("OK")));
    });
    EXPECT_EQ(message(*p.custom, "English", "IDS_CTRL_CATEGORY_NAME_01_001"), "Tools");
}

// Pictures of the page with a tree of categories and packages, the category
// dialog and the package tree control's dialog.
TEST(PackageTreeGoldens, PageAndDialogs)
{
    // CustomProject has both the Select Packages screen and a Custom screen, so one project serves
    // for all three pictures.
    CustomProject p;
    p.runProperties([&](CScreenPropsPropertySheet &sheet, Page &page) {
        PackageTreePanel &panel = *page.Panel();
        QTreeWidget &tree = *panel.Tree();
        for (const char *name : {"Applications", "Optional"}) {
            auto dialog = answer<CScreenCategoryProps>([name](CScreenCategoryProps &d) {
                d.NameEdit()->setText(QString::fromUtf8(name));
                ASSERT_TRUE(pm::test::clickButton(d, QStringLiteral("OK")));
            });
            // Clearing the selection before each new category puts both at the top level, whatever
            // was selected after the one before.
            panel.ClearSelection();
            panel.ButtonOf(PackageTreePanel::AddCategory)->click();
        }
        select(tree, "Applications");
        selectListed(*panel.PackageList(), {"core", "Docs"});
        panel.ButtonOf(PackageTreePanel::AddPackages)->click();
        select(tree, "Optional");
        auto dialog = answer<CScreenCategoryProps>([&](CScreenCategoryProps &d) {
            d.NameEdit()->setText(QStringLiteral("Samples"));
            d.DescriptionEdit()->setPlainText(QStringLiteral("Sample projects to start from."));
            // The size is fixed and pending events are processed before the picture is taken, so
            // that the layout has settled and the result is the same on each run.
            d.resize(420, 320);
            QApplication::processEvents();
            expectMatchesGolden(pm::test::grabActive(d), "category_properties");
            ASSERT_TRUE(pm::test::clickButton(d, QStringLiteral("OK")));
        });
        panel.ButtonOf(PackageTreePanel::AddCategory)->click();
        select(tree, "Samples");
        page.InstructionsEdit()->setPlainText(
            QStringLiteral("Select the parts of the product you want to install."));
        tree.expandAll();
        // The final selection is part of the picture, so it is set after the tree has been
        // expanded and just before the grab.
        select(tree, "Docs");
        QApplication::processEvents();
        expectMatchesGolden(pm::test::grabActive(sheet), "select_packages_page");
        // Cancelled, as the picture is all that is wanted. The dialog below belongs to the other
        // screen and builds its own tree.
        clickSheet(sheet, QDialogButtonBox::Cancel);
    });
    p.run([&](CCustCtrlSelectPackagesPropDlg &dialog) {
        PackageTreePanel &panel = *dialog.Panel();
        auto category = answer<CScreenCategoryProps>([](CScreenCategoryProps &d) {
            d.NameEdit()->setText(QStringLiteral("Tools"));
            ASSERT_TRUE(pm::test::clickButton(d, QStringLiteral("OK")));
        });
        panel.ButtonOf(PackageTreePanel::AddCategory)->click();
        select(*panel.Tree(), "Tools");
        selectListed(*panel.PackageList(), {"Extras"});
        panel.ButtonOf(PackageTreePanel::AddPackages)->click();
        dialog.resize(560, 400);
        select(*panel.Tree(), "Extras");
        QApplication::processEvents();
        expectMatchesGolden(pm::test::grabActive(dialog), "select_package_tree_properties");
        ASSERT_TRUE(pm::test::clickButton(dialog, QStringLiteral("Cancel")));
    });
}

} // namespace
