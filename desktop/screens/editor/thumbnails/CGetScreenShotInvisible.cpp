/*
 * Pictures a screen by running a private copy through an invisible preview controller and grabbing
 * its canvas. The copy is prepared in steps that build on each other: variables expanded, language
 * selected, preview data made, then run. Without a document, expansion is skipped and the language
 * stays at its default-constructed value.
 */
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
    // The project's current language, as the screens' pages select it: with
    // none chosen, or one the screen lacks, the project's default language
    // (the Preview starts on the screen's first language instead).
    CPMRLanguageMap current;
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
        current = document->Workspace().m_CurrentDesignLanguage;
    }
    copy->m_LanguageManager.SelectLanguage(current.m_primary, current.m_secondary);
    copy->PreparePreviewData();
    pm::QtScreenController::ScreenList list;
    // The list takes over the copy and is declared before the controller, so it outlives the
    // controller that runs on it.
    list.push_back(std::move(copy));

    QImage picture;
    pm::QtScreenController controller;
    controller.SetInvisible(true);
    controller.Run(&list, owner, {}, true);
    if (QWidget *canvas = controller.Canvas()) {
        // A widget that is never shown may not have had its style applied yet, so that is forced
        // before the grab.
        canvas->ensurePolished();
        const QImage client = canvas->grab().toImage();
        // An empty grab is not framed, so the caller gets a null picture and not a bare window
        // frame.
        if (!client.isNull())
            picture = pm::WindowFramePainter::Framed(client, canvas->windowTitle(),
                                                     pm::IsAppThemed())
                          .convertToFormat(QImage::Format_RGB888);
    }
    // The preview is closed before the copy's control windows are destroyed, and both wait until
    // the picture has been taken.
    controller.Close();
    list.front()->DestroyControlWindows();
    return picture;
}
