#include "desktop/common/controls/CLanguageSelectorComboBox.h"

#include "support/ui/QtTestEnvironment.h"
#include "support/ui/UserInput.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace {

std::unique_ptr<CPMRLanguageMap> language(const std::string &name, int primary,
                                          CSecondaryIds secondary, bool isDefault = false)
{
    auto map = std::make_unique<CPMRLanguageMap>();
    map->m_name = name;
    map->m_primary = primary;
    map->m_secondary = std::move(secondary);
    map->m_default = isDefault ? 1 : 0;
    return map;
}

CPMRLanguageMapList threeLanguages()
{
    CPMRLanguageMapList list;
    list.push_back(language("English", 9, {1}));
    list.push_back(language("German", 7, {1, 2}, true));
    list.push_back(language("French", 12, {1}));
    return list;
}

TEST(LanguageSelector, ShowsTheCurrentLanguageOrTheDefault)
{
    const CPMRLanguageMapList list = threeLanguages();
    struct Row
    {
        int primary;
        CSecondaryIds secondary;
        int index;
    } rows[] = {
        {-1, {}, 1},    // no current language: the default
        {12, {}, 2},    // primary only
        {7, {2}, 1},    // the entry holds the secondary id
        {7, {3}, 0},    // no entry holds it: the first
        {99, {1}, 0},   // unknown: the first
    };
    for (const auto &row : rows)
        EXPECT_EQ(pm::languageSelectorIndex(list, row.primary, row.secondary), row.index)
            << row.primary;
    EXPECT_EQ(pm::languageSelectorIndex({}, -1, {}), -1);
}

// A page with one text per language: stores the edit on save, shows the
// language's text on reload, and records the order of the two.
struct PerLanguagePage
{
    QWidget window;
    CLanguageSelectorComboBox *combo = new CLanguageSelectorComboBox(&window);
    QLineEdit *edit = new QLineEdit(&window);
    std::map<std::string, std::string> texts;
    std::string log;

    PerLanguagePage(CPMRLanguageMapList &list, CPMRLanguageMap &current)
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(combo);
        layout->addWidget(edit);
        combo->Attach(&list, &current);
        QObject::connect(combo, &CLanguageSelectorComboBox::saveLanguage,
                         [this](CPMRLanguageMap *language) {
                             texts[language->m_name] = edit->text().toStdString();
                             log += "save " + language->m_name + ";";
                         });
        QObject::connect(combo, &CLanguageSelectorComboBox::reloadLanguage,
                         [this](CPMRLanguageMap *language) {
                             edit->setText(QString::fromStdString(texts[language->m_name]));
                             log += "reload " + language->m_name + ";";
                         });
        window.show();
    }
};

TEST(LanguageSelector, MouseAndKeyboardChangesSaveTheTypedTextBeforeReloading)
{
    ASSERT_NE(pm::test::testApplication(), nullptr);
    CPMRLanguageMapList list = threeLanguages();
    CPMRLanguageMap current;  // primary -1: the default (German) is shown
    PerLanguagePage page(list, current);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page.window, pm::test::kEventGuardMs));
    ASSERT_EQ(page.combo->currentText(), QStringLiteral("German"));
    page.texts["French"] = "Bonjour";

    // The keyboard, with the list closed: German's text is kept.
    page.edit->setText(QStringLiteral("Guten Tag"));
    pm::test::pressKey(*page.combo, Qt::Key_Down);
    EXPECT_EQ(page.log, "save German;reload French;");
    EXPECT_EQ(page.texts["German"], "Guten Tag");
    EXPECT_EQ(page.edit->text(), QStringLiteral("Bonjour"));
    EXPECT_EQ(current.m_name, "French") << "the current language follows the list";

    // The mouse: the list opens (save), an entry is picked (reload).
    page.log.clear();
    page.edit->setText(QStringLiteral("Salut"));
    page.combo->showPopup();
    EXPECT_EQ(page.log, "save French;");
    QAbstractItemView *view = page.combo->view();
    const QRect first = view->visualRect(view->model()->index(0, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, first.center());
    EXPECT_EQ(page.log, "save French;reload English;");
    EXPECT_EQ(page.texts["French"], "Salut");
    EXPECT_EQ(page.combo->currentText(), QStringLiteral("English"));

    // A key that moves nothing (already the first entry) neither saves nor reloads.
    page.log.clear();
    pm::test::pressKey(*page.combo, Qt::Key_Up);
    EXPECT_EQ(page.log, "");
}

} // namespace
