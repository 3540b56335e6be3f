#pragma once

#include "program/NewProjectWizard.h"

#include <QWizard>

#include <memory>
#include <string>

class CDesignDoc;
class CDesignView;
class CMainFrame;
class CProjectWizardPage;

namespace pm {
class ProjectFileController;
class SettingsProfile;
} // namespace pm

// The project wizard: eight pages, Next and Back, Finish on the last one.
// The pages change only the answers; the caller makes the project of them.
class CProjectWizard : public QWizard
{
    Q_OBJECT

public:
    enum Page {
        GeneralInformation,
        Platform,
        SourceFolder,
        WindowStyle,
        Theme,
        Languages,
        Dependencies,
        OptionalFeatures,
        PageCount
    };

    CProjectWizard(CDesignDoc &document, CProjectWizardValues &values, QWidget *parent = nullptr);

    CProjectWizardPage *WizardPage(int id) const;

private:
    void OnHelp();

    CDesignDoc &m_document;
};

namespace pm {

// Runs the wizard modally over `parent`; true when it ended with Finish.
bool showProjectWizard(CDesignDoc &document, CProjectWizardValues &values, QWidget *parent);

// The "Archive" list view takes the source folder's files and the scan's.
class DesignViewWizardFiles final : public ProjectWizardFiles
{
public:
    explicit DesignViewWizardFiles(CDesignView &view);
    ~DesignViewWizardFiles() override;
    void addSourceFolder(const std::string &folder, bool subfolders) override;
    VBScanTarget &scanTarget() override;

private:
    CDesignView &m_view;
    class ScanTarget;
    std::unique_ptr<ScanTarget> m_scanTarget;
};

// A new project asked for the wizard: the wizard runs over the main window
// on the document, the "Archive" list taking the files.
void installProjectWizard(ProjectFileController &files, CMainFrame &frame, CDesignDoc &document,
                          SettingsProfile &profile);

} // namespace pm
