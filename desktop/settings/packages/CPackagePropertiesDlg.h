#pragma once

#include "project/files/CPMRPackage.h"

#include <QDialog>

#include <string>
#include <vector>

class CLanguageSelectorComboBox;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;

// The properties of one package: its ID, its display name and description in
// each of its languages, the extra disk space and the Install and Enabled
// states. The language selector stores the texts shown before its choice
// changes and then shows the new language's. The dialog writes the package as
// it closes; on Cancel it puts back every value it may have changed, whoever
// opened it.
class CPackagePropertiesDlg : public QDialog
{
    Q_OBJECT

public:
    static constexpr const char *kHelpKey = "PACKAGE_PROPERTIES";

    // `packages` (may be null) is checked for a taken ID when the ID can be edited.
    // The selector lists `languages` (the project's) and starts on `current`
    // (the document's current language, which follows the selector); without
    // them it lists the package's own languages and starts on its selected one.
    CPackagePropertiesDlg(CPMRPackage &package, bool idEditable, bool newPackage,
                          const CPMRPackageList *packages, CPMRLanguageMapList *languages,
                          CPMRLanguageMap *current, QWidget *parent = nullptr);
    CPackagePropertiesDlg(CPMRPackage &package, bool idEditable, bool newPackage,
                          const CPMRPackageList *packages, QWidget *parent = nullptr);

    void accept() override;
    void reject() override;

    QLineEdit *IdEdit() const { return m_id; }
    CLanguageSelectorComboBox *LanguageList() const { return m_language; }
    QLineEdit *NameEdit() const { return m_name; }
    QPlainTextEdit *DescriptionEdit() const { return m_description; }
    QSpinBox *SpaceEdit() const { return m_space; }
    QCheckBox *InstallCheck() const { return m_install; }
    QCheckBox *EnabledCheck() const { return m_enabled; }

private:
    void loadTexts();
    void saveTexts();
    void selectLanguage(const CPMRLanguageMap *language);

    struct Kept
    {
        std::string id;
        std::int32_t install = 1;
        std::int32_t enabled = 1;
        std::int32_t addSpace = 0;
        std::vector<std::pair<std::string, std::string>> texts;
        CPMRLanguageFile *selected = nullptr;
    };

    CPMRPackage &m_package;
    bool m_idEditable;
    bool m_newPackage;
    const CPMRPackageList *m_packages;
    Kept m_kept;
    // The package's languages, when the host gives none.
    CPMRLanguageMapList m_ownLanguages;
    // The table whose texts the fields show.
    CPMRLanguageFile *m_shown = nullptr;

    QLineEdit *m_id;
    CLanguageSelectorComboBox *m_language;
    QLineEdit *m_name;
    QPlainTextEdit *m_description;
    QSpinBox *m_space;
    QCheckBox *m_install;
    QCheckBox *m_enabled;
};
