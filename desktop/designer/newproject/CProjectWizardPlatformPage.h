/*
 * Declares the wizard page that chooses the platform through a single button group.
 */
#pragma once

#include "desktop/designer/newproject/CProjectWizardPage.h"

class QButtonGroup;

// Page 2: 32-bit or 64-bit.
class CProjectWizardPlatformPage : public CProjectWizardPage
{
    Q_OBJECT

public:
    CProjectWizardPlatformPage(CDesignDoc &document, CProjectWizardValues &values,
                               QWidget *parent = nullptr);
    void initializePage() override;
    void SaveValues() override;
    QButtonGroup *Platforms() const { return m_platform; }

private:
    // The ids of its buttons are the values of m_nPlatform, so they must stay 0 and 1.
    QButtonGroup *m_platform;
};
