#pragma once

#include "desktop/screens/editor/lists/ScreenPageCallbacks.h"
#include "desktop/common/sheets/CBWPropertyPage.h"

#include <string>

class CDesignDoc;
class CDuringInstallingScreenData;
class CPMRScreenBase;
class CScreenPreviewWindow;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

// The page of the screen shown while the setup installs (or the uninstaller
// uninstalls): whether it shows at all, its name and thumbnail, another
// progress screen from the gallery in its place, its Screen Properties and the
// Advanced operations. The page and its gallery offer the progress screens of
// the page's own phase only (16 while installing, 32 while uninstalling).
class CScreensWhileInstallingPage : public CBWPropertyPage
{
    Q_OBJECT

public:
    CScreensWhileInstallingPage(CDesignDoc &document, CDuringInstallingScreenData &data,
                                bool uninstall, QWidget *parent = nullptr);
    ~CScreensWhileInstallingPage() override;

    void SetCallbacks(pm::ScreenPageCallbacks callbacks) { m_callbacks = std::move(callbacks); }

    // The data's flag, copied in before the sheet runs and back after OK.
    bool m_bShowProgress = false;
    int Phase() const { return m_phase; }

    void OnInitDialog() override;
    void OnSetActive() override;
    bool OnKillActive() override;

    void OnShowProgress();
    void OnChange();
    void OnEdit();
    void OnAdvanced();
    void OnSaveToGallery();
    void OnExportStrings(std::size_t index);
    void OnImportStrings();

    // The first screen of the data's list; null when there is none.
    CPMRScreenBase *GetScreen() const;

    QCheckBox *ShowProgressCheck() const { return m_show; }
    QLineEdit *NameField() const { return m_name; }
    QPushButton *ChangeButton() const { return m_change; }
    QPushButton *EditButton() const { return m_edit; }
    QPushButton *AdvancedButton() const { return m_advancedButton; }
    CScreenPreviewWindow *Preview() const { return m_preview; }
    QMenu *AdvancedMenu() const { return m_advanced; }
    void PrepareMenu();

private:
    void showName();
    void showPreview();
    void enableGroup();

    CDesignDoc &m_doc;
    CDuringInstallingScreenData &m_data;
    bool m_uninstall;
    int m_phase;
    pm::ScreenPageCallbacks m_callbacks;
    QCheckBox *m_show;
    QGroupBox *m_group;
    QLineEdit *m_name;
    QPushButton *m_change;
    QPushButton *m_edit;
    QPushButton *m_advancedButton;
    QLabel *m_previewLabel;
    CScreenPreviewWindow *m_preview;
    QMenu *m_advanced;
    QMenu *m_exportMenu;
};
