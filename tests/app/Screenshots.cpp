// Writes pictures of the designer's windows into the folder named by
// PELLMOOR_SCREENSHOTS, with the fonts and style of the widget tests. Run by
// the ui_screenshots target, not by the tests.

#include "support/TestSupport.h"
#include "support/ui/QtTestEnvironment.h"

#include "app/CMainFrame.h"
#include "app/Designer.h"
#include "project/document/CDesignDoc.h"

#include "foundation/files/CDirectoryManager.h"
#include "platform/UserInteraction.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(Screenshots, MainWindowWithTheSample)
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
    pm::HeadlessApplication app;
    CDesignDoc document(CDesignDoc::Environment{app, folders});
    ASSERT_TRUE(document.OnOpenDocument(PELLMOOR_SOURCE_DIR "/samples/Sample.pmr"));
    CMainFrame frame(CMainFrame::Environment{document, app.Profile(), {}});
    frame.RestoreWindowPlacement();
    frame.resize(1000, 700);
    QApplication::processEvents();
    const QString path = QString::fromLocal8Bit(folder) + QStringLiteral("/main-window.png");
    ASSERT_TRUE(frame.grab().save(path));
    std::printf("%s\n", path.toLocal8Bit().constData());
}

} // namespace
