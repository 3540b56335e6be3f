#pragma once

// The main window the settings sheets' tests run their sheets from.

#include "support/ui/UserInput.h"

#include "desktop/designer/CMainFrame.h"
#include "desktop/designer/sheets/InstalledSheetPages.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace pm::test {

// The main window over `doc` with the program's own settings pages, shown
// and active as the user finds it.
inline std::unique_ptr<CMainFrame> showFrameWithSheetPages(CDesignDoc &doc,
                                                           pm::SettingsProfile &profile,
                                                           const std::string &commandBars)
{
    auto frame = std::make_unique<CMainFrame>(CMainFrame::Environment{doc, profile, commandBars});
    pm::installSheetPages(frame->Sheets());
    frame->resize(1000, 700);
    frame->show();
    QApplication::setActiveWindow(frame.get());
    EXPECT_TRUE(QTest::qWaitForWindowExposed(frame.get(), kEventGuardMs));
    return frame;
}

} // namespace pm::test
