/*
 * Declares the wizard page that pairs a checkable list of installed languages with a box for the
 * default one, both writing straight into the shared answers.
 */
#pragma once

#include "desktop/designer/newproject/CProjectWizardPage.h"

class QComboBox;
class QListWidget;
class QListWidgetItem;

// Page 6: the project's languages and its default language.
class CProjectWizardLanguages : public CProjectWizardPage
{
    Q_OBJECT

public:
    CProjectWizardLanguages(CDesignDoc &document, CProjectWizardValues &values,
                            QWidget *parent = nullptr);
    void initializePage() override;
    QListWidget *Languages() const { return m_languages; }
    QComboBox *DefaultLanguage() const { return m_default; }

protected:
    bool CheckPage() override;

private:
    const CPMRLanguageMap *InstalledMap(const QListWidgetItem *item) const;
    void OnChecksChanged();
    void FillDefaultCombo();
    void OnDefaultChosen(int index);

    QListWidget *m_languages;
    QComboBox *m_default;
    // True while initializePage fills the list, so that itemChanged does not reach
    // OnChecksChanged.
    bool m_filling = false;
};
