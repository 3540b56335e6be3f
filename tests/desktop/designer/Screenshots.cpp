// Writes pictures of the designer's windows into the folder named by
// PELLMOOR_SCREENSHOTS, with the fonts and style of the widget tests. Run by
// the ui_screenshots target, not by the tests.

#include "support/TestSupport.h"
#include "support/ui/QtTestEnvironment.h"

#include "desktop/designer/CMainFrame.h"
#include "desktop/projectfiles/CStartupDialog.h"
#include "desktop/designer/Designer.h"
#include "document/CDesignDoc.h"

#include "foundation/files/CDirectoryManager.h"
#include "platform/UserInteraction.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(Screenshots, MainWindowWithTheSampleAndTheStartupChoice)
{
    const char *folder = std::getenv("PELLMOOR_SCREENSHOTS");
    if (folder == nullptr || *folder == '\0')
        GTEST_SKIP() << "PELLMOOR_SCREENSHOTS names no folder";
    QDir().mkpath(QString::fromLocal8Bit(folder));

    pm::useDesignerIcons();
    pm::HeadlessInteraction quiet(true);
    pm::ScopedUserInteraction answers(quiet);
    pm::test::TempDir dir;
    CDirectoryManager folders(CDirectoryManager::Roots{PELLMOOR_BINARY_DIR "/data",
                                                       dir.file("user"), dir.file("documents")});
    pm::ScopedOverride<CDirectoryManager> inUse(folders);
    pm::HeadlessApplication app;
    CDesignDoc document(CDesignDoc::Environment{app, folders});
    ASSERT_TRUE(document.OnOpenDocument(pm::HostPath::fromNative(PELLMOOR_SOURCE_DIR "/samples/Sample.pmr")).ok());
    CMainFrame frame(CMainFrame::Environment{document, app.Profile(), {}});
    frame.CreateFileViews();
    frame.RestoreWindowPlacement();
    frame.resize(1000, 700);
    QApplication::processEvents();
    const QString path = QString::fromLocal8Bit(folder) + QStringLiteral("/main-window.png");
    ASSERT_TRUE(frame.grab().save(path));
    std::printf("%s\n", path.toLocal8Bit().constData());

    // The start-up choice over the main window, with the sample as a recent project.
    app.Profile().WriteProfileString("Recent File List", "File1",
                                     PELLMOOR_SOURCE_DIR "/samples/Sample.pmr");
    CStartupDialog startup(1, false, app.Profile(), &document.Workspace().m_Help, &frame);
    startup.show();
    QApplication::processEvents();
    const QString startupPath = QString::fromLocal8Bit(folder) + QStringLiteral("/startup-dialog.png");
    ASSERT_TRUE(startup.grab().save(startupPath));
    std::printf("%s\n", startupPath.toLocal8Bit().constData());
}

} // namespace
