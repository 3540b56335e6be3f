#pragma once

#include "foundation/files/CDirectoryManager.h"
#include "platform/Clock.h"
#include "platform/UserInteraction.h"
#include "support/RecordingInteraction.h"
#include "project/shell/DesignApplication.h"
#include "support/TestSupport.h"

#include <memory>
#include <string>

class CDesignDoc;

namespace pm::test {

// A small data folder of the product (a Default theme, two screens, the
// default screens file, the language map, default session variables and
// filters) and a user folder, in a folder of the test's own; documents made
// here answer every question without a window and keep every message.
class DocumentFixture
{
public:
    // The data folder is `dataFolderName` inside the test's folder.
    explicit DocumentFixture(std::string_view dataFolderName = "data");
    ~DocumentFixture();

    std::unique_ptr<CDesignDoc> makeDocument();
    std::string file(std::string_view name) const { return m_dir.file(name); }

    ScopedTimeZone m_utc{"UTC"};
    TempDir m_dir;
    std::string m_dataFolder;
    CDirectoryManager m_folders;
    HeadlessApplication m_app;
    FixedClock m_clock{1700000000};
    RecordingInteraction m_ui;

private:
    ScopedUserInteraction m_scope{m_ui};
};

} // namespace pm::test
