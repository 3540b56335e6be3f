#pragma once

#include "project/files/CPMRPackage.h"

#include <QDialog>

#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;

// The properties of one package: its ID, its display name and description in
// each of its languages, the extra disk space and the Install and Enabled
// states. The dialog writes the package as it closes; on Cancel it puts back
// every value it may have changed, whoever opened it.
class CPackagePropertiesDlg : public QDialog
{
    Q_OBJECT

public:
    static constexpr const char *kHelpKey = "PACKAGE_PROPERTIES";

    // `packages` (may be null) is checked for a taken ID when the ID can be edited.
    CPackagePropertiesDlg(CPMRPackage &package, bool idEditable, bool newPackage,
                          const CPMRPackageList *packages, QWidget *parent = nullptr);

    void accept() override;
    void reject() override;

    QLineEdit *IdEdit() const { return m_id; }
    QComboBox *LanguageList() const { return m_language; }
    QLineEdit *NameEdit() const { return m_name; }
    QPlainTextEdit *DescriptionEdit() const { return m_description; }
    QSpinBox *SpaceEdit() const { return m_space; }
    QCheckBox *InstallCheck() const { return m_install; }
    QCheckBox *EnabledCheck() const { return m_enabled; }

private:
    void loadTexts();
    void saveTexts();
    void selectLanguage(int index);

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
    int m_shownLanguage = -1;

    QLineEdit *m_id;
    QComboBox *m_language;
    QLineEdit *m_name;
    QPlainTextEdit *m_description;
    QSpinBox *m_space;
    QCheckBox *m_install;
    QCheckBox *m_enabled;
};
