#include "support/ui/QtTestEnvironment.h"

#include "support/FontFixtures.h"
#include "support/TestSupport.h"
#include "desktop/common/interaction/WindowProfile.h"

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sys/stat.h>

namespace pm::test {

namespace {

QApplication *application = nullptr;

int applicationArgc = 1;
char applicationName[] = "pellmoor-tests";
char *applicationArgv[] = {applicationName, nullptr};

// Links the fonts the goldens were made with into one folder of the sandbox;
// the sandbox's font configuration lists nothing else.
void installTestFonts()
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(sandboxRoot()) / "fonts";
    std::error_code ec;
    fs::create_directories(folder, ec);
    for (const char *source : {"/usr/share/fonts/truetype/liberation2", "/usr/share/fonts/truetype/dejavu"}) {
        for (const auto &entry : fs::directory_iterator(source, ec)) {
            const fs::path link = folder / entry.path().filename();
            fs::create_symlink(entry.path(), link, ec);
        }
    }
    useFontFolder(folder.string(),
                  "<alias binding=\"same\"><family>Arial</family>"
                  "<prefer><family>Liberation Sans</family></prefer></alias>"
                  "<alias binding=\"same\"><family>MS Shell Dlg 2</family>"
                  "<prefer><family>Liberation Sans</family></prefer></alias>");
}

class QtTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        ::setenv("QT_FONT_DPI", "96", 1);
        ::setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
        const std::string runtime = sandboxRoot() + "/runtime";
        ::mkdir(runtime.c_str(), 0700);
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        installTestFonts();

        application = new QApplication(applicationArgc, applicationArgv);
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QApplication::setPalette(QApplication::style()->standardPalette());
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPixelSize(12);
        QApplication::setFont(font);
        // A steady caret: a blinking one is drawn or not by the time a
        // picture is taken, and its timer is one more event to wait on.
        QApplication::setCursorFlashTime(0);
    }

    void TearDown() override
    {
        delete application;
        application = nullptr;
    }
};

// The tests of a program share the application, so each test starts as a
// program of its own would: with an empty window profile (no placements saved
// by an earlier test), no deletion left pending and no window left open.
class WidgetTestIsolation : public ::testing::EmptyTestEventListener
{
public:
    void OnTestStart(const ::testing::TestInfo &) override
    {
        m_profile = std::make_unique<IniSettingsProfile>();
        m_placements = std::make_unique<ScopedOverride<SettingsProfile>>(*m_profile);
    }

    // Runs when the test's fixture is gone: a window still shown belongs to no
    // one the test knew, and would take the focus and the keys of the next test.
    void OnTestEnd(const ::testing::TestInfo &) override
    {
        if (application) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            const QWidgetList windows = QApplication::topLevelWidgets();
            for (QWidget *window : windows) {
                if (!window->isVisible())
                    continue;
                ADD_FAILURE() << "the test left a window open: "
                              << window->metaObject()->className() << " \""
                              << window->windowTitle().toStdString() << "\"";
                window->hide();
            }
        }
        m_placements.reset();
        m_profile.reset();
    }

private:
    std::unique_ptr<IniSettingsProfile> m_profile;
    std::unique_ptr<ScopedOverride<SettingsProfile>> m_placements;
};

// Registering makes no Qt object; SetUp runs when the tests start.
const auto *registered = ::testing::AddGlobalTestEnvironment(new QtTestEnvironment);
const bool isolated = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new WidgetTestIsolation);
    return true;
}();

} // namespace

QApplication *testApplication() { return application; }

} // namespace pm::test
