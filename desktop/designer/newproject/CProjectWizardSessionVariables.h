/*
 * Declares the wizard page for the product's general information, four edits loaded from and saved
 * to the shared answers.
 */
#pragma once

#include "desktop/designer/newproject/CProjectWizardPage.h"

class QLineEdit;

// Page 1: company, product, version and web address.
class CProjectWizardSessionVariables : public CProjectWizardPage
{
    Q_OBJECT

public:
    CProjectWizardSessionVariables(CDesignDoc &document, CProjectWizardValues &values,
                                   QWidget *parent = nullptr);
    void initializePage() override;
    void SaveValues() override;

private:
    // The edits are children of the page, so Qt deletes them with it.
    QLineEdit *m_company;
    QLineEdit *m_product;
    QLineEdit *m_version;
    QLineEdit *m_url;
};
