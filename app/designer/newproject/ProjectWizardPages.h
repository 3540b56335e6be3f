#pragma once

#include "app/core/NewProjectWizard.h"

#include "project/settings/CDependencyModuleTemplateManager.h"
#include "screens/model/screens/ScreenListXml.h"

#include <QImage>
#include <QWizardPage>

class CBWColorButton;
class CDesignDoc;
class COSCheckTreeCtrl;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QRadioButton;
class QToolButton;
class QVBoxLayout;

// What every page of the project wizard shares: the picture band on the
// left, the heading and controls on the right, the help topic, and the
// controls saved into the wizard's answers whenever the page is left.
class CProjectWizardPage : public QWizardPage
{
    Q_OBJECT

public:
    CProjectWizardPage(CDesignDoc &document, CProjectWizardValues &values, const char *helpKey,
                       const QString &heading, QWidget *parent = nullptr);

    const char *HelpKey() const { return m_helpKey; }
    // The answers as the controls show them.
    virtual void SaveValues() {}

    // Next and Finish save first; a page with checks refuses in CheckPage.
    bool validatePage() override;
    // Back keeps what the page shows.
    void cleanupPage() override { SaveValues(); }

protected:
    virtual bool CheckPage() { return true; }
    QVBoxLayout *Body() const { return m_body; }

    CDesignDoc &m_document;
    CProjectWizardValues &m_values;

private:
    const char *m_helpKey;
    QVBoxLayout *m_body;
};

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
    QLineEdit *m_company;
    QLineEdit *m_product;
    QLineEdit *m_version;
    QLineEdit *m_url;
};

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
    QButtonGroup *m_platform;
};

// Page 3: the folder whose files the project starts with.
class CProjectWizardSourceDirPage : public CProjectWizardPage
{
    Q_OBJECT

public:
    CProjectWizardSourceDirPage(CDesignDoc &document, CProjectWizardValues &values,
                                QWidget *parent = nullptr);
    void initializePage() override;
    void SaveValues() override;
    void OnBrowse();
    QLineEdit *FolderEdit() const { return m_folder; }
    QCheckBox *SubFolders() const { return m_subFolders; }

protected:
    bool CheckPage() override;

private:
    QLineEdit *m_folder;
    QToolButton *m_browse;
    QCheckBox *m_subFolders;
};

// Page 4: the wizard alone or over a background window, and its background.
class CProjectWizardWindowStyle : public CProjectWizardPage
{
    Q_OBJECT

public:
    CProjectWizardWindowStyle(CDesignDoc &document, CProjectWizardValues &values,
                              QWidget *parent = nullptr);
    void initializePage() override;
    void SaveValues() override;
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
    bool m_filling = false;
};

// Page 7: dependency modules and the scan of a Visual Basic project.
class CProjectWizardRuntimesPage : public CProjectWizardPage
{
    Q_OBJECT

public:
    CProjectWizardRuntimesPage(CDesignDoc &document, CProjectWizardValues &values,
                               QWidget *parent = nullptr);
    void initializePage() override;
    void SaveValues() override;
    void UpdateEnabling();
    void OnBrowse();
    QListWidget *Modules() const { return m_modules; }
    QCheckBox *Scan() const { return m_scan; }
    QLineEdit *ProjectFile() const { return m_file; }

protected:
    bool CheckPage() override;

private:
    CDependencyModuleTemplateManager m_templates;
    QListWidget *m_modules;
    QCheckBox *m_scan;
    QLineEdit *m_file;
    QToolButton *m_browse;
    QLabel *m_versionLabel;
    QButtonGroup *m_version;
    bool m_filled = false;
};

// Page 8: uninstall, logs, the administrator warning and the systems.
class CProjectWizardOptionsPage : public CProjectWizardPage
{
    Q_OBJECT

public:
    CProjectWizardOptionsPage(CDesignDoc &document, CProjectWizardValues &values,
                              QWidget *parent = nullptr);
    void initializePage() override;
    void SaveValues() override;
    COSCheckTreeCtrl *Systems() const { return m_systems; }

private:
    QCheckBox *m_admin;
    QCheckBox *m_uninstall;
    QCheckBox *m_logs;
    COSCheckTreeCtrl *m_systems;
};
