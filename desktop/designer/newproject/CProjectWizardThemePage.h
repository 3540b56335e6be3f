#pragma once

#include "desktop/designer/newproject/CProjectWizardPage.h"

#include "project/screens/screens/ScreenListXml.h"

#include <QImage>

class QComboBox;
class QLabel;

// Page 5: the theme, shown on a screen of the product. Choosing one changes
// only the answer; the project takes it on Finish.
class CProjectWizardThemePage : public CProjectWizardPage
{
    Q_OBJECT

public:
    CProjectWizardThemePage(CDesignDoc &document, CProjectWizardValues &values,
                            QWidget *parent = nullptr);
    ~CProjectWizardThemePage() override;
    void initializePage() override;
    void SaveValues() override;
    void RefreshPreview();
    QComboBox *Themes() const { return m_themes; }
    // The last picture of the preview (null without a preview screen).
    const QImage &PreviewImage() const { return m_picture; }

private:
    void LoadPreviewScreen();

    QComboBox *m_themes;
    QLabel *m_preview;
    QImage m_picture;
    CPMRScreenList m_screens;
    CPMRScreenBase *m_previewScreen = nullptr;
    bool m_loaded = false;
};
