#include "desktop/screens/editor/thumbnails/CGetScreenShotInvisible.h"

#include "document/CDesignDoc.h"
#include "project/variables/DesignTimeConstants.h"
#include "desktop/screens/editor/canvas/WindowFramePainter.h"
#include "desktop/screens/editor/core/controls/ScreenLook.h"
#include "desktop/screens/editor/core/thumbnails/ThumbnailGeometry.h"
#include "desktop/screens/editor/preview/CScreenCanvasWnd.h"
#include "desktop/screens/editor/preview/QtScreenController.h"
#include "project/screens/screens/CPMRScreenBase.h"

#include <QWidget>

QImage CGetScreenShotInvisible::Capture(QWidget *owner, CPMRScreenBase &screen,
                                        CDesignDoc *document)
{
    if (owner == nullptr)
        return {};
    std::unique_ptr<CPMRScreenBase> copy = pm::copyScreen(screen);
    if (!copy)
        return {};
    CStaticLanguageManager &languages = copy->m_LanguageManager;
    const CPMRLanguageFileList *tables = languages.GetLanguageList();
    if (document != nullptr) {
        // The default configuration's constants, in an expander of the
        // capture's own.
        CBuiltInConstExpander constants;
        pm::DesignTimeSources sources;
        sources.configurations = &document->m_Content.m_BuildConfigs;
        sources.currentConfigName = document->Workspace().m_CurrentBuildConfig;
        const std::string projectPath = document->GetPathName();
        sources.projectPath = projectPath;
        sources.sessionVariables = &document->m_Content.m_SessionVars;
        sources.programFolder = document->Workspace().m_ProgramFolder;
        pm::FillDesignTimeConstants(constants, nullptr, sources);
        copy->ExpandVariables(constants);
        const CPMRLanguageMap &current = document->Workspace().m_CurrentDesignLanguage;
        if (current.m_primary != -1 && languages.FindLanguage(current.m_primary,
                                                              current.m_secondary) != nullptr)
            languages.SelectLanguage(current.m_primary, current.m_secondary);
        else if (tables && !tables->empty())
            languages.SelectLanguageFile(tables->front().get());
    } else if (tables && !tables->empty()) {
        languages.SelectLanguageFile(tables->front().get());
    }
    copy->PreparePreviewData();
    pm::QtScreenController::ScreenList list;
    list.push_back(std::move(copy));

    QImage picture;
    pm::QtScreenController controller;
    controller.SetInvisible(true);
    controller.Run(&list, owner, {}, true);
    if (QWidget *canvas = controller.Canvas()) {
        canvas->ensurePolished();
        const QImage client = canvas->grab().toImage();
        if (!client.isNull())
            picture = pm::WindowFramePainter::Framed(client, canvas->windowTitle(),
                                                     pm::IsAppThemed())
                          .convertToFormat(QImage::Format_RGB888);
    }
    controller.Close();
    list.front()->DestroyControlWindows();
    return picture;
}
