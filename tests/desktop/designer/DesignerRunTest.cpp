// The designer as it starts: its screens get the designer's own windows and
// its pages preview through one controller, and its edit fields add files
// through the main window's lists, for the whole run.

#include "desktop/designer/CMainFrame.h"
#include "program/CommandLine.h"
#include "program/CommandTable.h"
#include "program/SettingsPages.h"
#include "program/SettingsSheets.h"
#include "program/TaskPanelTable.h"
#include "desktop/designer/sheets/SettingsSheetCommands.h"
#include "desktop/designer/taskpanel/CTaskPanel.h"
#include "desktop/common/sheets/CBWResizePropSheet.h"
#include "desktop/designer/Designer.h"
#include "desktop/designer/DesignerEditServices.h"
#include "desktop/designer/about/CReportErrorDlg.h"
#include "desktop/designer/newproject/CProjectWizard.h"
#include "program/crash/CrashRecords.h"
#include "platform/ChildProcess.h"
#include "foundation/files/SettingsProfile.h"
#include "platform/HostFile.h"
#include "project/preferences/CPreferences.h"
#include "document/CDesignDoc.h"
#include "project/shell/ScreenController.h"
#include "desktop/screens/editor/preview/CScreenCanvasWnd.h"
#include "desktop/screens/editor/canvas/WindowFramePainter.h"
#include "desktop/screens/editor/core/preview/PreviewWindowGeometry.h"
#include "desktop/screens/editor/core/thumbnails/ThumbnailGeometry.h"
#include "desktop/screens/editor/gallery/CAddScreenGallery.h"
#include "desktop/screens/editor/lists/CScreenListCtrl.h"
#include "desktop/screens/editor/lists/CScreensManagerPage.h"
#include "desktop/screens/editor/themes/CAppearanceThemePage.h"
#include "desktop/screens/editor/thumbnails/CScreenPreviewWindow.h"
#include "desktop/screens/properties/CScreenPropsPropertySheet.h"
#include "desktop/screens/properties/StylePreviewWidget.h"
#include "desktop/settings/project/NamingDialogs.h"
#include "project/resources/CPMRThemeData.h"
#include "project/resources/CPMRThemeManager.h"
#include "project/screens/screens/CPMRScreenBase.h"
#include "desktop/screens/editor/preview/QtScreenController.h"
#include "desktop/screens/editor/windows/QtScreenWindowFactory.h"
#include "desktop/screens/editor/windows/buttons/CPMRButton.h"
#include "desktop/screens/properties/ScreenPropertiesDisplayer.h"
#include "desktop/scripteditor/panel/CScriptEditorEmbedded.h"
#include "desktop/scripteditor/panel/GlobalFunctionsCommand.h"
#include "project/screens/windows/ScreenWindowFactory.h"
#include "desktop/common/controls/EditServices.h"
#include "desktop/common/core/FileReferences.h"
#include "desktop/files/CDesignView.h"
#include "desktop/common/help/HelpWindow.h"

#include "DesignerStart.h"
#include "support/TestSupport.h"
#include "support/ui/ModalDialogDriver.h"
#include "support/ui/ReadOnlyFileDialog.h"
#include "support/ui/UserInput.h"

#include <QAction>
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBrowser>
#include <QComboBox>
#include <QImage>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

std::function<void()> started;
// Runs as soon as runDesigner has made its application object.
std::function<void()> applicationMade;

// Runs when runDesigner has made its application object: `started` once the
// main window is up and no dialog is open (the project of the command line is
// read first).
void whenTheApplicationExists()
{
    if (applicationMade)
        applicationMade();
    if (!started)
        return;
    pm::test::whenTheMainWindowIsUp([] {
        if (started)
            started();
    });
}

pm::CScreenCanvasWnd *previewWindow()
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        auto *canvas = qobject_cast<pm::CScreenCanvasWnd *>(top);
        if (canvas && canvas->isVisible())
            return canvas;
    }
    return nullptr;
}

// Each test's designer is watched from its application's constructor.
void watchTheDesigner()
{
    static const bool added = [] {
        qAddPreRoutine(whenTheApplicationExists);
        return true;
    }();
    (void)added;
}

// Runs the designer offscreen as the command line does, on a copy of the
// sample project in `dir` (first changed by `change`, given the project
// file's path), named on the command line as `named` when given; `started`
// runs once its main window is up. The designer's exit status.
int runDesignerOnTheSample(const pm::test::TempDir &dir,
                           const std::function<void(const std::string &)> &change = {},
                           const std::string &named = {})
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("PELLMOOR_DATA", PELLMOOR_BINARY_DIR "/data", 1);
    std::filesystem::copy(PELLMOOR_SOURCE_DIR "/samples", dir.file("project"),
                          std::filesystem::copy_options::recursive);
    if (change)
        change(dir.file("project/Sample.pmr"));
    watchTheDesigner();
    char program[] = "pellmoor";
    char *argv[] = {program, nullptr};
    int argc = 1;
    pm::CommandLine commandLine;
    commandLine.projectFile =
        pm::HostPath::fromNative(named.empty() ? dir.file("project/Sample.pmr") : named);
    const int status = pm::runDesigner(argc, argv, commandLine);
    started = nullptr;
    applicationMade = nullptr;
    return status;
}

TEST(DesignerRun, PagesPreviewThroughTheDesignersControllerAndWindows)
{
    pm::test::TempDir dir;

    bool controllerInstalled = false;
    bool factoryInstalled = false;
    bool previewShown = false;
    bool designerButtons = false;
    bool editFieldsServed = false;
    bool screenSheetsInstalled = false;
    bool screenPagesInstalled = false;
    std::vector<int> disabledCommands;
    std::string caption;
    std::string actionsCaption;
    std::string globalsCaption;
    started = [&] {
        controllerInstalled = dynamic_cast<pm::QtScreenController *>(&pm::screenController());
        factoryInstalled = dynamic_cast<pm::QtScreenWindowFactory *>(&pm::screenWindowFactory());
        CMainFrame *frame = pm::test::designerMainFrame();
        ASSERT_NE(frame, nullptr);
        CDesignDoc &doc = frame->Document();
        ASSERT_FALSE(doc.m_Content.m_BeforeScreens.empty());
        // The settings sheets with pages, and the report, are the program's
        // own from the start: Project Settings (session variables, skin),
        // Uninstall Settings, Project File Properties, Packages, Languages,
        // Build Settings, Project Report, Screens, Uninstall Screens,
        // Preferences; About and the web pages; Scan File Dependencies and Scan
        // Visual Basic Project; the Resources sheet's five pages.
        for (int command : {pm::ID_SESSION_VARIABLES,
                            pm::ID_SKIN,
                            pm::ID_UNINSTALL_SETTINGS,
                            pm::ID_PROJECT_FILE_PROPERTIES,
                            pm::ID_PACKAGES,
                            pm::ID_LANGUAGES,
                            pm::ID_BUILD_SETTINGS,
                            pm::ID_PROJECT_REPORT,
                            pm::ID_SCREENS,
                            pm::ID_UNINSTALL_SCREENS,
                            pm::ID_PREFERENCES,
                            pm::ID_APP_ABOUT,
                            pm::ID_HOME_PAGE,
                            pm::ID_SUPPORT_PAGE,
                            pm::ID_USER_FORUM,
                            pm::ID_SCAN_FILE_DEPENDENCIES,
                            pm::ID_SCAN_VB_PROJECT,
                            pm::ID_ACTIONS,
                            pm::ID_UNINSTALL_ACTIONS,
                            pm::ID_DEPENDENCIES,
                            pm::ID_PRIMER_FILES,
                            pm::ID_GLOBAL_FUNCTIONS,
                            pm::ID_SCRIPT_FILES,
                            pm::ID_PLUGINS}) {
            QAction *action = frame->action(command);
            if (action == nullptr || !action->isEnabled())
                disabledCommands.push_back(command);
        }
        // Every edit field shares the document's one preferences object.
        editFieldsServed = dynamic_cast<pm::DesignerEditServices *>(&pm::editServices()) &&
                           pm::editServices().Preferences() == &doc.Workspace().m_Preferences;
        // The screen pages open the program's Screen Properties sheets.
        screenSheetsInstalled =
            dynamic_cast<pm::QtScreenPropertiesService *>(&pm::screenProperties()) != nullptr;
        // ...with the pages the screen types add: Settings (a Static Text and
        // a Custom screen's among them) and Actions.
        const pm::ScreenPropertyPages &typePages = pm::screenPropertyPages();
        screenPagesInstalled = typePages.actions && typePages.settings.count(100) != 0 &&
                               typePages.settings.count(170) != 0;
        // While the preview runs its own loop: look at it, then close it. A
        // message on the way (a screen without its languages) is answered.
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, frame, [&] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                modal->close();
                return;
            }
            pm::CScreenCanvasWnd *canvas = previewWindow();
            if (!canvas)
                return;
            previewShown = true;
            caption = canvas->windowTitle().toStdString();
            designerButtons = !canvas->findChildren<pm::CPMRButton *>().isEmpty();
            canvas->close();
        });
        watch.start(20);
        // A page previews a screen as every page does: through the document.
        doc.PreviewScreen(doc.m_Content.m_BeforeScreens.front().get(), pm::screenController());
        watch.stop();
        // A script editor's Global Functions item opens the Globals sheet
        // over the Actions sheet.
        QTimer globalsWatch;
        QObject::connect(&globalsWatch, &QTimer::timeout, frame, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (modal != nullptr && modal->windowTitle() == QStringLiteral("Globals")) {
                globalsCaption = modal->windowTitle().toStdString();
                modal->close();
            }
        });
        QTimer actionsWatch;
        QObject::connect(&actionsWatch, &QTimer::timeout, frame, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (modal == nullptr || !actionsCaption.empty())
                return;
            // The editor of the page shown.
            CScriptEditorEmbedded *shown = nullptr;
            for (auto *panel : modal->findChildren<CScriptEditorEmbedded *>()) {
                if (panel->IsCreated())
                    shown = panel;
            }
            if (shown == nullptr)
                return;
            actionsCaption = modal->windowTitle().toStdString();
            globalsWatch.start(20);
            shown->OnCommand(CScriptEditorEmbedded::CmdGlobalFunctions);
            globalsWatch.stop();
            modal->close();
        });
        actionsWatch.start(20);
        frame->action(pm::ID_ACTIONS)->trigger();
        actionsWatch.stop();
        frame->close();
    };
    const int status = runDesignerOnTheSample(dir);

    EXPECT_EQ(status, 0);
    EXPECT_EQ(actionsCaption, "Actions");
    EXPECT_EQ(globalsCaption, "Globals") << "the designer installs the Global Functions item";
    EXPECT_FALSE(pm::globalFunctionsCommand().Available()) << "the item's sheet ends with the run";
    EXPECT_TRUE(controllerInstalled) << "the designer's preview serves the run";
    EXPECT_TRUE(factoryInstalled) << "the designer's windows serve the run";
    EXPECT_TRUE(previewShown);
    EXPECT_TRUE(designerButtons) << "the screen's buttons are the designer's windows";
    EXPECT_FALSE(caption.empty());
    EXPECT_TRUE(disabledCommands.empty())
        << "the designer installs its sheets' pages and commands; first disabled: "
        << (disabledCommands.empty() ? 0 : disabledCommands.front());
    EXPECT_TRUE(editFieldsServed)
        << "the edit fields take the document's variables and preferences";
    EXPECT_TRUE(screenSheetsInstalled) << "the designer installs the Screen Properties sheets";
    EXPECT_TRUE(screenPagesInstalled) << "the designer installs the screen types' pages";
    EXPECT_FALSE(pm::screenPropertyPages().actions) << "the screen types' pages end with the run";
    EXPECT_FALSE(dynamic_cast<pm::QtScreenPropertiesService *>(&pm::screenProperties()));
    EXPECT_FALSE(dynamic_cast<pm::DesignerEditServices *>(&pm::editServices()));
    EXPECT_FALSE(dynamic_cast<pm::QtScreenController *>(&pm::screenController()))
        << "the run's services end with it";
}

namespace {

// The client size of a screen's preview window.
QSize clientSizeOf(const CPMRScreenBase &screen)
{
    const pm::Size size = pm::PreviewClientSize(&screen);
    return QSize(size.cx, size.cy);
}

// The mean colour of a rectangle of a picture.
QColor meanColour(const QImage &picture, const QRect &rect)
{
    const QRect inside = rect.intersected(picture.rect());
    if (inside.isEmpty())
        return {};
    double red = 0, green = 0, blue = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            red += c.red();
            green += c.green();
            blue += c.blue();
        }
    }
    const double n = static_cast<double>(inside.width()) * inside.height();
    return QColor(static_cast<int>(red / n + 0.5), static_cast<int>(green / n + 0.5),
                  static_cast<int>(blue / n + 0.5));
}

// Where a preview shows a screen: the screen's client area (`client` pixels
// wide and high) drawn, in its window frame or without one, into `shown` of
// the preview widget's picture.
struct ShownScreen
{
    QImage widget;
    QRect shown;
    QSize client;
    bool framed = true;

    // A rectangle of the screen's client area as the preview shows it.
    QRect map(const QRect &band) const
    {
        const QSize whole = framed ? pm::WindowFramePainter::FramedSize(client) : client;
        const QPoint origin =
            framed ? pm::WindowFramePainter::ClientRect(whole).topLeft() : QPoint(0, 0);
        const double sx = static_cast<double>(shown.width()) / whole.width();
        const double sy = static_cast<double>(shown.height()) / whole.height();
        const QRect r = band.translated(origin);
        return QRect(QPoint(shown.left() + static_cast<int>(r.left() * sx + 0.5),
                            shown.top() + static_cast<int>(r.top() * sy + 0.5)),
                     QPoint(shown.left() + static_cast<int>((r.right() + 1) * sx) - 1,
                            shown.top() + static_cast<int>((r.bottom() + 1) * sy) - 1));
    }
};

// The thumbnail beside the theme list and in the gallery, as the author sees it.
ShownScreen thumbnailOf(CScreenPreviewWindow &preview, QSize client)
{
    ShownScreen s;
    s.widget = preview.grab().toImage();
    s.client = client;
    const QSize whole = pm::WindowFramePainter::FramedSize(client);
    const pm::ThumbnailPlacement at =
        pm::placeThumbnail(preview.width(), preview.height(), whole.width(), whole.height());
    s.shown = QRect(at.x, at.y, at.width, at.height);
    return s;
}

// The Style page's picture, as the author sees it: fitted into the widget
// inside its frame, centred.
ShownScreen stylePictureOf(pm::StylePreviewWidget &preview, QSize client)
{
    ShownScreen s;
    s.widget = preview.grab().toImage();
    s.client = client;
    const QRect inner = preview.rect().adjusted(2, 2, -2, -2);
    QSize size = pm::WindowFramePainter::FramedSize(client);
    if (size.width() > inner.width() || size.height() > inner.height())
        size.scale(inner.size(), Qt::KeepAspectRatio);
    s.shown = QRect(inner.left() + (inner.width() - size.width()) / 2,
                    inner.top() + (inner.height() - size.height()) / 2, size.width(),
                    size.height());
    return s;
}

// How far the band a preview shows lies from the theme's banner image where the
// screen draws it: the largest difference of the mean colours' channels.
int bannerDistance(const ShownScreen &shown, const QRect &band, const QImage &banner,
                   const QPoint &imageAt)
{
    const QColor seen = meanColour(shown.widget, shown.map(band));
    const QColor drawn = meanColour(banner, band.translated(-imageAt));
    return std::max({std::abs(seen.red() - drawn.red()), std::abs(seen.green() - drawn.green()),
                     std::abs(seen.blue() - drawn.blue())});
}

// Well inside the side banner (167 pixels wide, above the footer), and the
// right end of the top banner (63 high), where the header texts do not reach.
const QRect kSideBand(12, 12, 140, 280);
QRect topBand(int screenWidth)
{
    return QRect(screenWidth - 110, 6, 100, 48);
}

} // namespace

// Every preview of a screen draws the theme's banners as the setup does: the
// Theme page beside the theme list, Theme Properties, Screen Properties'
// Preview and the screen gallery, in the program as the designer wires it.
TEST(DesignerRun, EveryPreviewShowsTheThemesBanners)
{
    pm::test::TempDir dir;
    // The largest difference of a band's mean colour from the image's: the
    // thumbnails are scaled down smoothly; a plain band misses by far more.
    constexpr int kClose = 10;
    std::map<std::string, int> distances;
    bool sheetShown = false;
    started = [&] {
        CMainFrame *frame = pm::test::designerMainFrame();
        ASSERT_NE(frame, nullptr);
        CDesignDoc &doc = frame->Document();
        const CPMRThemeData *standard = doc.Workspace().m_Themes.FindTheme("Default");
        ASSERT_NE(standard, nullptr);
        const QImage top(QString::fromStdString(standard->m_folder + "/top_banner.bmp"));
        const QImage side(QString::fromStdString(standard->m_folder + "/side_banner.bmp"));
        ASSERT_FALSE(top.isNull());
        ASSERT_FALSE(side.isNull());
        const auto measure = [&](const std::string &what, const ShownScreen &shown,
                                 int bannerStyle) {
            const int width = shown.client.width();
            distances[what] =
                bannerStyle == 1
                    ? bannerDistance(shown, kSideBand, side, {0, 0})
                    : bannerDistance(shown, topBand(width), top, {width - top.width(), 0});
        };

        pm::test::ModalDialogDriver screens(
            [&](QWidget &window) {
                auto *sheet = qobject_cast<CBWResizePropSheet *>(&window);
                ASSERT_NE(sheet, nullptr);
                sheetShown = true;
                // The Theme page: the sample screen with each banner.
                sheet->SetActivePage(0);
                pm::test::processPendingEvents();
                auto *themes = qobject_cast<CAppearanceThemePage *>(sheet->GetPage(0));
                ASSERT_NE(themes, nullptr);
                ASSERT_NE(themes->SampleScreen(), nullptr);
                const QSize sample = clientSizeOf(*themes->SampleScreen());
                for (const auto &[choice, style] : {std::pair{1, 1}, std::pair{0, 2}}) {
                    pm::test::clickAsUser(*themes->BannerRadio(choice));
                    ASSERT_EQ(themes->SampleScreen()->GetBannerStyle(), style);
                    measure(style == 1 ? "Theme page, side banner" : "Theme page, top banner",
                            thumbnailOf(*themes->Preview(), sample), style);
                }
                pm::test::clickAsUser(*themes->BannerRadio(1));

                // The first screen before installing: Screen Properties, Preview.
                sheet->SetActivePage(1);
                pm::test::processPendingEvents();
                auto *list = qobject_cast<CScreensManagerPage *>(sheet->GetPage(1));
                ASSERT_NE(list, nullptr);
                CPMRScreenBase *welcome = doc.m_Content.m_BeforeScreens.front().get();
                ASSERT_EQ(welcome->m_Name, "Welcome");
                const QRect row = list->List()->visualItemRect(list->List()->item(0, 0));
                pm::test::clickAsUser(*list->List()->viewport(), row.center());
                ASSERT_TRUE(list->Button(QStringLiteral("Edit"))->isEnabled());
                pm::test::ModalDialogDriver properties(
                    [&](QWidget &propertiesWindow) {
                        auto *props = qobject_cast<CScreenPropsPropertySheet *>(&propertiesWindow);
                        ASSERT_NE(props, nullptr);
                        QTimer watch;
                        int ticks = 0;
                        QObject::connect(&watch, &QTimer::timeout, props, [&] {
                            // A preview that never shows must not hold the test.
                            const bool late = ++ticks * 20 > pm::test::kEventGuardMs;
                            pm::CScreenCanvasWnd *canvas = previewWindow();
                            if (canvas == nullptr && !late)
                                return;
                            if (canvas != nullptr) {
                                ShownScreen shown;
                                shown.widget = canvas->grab().toImage();
                                shown.client = shown.widget.size();
                                shown.shown = shown.widget.rect();
                                shown.framed = false;
                                measure("Screen Properties, Preview", shown, 2);
                                canvas->close();
                            }
                            watch.stop();
                        });
                        watch.start(20);
                        pm::test::clickAsUser(*props->PreviewButton());
                        watch.stop();
                        props->reject();
                    },
                    120000);
                pm::test::clickAsUser(*list->Button(QStringLiteral("Edit")));
                EXPECT_TRUE(properties.ran());

                // The gallery: the first screen offered, with the project's theme.
                pm::test::ModalDialogDriver gallery(
                    [&](QWidget &galleryWindow) {
                        auto *dialog = qobject_cast<CAddScreenGallery *>(&galleryWindow);
                        ASSERT_NE(dialog, nullptr);
                        pm::test::processPendingEvents();
                        // The gallery's Welcome: the sample's first screen came from it.
                        const auto found = dialog->List()->findItems(QStringLiteral("Welcome"),
                                                                     Qt::MatchExactly);
                        ASSERT_EQ(found.size(), 1);
                        QListWidget *entries = dialog->List();
                        pm::test::clickAsUser(*entries->viewport(),
                                              entries->visualItemRect(found.front()).center());
                        ASSERT_TRUE(found.front()->isSelected());
                        measure("Screen gallery",
                                thumbnailOf(*dialog->Preview(), clientSizeOf(*welcome)),
                                welcome->GetBannerStyle());
                        dialog->reject();
                    },
                    120000);
                pm::test::clickAsUser(*list->Button(QStringLiteral("Add")));
                EXPECT_TRUE(gallery.ran());

                // A theme of the author's (the default one is not edited): Theme
                // Properties shows the sample screen in it.
                sheet->SetActivePage(0);
                pm::test::processPendingEvents();
                pm::test::ModalDialogDriver naming([](QWidget &namingWindow) {
                    auto *name = qobject_cast<CNewThemeName *>(&namingWindow);
                    ASSERT_NE(name, nullptr);
                    pm::test::typeAsUser(*name->NameEdit(), QStringLiteral("Harbour"));
                    name->accept();
                });
                pm::test::clickAsUser(*themes->SaveAsButton());
                EXPECT_TRUE(naming.ran());
                ASSERT_EQ(themes->ThemeList()->currentText(), QStringLiteral("Harbour"));
                pm::test::ModalDialogDriver themeProperties(
                    [&](QWidget &propertiesWindow) {
                        EXPECT_EQ(propertiesWindow.windowTitle(),
                                  QStringLiteral("Theme Properties"));
                        auto *preview = propertiesWindow.findChild<pm::StylePreviewWidget *>();
                        ASSERT_NE(preview, nullptr);
                        pm::test::processPendingEvents();
                        measure("Theme Properties", stylePictureOf(*preview, sample),
                                themes->SampleScreen()->GetBannerStyle());
                        qobject_cast<QDialog *>(&propertiesWindow)->reject();
                    },
                    120000);
                pm::test::clickAsUser(*themes->EditButton());
                EXPECT_TRUE(themeProperties.ran());
                sheet->reject();
            },
            240000);
        frame->action(pm::ID_SCREENS)->trigger();
        EXPECT_TRUE(screens.ran());
        frame->close();
    };
    const int status = runDesignerOnTheSample(dir);

    EXPECT_EQ(status, 0);
    EXPECT_TRUE(sheetShown);
    for (const char *preview :
         {"Theme page, side banner", "Theme page, top banner", "Screen Properties, Preview",
          "Screen gallery", "Theme Properties"}) {
        ASSERT_EQ(distances.count(preview), 1u) << preview << " was not seen";
        EXPECT_LE(distances[preview], kClose) << preview << " shows the theme's banner";
    }
}

TEST(DesignerRun, EditFieldsAddFilesThroughTheMainWindowsLists)
{
    pm::test::TempDir dir;
    const std::string readme = dir.file("readme.txt");
    const std::string notes = dir.file("notes.txt");
    pm::test::writeBytes(readme, "Read me first.");
    pm::test::writeBytes(notes, "Notes.");

    std::size_t archiveBefore = 0, archiveAfter = 0, externalAfter = 0, externalBefore = 0;
    int archiveRowsBefore = 0, archiveRowsAfter = 0, externalRowsAfter = 0;
    bool added = false, addedTwice = true, modified = false, undone = false;
    started = [&] {
        CMainFrame *frame = pm::test::designerMainFrame();
        ASSERT_NE(frame, nullptr);
        CDesignDoc &doc = frame->Document();
        pm::FileReferenceProject *project = pm::editServices().FileReferences();
        ASSERT_NE(project, nullptr);
        archiveBefore = doc.m_Content.m_ArchiveFiles.size();
        externalBefore = doc.m_Content.m_ExternalFiles.size();
        archiveRowsBefore = frame->FileView(0)->GetRowCount();
        ASSERT_FALSE(doc.IsModified());

        // What the insert-file-reference dialog's Add File does.
        added = project->AddFileToList(true, readme) != nullptr;
        addedTwice = project->AddFileToList(true, readme) != nullptr;
        project->AddFileToList(false, notes);
        archiveAfter = doc.m_Content.m_ArchiveFiles.size();
        externalAfter = doc.m_Content.m_ExternalFiles.size();
        archiveRowsAfter = frame->FileView(0)->GetRowCount();
        externalRowsAfter = frame->FileView(1)->GetRowCount();
        modified = doc.IsModified();
        // Each addition is one step back.
        doc.Project().Undo();
        undone = doc.m_Content.m_ExternalFiles.size() == externalBefore &&
                 doc.m_Content.m_ArchiveFiles.size() == archiveAfter;
        doc.SetModifiedFlag(false);
        frame->close();
    };
    const int status = runDesignerOnTheSample(dir);

    EXPECT_EQ(status, 0);
    EXPECT_TRUE(added);
    EXPECT_FALSE(addedTwice) << "a file the list has already is not added again";
    EXPECT_EQ(archiveAfter, archiveBefore + 1);
    EXPECT_EQ(externalAfter, externalBefore + 1);
    EXPECT_EQ(archiveRowsAfter, archiveRowsBefore + 1) << "the Archive list shows the file";
    EXPECT_EQ(externalRowsAfter, static_cast<int>(externalAfter)) << "so does the External list";
    EXPECT_TRUE(modified);
    EXPECT_TRUE(undone) << "Undo takes back the last addition alone";
}

// Qt keeps the file dialogs' places and history in its own settings file,
// which it writes by its path as a dialog goes. The designer gives Qt, at its
// start, a folder it checked is the user's own: Qt's own folder when it is
// one, else the program's user folder's "Qt". A link another user planted on
// the way to Qt's folder sends nothing where it leads.
TEST(DesignerRun, QtWritesItsSettingsOnlyInAFolderOfTheUsersOwn)
{
    pm::test::TempDir dir;
    const std::string qtFolder = CPreferences::SystemFolders().userFolder + "/Qt";
    const std::string victim = dir.file("home/.config");
    std::filesystem::create_directories(victim);
    pm::test::writeBytes(victim + "/kept.txt", "the author's settings");
    ::chmod(victim.c_str(), 0700);
    pm::test::makeSharedFolder(dir.file("shared"));
    std::string why;
    const bool planted = pm::test::makeOthersLink(victim, dir.file("shared/config"), why);
    std::filesystem::create_directories(dir.file("team"));
    ::chmod(dir.file("team").c_str(), 0770);

    const struct
    {
        const char *which;
        std::string config;  // XDG_CONFIG_HOME
        std::string written; // the folder Qt's settings land in
        bool needsPlant;
    } rows[] = {
        {"Qt's own folder, the user's", victim, victim, false},
        {"Qt's own folder, missing: made the user's alone", dir.file("fresh/config"),
         dir.file("fresh/config"), false},
        {"through another user's link", dir.file("shared/config"), qtFolder, true},
        {"a folder its group may write", dir.file("team"), qtFolder, false},
    };
    for (const auto &row : rows) {
        if (row.needsPlant && !planted) {
            // Only root plants another user's link (as CI runs the tests).
            std::printf("skipped %s: %s\n", row.which, why.c_str());
            continue;
        }
        std::filesystem::remove(qtFolder + "/QtProject.conf");
        std::filesystem::remove(victim + "/QtProject.conf");
        const pm::test::ScopedEnv config("XDG_CONFIG_HOME", row.config);
        bool asked = false;
        started = [&] {
            CMainFrame *frame = pm::test::designerMainFrame();
            ASSERT_NE(frame, nullptr);
            // File > Open: Qt's dialog, answered with Cancel; Qt writes its
            // settings as the dialog goes.
            pm::test::ModalDialogDriver open([&](QWidget &dialog) {
                asked = true;
                pm::test::expectReadOnlyFileDialog(dialog, "Open");
            });
            frame->action(pm::ID_FILE_OPEN)->trigger();
            frame->close();
        };
        const pm::test::TempDir project;
        EXPECT_EQ(runDesignerOnTheSample(project), 0) << row.which;
        EXPECT_TRUE(asked) << row.which;
        const std::string settings = row.written + "/QtProject.conf";
        std::string bytes;
        ASSERT_TRUE(pm::readWholeFile(pm::HostPath::fromNative(settings), bytes,
                                      pm::kTextFileLimit).ok())
            << row.which << ": " << settings;
        EXPECT_NE(bytes.find("[FileDialog]"), std::string::npos) << row.which;
        struct stat info{};
        ASSERT_EQ(::stat(settings.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 077, 0u) << row.which << ": readable by the user alone";
        ASSERT_EQ(::stat(row.written.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 022, 0u) << row.which << ": a folder no one else may write";
        if (row.written != victim) {
            EXPECT_FALSE(std::filesystem::exists(victim + "/QtProject.conf")) << row.which;
        }
    }
    EXPECT_EQ(pm::test::readBytes(victim + "/kept.txt"), "the author's settings");
}

// Answers every modal window met from now on with `answer`, in turn: the
// driver of the next window is armed before this one is answered, so it meets
// the window the answer opens. The drivers go with the application.
void answerEachDialog(const std::function<void(QWidget &)> &answer, int timeoutMs)
{
    auto *driver = new pm::test::ModalDialogDriver(
        [answer](QWidget &window) {
            answerEachDialog(answer, pm::test::kEventGuardMs);
            answer(window);
        },
        timeoutMs);
    driver->setParent(QCoreApplication::instance());
}

// A project whose theme is not installed here, as when it was made on
// another machine: the designer asks (OK and Cancel) whether to look for it;
// OK shows the folder dialog "Select Theme Folder", and the theme found in
// the folder chosen is copied into the author's own theme folder, given to
// the screens and saved as the project's theme. The dialog cancelled or a
// folder without the theme: "could not be copied"; then, as after Cancel,
// the project takes the Default theme, which the next save writes.
TEST(DesignerRun, AMissingThemeIsLookedForInTheFolderTheAuthorChooses)
{
    pm::test::TempDir shipped;
    // The theme as the other machine has it: the product's default theme
    // under another name, with a colour of its own.
    const std::string lantern = shipped.file("themes/Lantern");
    std::filesystem::create_directories(lantern);
    for (const auto &entry :
         std::filesystem::directory_iterator(PELLMOOR_BINARY_DIR "/data/Themes/Default")) {
        if (entry.path().extension() != ".xml") {
            std::filesystem::copy(entry.path(), lantern + "/" + entry.path().filename().string());
            continue;
        }
        std::string xml = pm::test::readBytes(entry.path().string());
        for (const auto &[from, to] :
             {std::pair<std::string, std::string>{"<Name>Default</Name>", "<Name>Lantern</Name>"},
              {"<IsDefault>1</IsDefault>", "<IsDefault>0</IsDefault>"},
              {"<CstClrs>0</CstClrs>", "<CstClrs>1</CstClrs>"},
              {"<TBBG format=\"hex\">ffffff</TBBG>", "<TBBG format=\"hex\">976f2a</TBBG>"}}) {
            const auto at = xml.find(from);
            ASSERT_NE(at, std::string::npos) << from;
            xml.replace(at, from.size(), to);
        }
        pm::test::writeBytes(lantern + "/Lantern.xml", xml);
    }
    std::filesystem::create_directories(shipped.file("elsewhere"));

    const struct
    {
        const char *why;
        const char *question;
        // The folder chosen in the dialog; empty: the dialog is cancelled.
        std::string folder;
        std::vector<std::string> windows;
        const char *theme;
    } rows[] = {
        {"Cancel", "Cancel", {}, {"Missing Theme: found"}, "Default"},
        {"OK, the dialog cancelled", "OK", {},
         {"Missing Theme: found", "Select Theme Folder", "Missing Theme: copied"}, "Default"},
        {"OK, a folder without the theme", "OK", shipped.file("elsewhere"),
         {"Missing Theme: found", "Select Theme Folder", "Missing Theme: copied"}, "Default"},
        {"OK, the theme's folder", "OK", shipped.file("themes"),
         {"Missing Theme: found", "Select Theme Folder", "Success"}, "Lantern"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        pm::test::TempDir dir;
        std::vector<std::string> windows;
        std::string question;
        std::string success;
        bool okAndCancel = false;
        applicationMade = [&] {
            answerEachDialog(
                [&](QWidget &window) {
                    if (auto *files = qobject_cast<QFileDialog *>(&window)) {
                        windows.push_back(files->windowTitle().toStdString());
                        if (row.folder.empty())
                            return files->reject();
                        pm::test::selectFileAsUser(*files, QString::fromStdString(row.folder));
                        return static_cast<QDialog *>(files)->accept();
                    }
                    auto *box = qobject_cast<QMessageBox *>(&window);
                    ASSERT_NE(box, nullptr) << window.metaObject()->className();
                    const std::string text = box->text().toStdString();
                    std::string seen = box->windowTitle().toStdString();
                    if (text.find("could not be found") != std::string::npos) {
                        seen += ": found";
                        question = text;
                        okAndCancel = box->standardButtons()
                                      == (QMessageBox::Ok | QMessageBox::Cancel);
                        EXPECT_EQ(box->icon(), QMessageBox::Warning);
                        EXPECT_TRUE(
                            pm::test::clickButton(*box, QString::fromLatin1(row.question)));
                        windows.push_back(seen);
                        return;
                    }
                    if (text.find("could not be copied") != std::string::npos)
                        seen += ": copied";
                    else
                        success = text;
                    windows.push_back(seen);
                    EXPECT_TRUE(pm::test::clickButton(*box, QStringLiteral("OK")));
                },
                240000);
        };
        std::string own, projectTheme, savedTheme;
        bool styled = false, copied = false;
        started = [&] {
            CMainFrame *frame = pm::test::designerMainFrame();
            ASSERT_NE(frame, nullptr);
            CDesignDoc &doc = frame->Document();
            CPMRThemeManager &themes = doc.Workspace().m_Themes;
            own = themes.GetOwnThemesFolder();
            projectTheme = doc.m_Content.m_ProjectData.m_ProjectTheme;
            const CPMRThemeData *theme = themes.FindTheme(row.theme);
            const CPMRScreenBase &welcome = *doc.m_Content.m_BeforeScreens.front();
            styled = theme != nullptr && welcome.GetOverrideProjTheme() == 0
                     && welcome.GetStyle() == theme->m_style;
            copied = theme != nullptr
                     && pm::HostPath::fromNative(theme->m_folder).normalised()
                            == pm::HostPath::fromNative(own + "/Lantern").normalised();
            // The author changes the project and saves it.
            doc.m_Content.m_ProjectData.m_ProjFileDesc = "Edited here";
            doc.Project().recordChange(0, "Change");
            doc.SetModifiedFlag(true);
            pm::test::pressKey(*frame, Qt::Key_S, Qt::ControlModifier);
            EXPECT_FALSE(doc.IsModified()) << "saved";
            const std::string saved = pm::test::readBytes(dir.file("project/Sample.pmr"));
            const auto begin = saved.find("<ProjectTheme>");
            const auto end = saved.find("</ProjectTheme>");
            if (begin != std::string::npos && end != std::string::npos)
                savedTheme = saved.substr(begin + 14, end - begin - 14);
            frame->close();
        };
        const int status = runDesignerOnTheSample(dir, [](const std::string &project) {
            std::string xml = pm::test::readBytes(project);
            const std::string from = "<ProjectTheme>Default</ProjectTheme>";
            const auto at = xml.find(from);
            ASSERT_NE(at, std::string::npos);
            xml.replace(at, from.size(), "<ProjectTheme>Lantern</ProjectTheme>");
            pm::test::writeBytes(project, xml);
        });

        EXPECT_EQ(status, 0);
        EXPECT_EQ(windows, row.windows);
        EXPECT_TRUE(okAndCancel) << "the question is answered with OK or Cancel";
        ASSERT_FALSE(own.empty());
        EXPECT_NE(question.find("could not be found: \"Lantern\""), std::string::npos) << question;
        EXPECT_NE(question.find("\"" + own + "\""), std::string::npos) << question;
        EXPECT_EQ(projectTheme, row.theme);
        EXPECT_EQ(savedTheme, row.theme);
        EXPECT_TRUE(styled) << "the screens take the project's theme";
        const bool found = std::string(row.theme) == "Lantern";
        EXPECT_EQ(copied, found) << "the theme is used from the author's own theme folder";
        EXPECT_EQ(std::filesystem::exists(own + "/Lantern/Lantern.xml"), found);
        if (found) {
            EXPECT_EQ(pm::test::readBytes(own + "/Lantern/top_banner.bmp"),
                      pm::test::readBytes(lantern + "/top_banner.bmp"));
            EXPECT_NE(success.find("\"Lantern\""), std::string::npos) << success;
        }
        // The next run of this program starts without it.
        std::error_code ec;
        std::filesystem::remove_all(own + "/Lantern", ec);
    }
}

// A project from another author may name its theme with markup: a picture
// of the author's, a link to one of their files. The question about the
// missing theme quotes the name as it was written: no picture is loaded and
// nothing in it is a link to open.
TEST(DesignerRun, AMissingThemeNamedWithMarkupIsAskedAboutAsPlainText)
{
    pm::test::TempDir dir;
    const std::string secret = dir.file("secret.txt");
    pm::test::writeBytes(secret, "the author's own");
    const std::string name = "<b>Bold</b><img src=\"" + dir.file("private.png")
                             + "\"><a href=\"file://" + secret + "\">link</a>";
    std::string stored;
    for (const char c : name) {
        switch (c) {
        case '<': stored += "&lt;"; break;
        case '>': stored += "&gt;"; break;
        case '&': stored += "&amp;"; break;
        case '"': stored += "&quot;"; break;
        default: stored += c;
        }
    }
    bool asked = false;
    QString shown;
    Qt::TextFormat format = Qt::AutoText;
    struct Label
    {
        Qt::TextFormat format;
        bool opensLinks;
        bool linksReachable;
    };
    std::vector<Label> labels;
    applicationMade = [&] {
        answerEachDialog(
            [&](QWidget &window) {
                auto *box = qobject_cast<QMessageBox *>(&window);
                ASSERT_NE(box, nullptr) << window.metaObject()->className();
                if (box->text().contains(QStringLiteral("could not be found"))) {
                    asked = true;
                    shown = box->text();
                    format = box->textFormat();
                    for (const QLabel *label : box->findChildren<QLabel *>()) {
                        if (label->text().isEmpty())
                            continue;
                        labels.push_back(
                            {label->textFormat(), label->openExternalLinks(),
                             (label->textInteractionFlags()
                              & (Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard))
                                 != 0});
                    }
                }
                EXPECT_TRUE(pm::test::clickButton(*box, QStringLiteral("Cancel"))
                            || pm::test::clickButton(*box, QStringLiteral("OK")));
            },
            240000);
    };
    std::string projectTheme;
    started = [&] {
        CMainFrame *frame = pm::test::designerMainFrame();
        ASSERT_NE(frame, nullptr);
        CDesignDoc &doc = frame->Document();
        projectTheme = doc.m_Content.m_ProjectData.m_ProjectTheme;
        doc.SetModifiedFlag(false);
        frame->close();
    };
    const int status = runDesignerOnTheSample(dir, [&](const std::string &project) {
        std::string xml = pm::test::readBytes(project);
        const std::string from = "<ProjectTheme>Default</ProjectTheme>";
        const auto at = xml.find(from);
        ASSERT_NE(at, std::string::npos);
        xml.replace(at, from.size(), "<ProjectTheme>" + stored + "</ProjectTheme>");
        pm::test::writeBytes(project, xml);
    });

    EXPECT_EQ(status, 0);
    ASSERT_TRUE(asked) << "the theme is asked for";
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_TRUE(shown.contains(QStringLiteral("could not be found: \"%1\"")
                                   .arg(QString::fromStdString(name))))
        << shown.toStdString();
    ASSERT_FALSE(labels.empty());
    for (const Label &label : labels) {
        EXPECT_EQ(label.format, Qt::PlainText) << "every text of the box";
        EXPECT_FALSE(label.opensLinks) << "no link handed to the desktop";
        EXPECT_FALSE(label.linksReachable);
    }
    EXPECT_EQ(projectTheme, "Default") << "Cancel: the default theme";
    EXPECT_EQ(pm::test::readBytes(secret), "the author's own");
}

TEST(DesignerRun, TheStartAfterACrashOffersTheRecordItLeft)
{
    pm::test::TempDir dir;
    const pm::HostPath records =
        pm::crashRecordFolder(pm::HostPath::fromNative(CPreferences::SystemFolders().userFolder));
    {
        // A run with error reports enabled crashes; the sanitizer lets the
        // run's own handler write its record first.
        const std::string profile = dir.file("crashed.ini");
        std::ofstream(profile) << "[SubmitErrors]\nEnable=1\n";
        const pm::test::ScopedEnv sanitizer("ASAN_OPTIONS",
                                            "allow_user_segv_handler=1:detect_leaks=0");
        pm::ChildProcess child;
        ASSERT_EQ(child.start(CRASH_CHILD, {profile, CPreferences::SystemFolders().userFolder,
                                            "segv"},
                              {}, true),
                  0);
        while (!child.finished()) {
            child.waitForActivity(100);
            for (auto stream : {pm::ChildProcess::Stream::Output, pm::ChildProcess::Stream::Error})
                (void)child.readAvailable(stream, [](std::string_view) { return true; });
        }
        EXPECT_NE(child.exitCode(), 0);
    }
    ASSERT_EQ(pm::completedCrashRecords(records).size(), 1u);

    std::string summary;
    int offers = 0;
    applicationMade = [&] {
        auto *watch = new QTimer(QCoreApplication::instance());
        QObject::connect(watch, &QTimer::timeout, watch, [&] {
            for (QWidget *top : QApplication::topLevelWidgets()) {
                auto *report = qobject_cast<CReportErrorDlg *>(top);
                if (report == nullptr || !report->isVisible())
                    continue;
                ++offers;
                summary = report->GetSummary();
                report->reject();
            }
        });
        watch->start(20);
    };
    started = [&] { pm::test::designerMainFrame()->close(); };
    EXPECT_EQ(runDesignerOnTheSample(dir), 0);
    EXPECT_EQ(offers, 1);
    EXPECT_EQ(summary.rfind("PMR9 (9.0.0.0): EXCEPTION_ACCESS_VIOLATION (0x", 0), 0u) << summary;
    EXPECT_TRUE(pm::completedCrashRecords(records).empty()) << "offered once";
}

// Started with a project its recent entry named through the author's link to
// its folder, and named so on the command line, the designer lists the
// project once, first, under the path of its file.
TEST(DesignerRun, TheCommandLinesProjectNamedThroughTheAuthorsLinkIsListedOnceUnderItsPath)
{
    pm::test::TempDir dir;
    const std::string profile = CPreferences::SystemFolders().userFolder + "/AppData.ini";
    const bool hadProfile = std::filesystem::exists(profile);
    const std::string before = hadProfile ? pm::test::readBytes(profile) : std::string();
    std::filesystem::create_directory_symlink("project", dir.file("work"));
    const std::string named = dir.file("work/Sample.pmr");
    const std::string other = dir.file("other.pmr");
    pm::test::writeBytes(other, "");
    {
        pm::IniSettingsProfile recent(profile);
        ASSERT_TRUE(recent.load().ok());
        recent.WriteProfileString("Recent File List", "File1", named);
        recent.WriteProfileString("Recent File List", "File2", other);
        recent.WriteProfileString("Recent File List", "File3", "");
    }
    std::string opened;
    started = [&] {
        CMainFrame *frame = pm::test::designerMainFrame();
        ASSERT_NE(frame, nullptr);
        opened = frame->Document().GetPathName();
        frame->close();
    };
    EXPECT_EQ(runDesignerOnTheSample(dir, {}, named), 0);
    EXPECT_EQ(opened, dir.file("project/Sample.pmr"));
    pm::IniSettingsProfile after(profile);
    ASSERT_TRUE(after.load().ok());
    EXPECT_EQ(after.GetProfileString("Recent File List", "File1"), dir.file("project/Sample.pmr"));
    EXPECT_EQ(after.GetProfileString("Recent File List", "File2"), other);
    EXPECT_EQ(after.GetProfileString("Recent File List", "File3"), "");
    // The other tests' designers start from the profile as it was.
    if (hadProfile)
        pm::test::writeBytes(profile, before);
    else
        std::filesystem::remove(profile);
}

TEST(DesignerRun, NewTakesTheProjectWizardChosenInTheStartupDialog)
{
    pm::test::TempDir dir;
    std::vector<std::string> seen;
    bool finished = false, modified = false;
    std::string company, baseFolder;
    int archiveRows = -1;
    started = [&] {
        CMainFrame *frame = pm::test::designerMainFrame();
        ASSERT_NE(frame, nullptr);
        CDesignDoc &doc = frame->Document();
        // Answers the start-up choice and walks the wizard to its end, as the
        // author does, while File > New runs.
        auto *answer = new QTimer(frame);
        QObject::connect(answer, &QTimer::timeout, frame, [&, answer] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible())
                return;
            if (auto *wizard = qobject_cast<CProjectWizard *>(modal)) {
                seen.push_back("wizard " + std::to_string(wizard->currentId()));
                if (wizard->currentId() == CProjectWizard::SourceFolder)
                    wizard->currentPage()
                        ->findChild<QLineEdit *>(QStringLiteral("SourceFolder"))
                        ->setText(QString::fromStdString(dir.file("project/files")));
                if (wizard->currentId() == CProjectWizard::OptionalFeatures) {
                    answer->stop();
                    finished = true;
                    wizard->button(QWizard::FinishButton)->click();
                } else {
                    wizard->button(QWizard::NextButton)->click();
                }
                return;
            }
            auto *useWizard = modal->findChild<QCheckBox *>(QStringLiteral("useWizard"));
            auto *buttons = modal->findChild<QDialogButtonBox *>();
            ASSERT_TRUE(useWizard && buttons) << modal->metaObject()->className();
            seen.emplace_back("start-up choice");
            useWizard->setChecked(true);
            buttons->button(QDialogButtonBox::Ok)->click();
        });
        answer->start(20);
        frame->action(pm::ID_FILE_NEW)->trigger();
        modified = doc.IsModified();
        company = doc.m_Content.m_SessionVars.GetValue("%CompanyName%");
        baseFolder = doc.m_Content.m_ProjectData.m_BaseFolderArchive;
        archiveRows = frame->FileView(0)->GetRowCount();
        doc.SetModifiedFlag(false);
        frame->close();
    };
    EXPECT_EQ(runDesignerOnTheSample(dir), 0);

    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), "start-up choice");
    EXPECT_EQ(seen.back(), "wizard 7");
    EXPECT_TRUE(finished);
    EXPECT_TRUE(modified);
    EXPECT_EQ(company, "Your Company");
    EXPECT_EQ(baseFolder, dir.file("project/files"));
    EXPECT_GT(archiveRows, 0) << "the source folder's files are in the Archive list";
}

// F1 in the program's windows, one of each kind: the settings sheets, the
// screens, the resources, the build settings, the preferences and the
// tools' dialogs open their own page of the help in the program's help
// window, never nothing.
TEST(DesignerRun, F1InEachKindOfWindowShowsItsHelpPage)
{
    pm::test::TempDir dir;
    const struct
    {
        int command;
        const char *page; // the end of the page's path
    } cases[] = {
        {pm::ID_SESSION_VARIABLES, "/Project_Settings/Session_Variables.htm"},
        {pm::ID_SCREENS, "/Screens/Theme.htm"},
        {pm::ID_PACKAGES, "/Packages/Packages.htm"},
        {pm::ID_LANGUAGES, "/Languages/Languages.htm"},
        {pm::ID_DEPENDENCIES, "/Resources/Dependencies.htm"},
        {pm::ID_UNINSTALL_SETTINGS, "/Uninstall/Uninstall_Settings.htm"},
        {pm::ID_BUILD_SETTINGS, "/Build/Build_Settings.htm"},
        {pm::ID_PREFERENCES, "/Preferences/Preferences.htm"},
        {pm::ID_VIEW_COLUMNS, "/Dialogs/Columns.htm"},
        {pm::ID_PROJECT_REPORT, "/Dialogs/Project_Report.htm"},
        {pm::ID_CALCULATE_CRC, "/Dialogs/Calculate_CRC.htm"},
        {pm::ID_SCAN_VB_PROJECT, "/Resources/Dependencies.htm"},
    };
    constexpr std::size_t kCases = std::size(cases);
    std::vector<std::string> shown(kCases), texts(kCases);
    std::vector<bool> opened(kCases, false);
    started = [&] {
        CMainFrame *frame = pm::test::designerMainFrame();
        ASSERT_NE(frame, nullptr);
        pm::HelpWindow *help = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (auto *window = qobject_cast<pm::HelpWindow *>(top))
                help = window;
        }
        ASSERT_NE(help, nullptr);
        for (std::size_t i = 0; i < kCases; ++i) {
            QAction *command = frame->action(cases[i].command);
            ASSERT_NE(command, nullptr) << cases[i].command;
            // Once the command's window runs: F1 in it, then Cancel.
            QTimer poll;
            int ticks = 0;
            QObject::connect(&poll, &QTimer::timeout, &poll, [&, i] {
                auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
                if (!dialog) {
                    if (++ticks > 250)
                        poll.stop();
                    return;
                }
                poll.stop();
                opened[i] = true;
                pm::test::pressKey(*dialog, Qt::Key_F1);
                QCoreApplication::processEvents();
                shown[i] = help->currentPage().toStdString();
                texts[i] = help->browser()->toPlainText().left(60).toStdString();
                help->hide();
                dialog->reject();
            });
            poll.start(20);
            command->trigger();
            poll.stop();
        }
        frame->Document().SetModifiedFlag(false);
        frame->close();
    };
    EXPECT_EQ(runDesignerOnTheSample(dir), 0);
    for (std::size_t i = 0; i < kCases; ++i) {
        EXPECT_TRUE(opened[i]) << cases[i].command << " opened no window";
        const std::string &page = shown[i];
        const std::string expected = cases[i].page;
        EXPECT_TRUE(page.size() >= expected.size()
                    && page.compare(page.size() - expected.size(), expected.size(), expected) == 0)
            << cases[i].command << " showed \"" << page << "\" (" << texts[i] << "), not " << expected;
    }
}

// Every command of the menus, the toolbars and the file lists' menu has one
// handler in the running designer, and each settings page opens its sheet on
// its page from its menu entry and from its task link.
TEST(DesignerRun, EveryCommandHasOneHandlerAndEachSettingsPageOpensFromMenuAndTasks)
{
    pm::test::TempDir dir;
    std::vector<int> unhandled;
    std::vector<int> conflicts;
    // One opening of a sheet: from a menu command (link 0) or a task link.
    struct Opening
    {
        Opening(int command, int link, pm::SettingsSheet sheet, int page)
            : command(command), link(link),
              expectedCaption(pm::sheetLayout(sheet).caption), expectedPage(page)
        {
        }
        int command;
        int link;
        std::string expectedCaption;
        int expectedPage;
        bool reachable = false; // on a menu, or a visible link; enabled
        bool ran = false;
        std::string caption;
        int page = -1;
    };
    std::vector<Opening> openings;
    started = [&] {
        CMainFrame *frame = pm::test::designerMainFrame();
        ASSERT_NE(frame, nullptr);
        std::set<int> ids;
        for (const pm::MenuInfo &menu : pm::menuBar()) {
            for (const pm::MenuEntry &entry : menu.entries) {
                if (entry.id > 0)
                    ids.insert(entry.id);
            }
        }
        for (const pm::ToolBarInfo &bar : pm::toolBars())
            ids.insert(bar.buttons.begin(), bar.buttons.end());
        for (int id : pm::fileListContextMenu())
            ids.insert(id);
        ids.erase(0);
        for (int id : ids) {
            if (!frame->Commands().handles(id))
                unhandled.push_back(id);
        }
        conflicts = frame->Commands().conflicts();

        const auto open = [](Opening &opening, const std::function<void()> &choose) {
            pm::test::ModalDialogDriver driver([&opening](QWidget &window) {
                auto *sheet = qobject_cast<CBWResizePropSheet *>(&window);
                if (sheet == nullptr)
                    return;
                opening.caption = sheet->windowTitle().toStdString();
                opening.page = sheet->GetActiveIndex();
            });
            choose();
            opening.ran = driver.ran();
        };
        const QList<QMenu *> menus = frame->menuBar()->findChildren<QMenu *>();
        for (const pm::SettingsPageDeclaration &page : pm::settingsPages()) {
            QAction *action = page.command != 0 ? frame->action(page.command) : nullptr;
            if (action == nullptr)
                continue; // on no menu
            Opening opening(page.command, 0, page.sheet, page.page);
            opening.reachable = action->isEnabled()
                && std::any_of(menus.begin(), menus.end(),
                               [action](QMenu *menu) { return menu->actions().contains(action); });
            if (opening.reachable)
                open(opening, [action] { action->trigger(); });
            openings.push_back(opening);
        }
        CTaskPanel *panel = frame->TaskPanel();
        ASSERT_NE(panel, nullptr);
        for (const pm::TaskGroup &group : pm::taskPanelGroups()) {
            // One group open at a time: its links fit in the window.
            for (const pm::TaskGroup &other : pm::taskPanelGroups())
                panel->SetExpanded(other.id, other.id == group.id);
            for (const pm::TaskItem &item : group.items) {
                if (item.action != pm::TaskAction::SheetPage)
                    continue;
                const pm::SettingsPageDeclaration *page = pm::findSettingsPage(item.command);
                ASSERT_NE(page, nullptr) << item.id;
                Opening opening(item.command, item.id, page->sheet, item.argument);
                QToolButton *link = panel->ItemButton(item.id);
                opening.reachable = link != nullptr && link->isEnabled();
                if (opening.reachable) {
                    pm::test::processPendingEvents();
                    open(opening, [link] { pm::test::clickAsUser(*link); });
                }
                openings.push_back(opening);
            }
        }
        frame->Document().SetModifiedFlag(false);
        frame->close();
    };
    EXPECT_EQ(runDesignerOnTheSample(dir), 0);
    EXPECT_TRUE(unhandled.empty()) << unhandled.size() << " commands without a handler, the first "
                                   << (unhandled.empty() ? 0 : unhandled.front());
    EXPECT_TRUE(conflicts.empty()) << "a command registered twice: "
                                   << (conflicts.empty() ? 0 : conflicts.front());
    EXPECT_EQ(openings.size(), 24u + 27u) << "every menu entry and link of a sheet";
    for (const Opening &o : openings) {
        SCOPED_TRACE(std::to_string(o.command) + (o.link != 0 ? " link " + std::to_string(o.link)
                                                              : std::string(" menu")));
        EXPECT_TRUE(o.reachable);
        EXPECT_TRUE(o.ran) << "no sheet came up";
        EXPECT_EQ(o.caption, o.expectedCaption);
        EXPECT_EQ(o.page, o.expectedPage);
    }
}

} // namespace
