#pragma once

#include "foundation/files/CDirectoryManager.h"
#include "platform/Clock.h"
#include "platform/UserInteraction.h"
#include "support/RecordingInteraction.h"
#include "project/shell/DesignApplication.h"
#include "support/TestSupport.h"

#include <memory>
#include <string>
#include <vector>

class CDesignDoc;

namespace pm {
class ProjectContent;
}

namespace pm::test {

// The binary form of each part of the project's content, in the order of its
// table of parts.
std::vector<std::string> partImages(ProjectContent &content);
// The change bits of the parts whose binary forms differ between two takes.
unsigned changedParts(const std::vector<std::string> &before,
                      const std::vector<std::string> &after);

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
