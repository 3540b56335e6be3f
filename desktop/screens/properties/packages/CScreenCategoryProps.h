#pragma once

#include "project/screens/languages/CPMRLanguageMap.h"
#include "desktop/screens/properties/core/packages/CategoryTexts.h"

#include <QDialog>

#include <cstdint>
#include <memory>

class CLanguageSelectorComboBox;
class CPMRScreenBase;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

// "Category Properties": a package category's display name and description in
// each language of the screen, and its three flags (selected for installation,
// enabled, expanded), which the caller keeps in the category's tree node.
// The texts are exchanged with the screen's tables in the language the
// selector shows; a text missing there gets its default ("Category001", an
// empty description) in every language lacking it. Cancel takes those
// defaults back again, so a category never added leaves no texts behind.
class CScreenCategoryProps : public QDialog
{
    Q_OBJECT

public:
    static constexpr const char *kHelpKey = "CATEGORY_PROPERTIES";

    // `itemNumber`: pm::kNoItemNumber for the Select Packages screen's tree,
    // else the item number of the package tree control on a Custom screen.
    explicit CScreenCategoryProps(int itemNumber, QWidget *parent = nullptr);

    // The project's languages and the document's current language, which
    // follows the selector; without them no text is exchanged.
    void SetLanguages(CPMRLanguageMapList *languages, CPMRLanguageMap *current);

    // Fills the fields from the members below, then runs the dialog; on
    // Accepted the three flags hold the author's choice.
    int DoModal();

    void accept() override;
    void reject() override;

    QLineEdit *NameEdit() const { return m_name; }
    QPlainTextEdit *DescriptionEdit() const { return m_description; }
    QCheckBox *InstallCheck() const { return m_install; }
    QCheckBox *EnabledCheck() const { return m_enabled; }
    QCheckBox *ExpandedCheck() const { return m_expanded; }
    CLanguageSelectorComboBox *LanguageList() const { return m_language; }

    // Set by the caller before DoModal.
    int m_nCategory = 0;
    CPMRScreenBase *m_pScreen = nullptr;
    std::int32_t m_Enabled = 1;
    std::int32_t m_Install = 1;
    std::int32_t m_Expanded = 0;

private:
    // Both directions: the selector's language is selected in the screen,
    // then the two texts travel.
    void exchangeTexts(bool save);

    int m_nItemNumber;
    std::unique_ptr<pm::CategoryTextExchange> m_texts;
    CPMRLanguageMapList *m_languages = nullptr;
    CPMRLanguageMap *m_current = nullptr;

    QLineEdit *m_name;
    QPlainTextEdit *m_description;
    QCheckBox *m_install;
    QCheckBox *m_enabled;
    QCheckBox *m_expanded;
    CLanguageSelectorComboBox *m_language;
};
