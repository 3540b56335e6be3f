/*
 * Declares the page that edits the background settings held in the wizard's shared values; the
 * accessors expose the two radio groups, whose button ids are the stored style numbers.
 */
#pragma once

#include "desktop/designer/newproject/CProjectWizardPage.h"

class CBWColorButton;
class QButtonGroup;
class QLineEdit;
class QToolButton;

// Page 4: the wizard alone or over a background window, and its background.
class CProjectWizardWindowStyle : public CProjectWizardPage
{
    Q_OBJECT

public:
    CProjectWizardWindowStyle(CDesignDoc &document, CProjectWizardValues &values,
                              QWidget *parent = nullptr);
    void initializePage() override;
    void SaveValues() override;
    // Saves all controls to the shared values before enabling any, so call it only once they are
    // loaded.
    void UpdateEnabling();
    void OnBrowse();
    QButtonGroup *AppStyles() const { return m_appStyle; }
    QButtonGroup *Backgrounds() const { return m_bgStyle; }

private:
    QButtonGroup *m_appStyle;
    QButtonGroup *m_bgStyle;
    QWidget *m_appearance;
    CBWColorButton *m_solid;
    CBWColorButton *m_gradTop;
    CBWColorButton *m_gradBottom;
    QLineEdit *m_image;
    QToolButton *m_browse;
};
