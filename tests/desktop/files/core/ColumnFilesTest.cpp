/*
 * Checks how the column settings of the file list are loaded from a user's file or a defaults
 * file, changed in memory and saved. The fixture gives a test a temporary folder, a manager
 * pointed at two file names in it, and a recorder for the messages shown to the user. Load prefers
 * the user's file and falls back to the defaults; Save writes the user's file only, and deleting
 * that file brings the defaults back at the next Load. One test lowers the process's file size
 * limit to make a save fail.
 */
#include "support/RecordingInteraction.h"
#include "support/TestSupport.h"
#include "desktop/files/core/CDesignViewColumnsManager.h"
#include "desktop/files/core/FileListColumns.h"

#include <gtest/gtest.h>

#include <csignal>
#include <algorithm>
#include <filesystem>
#include <sys/resource.h>

namespace {

namespace fs = std::filesystem;
using pm::test::readBytes;
using pm::test::writeBytes;

struct ColumnFiles
{
    // Only sets the paths. A test writes the files it wants first and then calls Load itself.
    ColumnFiles()
    {
        manager.SetPaths(pm::HostPath::fromNative(dir.file("user.xml")),
                         pm::HostPath::fromNative(dir.file("default.xml")));
    }

    // Puts each column into one string as text, sort flag and visible flag together, then width:
    // "Size:00:80;" is Size with both flags 0 and a width of 80.
    std::string summary() const
    {
        std::string text;
        for (const auto &c : manager.GetColumns())
            text += c->m_Text + ":" + std::to_string(c->m_SortAsc) + std::to_string(c->m_Visible)
                + ":" + std::to_string(c->m_Width) + ";";
        return text;
    }

    pm::test::TempDir dir;
    // Must stay above scope, which is initialised from it. Members are built in this order and
    // destroyed in reverse, so the recorder outlives the scope.
    pm::RecordingInteraction ui;
    pm::ScopedUserInteraction scope{ui};
    CDesignViewColumnsManager manager;
};

const char kDefaults[] =
    "<Columns>"
    "<ColumnData><Text>Name</Text><SortAsc>1</SortAsc><Visible>1</Visible><Width>150</Width></ColumnData>"
    "<ColumnData><Text>Size</Text><SortAsc>0</SortAsc><Visible>0</Visible><Width>80</Width></ColumnData>"
    "</Columns>";

// The user's folder is this machine's own: a "\" in its name is no separator.
TEST(ColumnFiles, TheFilesOfAUserFolderWhoseNameHoldsABackslashAreItsOwn)
{
    ColumnFiles f;
    const std::string folder = f.dir.file("my\\settings");
    fs::create_directories(folder);
    // The folder that a converted separator would lead to exists too, so a wrong path would not
    // simply fail: user.xml would appear there, which the check after Save looks for.
    fs::create_directories(f.dir.file("my/settings"));
    writeBytes(folder + "/default.xml", kDefaults);
    // A manager with its own paths; the fixture still supplies the temporary folder and records
    // any message.
    CDesignViewColumnsManager columns;
    columns.SetPaths(pm::HostPath::fromNative(folder + "/user.xml"),
                     pm::HostPath::fromNative(folder + "/default.xml"));
    columns.Load();
    ASSERT_EQ(columns.GetColumns().size(), 2u) << "the defaults read from \"my\\settings\"";
    ASSERT_TRUE(columns.Save());
    EXPECT_TRUE(fs::exists(folder + "/user.xml"));
    EXPECT_FALSE(fs::exists(f.dir.file("my/settings/user.xml")));
    ASSERT_TRUE(columns.DeleteUserFile());
    EXPECT_FALSE(fs::exists(folder + "/user.xml"));
    EXPECT_TRUE(f.ui.messages.empty());
}

TEST(ColumnFiles, DefaultsFirstThenTheUsersFileRoundTrips)
{
    ColumnFiles f;
    writeBytes(f.dir.file("default.xml"), kDefaults);
    f.manager.Load();
    EXPECT_EQ(f.summary(), "Name:11:150;Size:00:80;");
    // Loading the defaults alone must not create the user's file; only Save does.
    EXPECT_FALSE(fs::exists(f.dir.file("user.xml")));

    f.manager.GetColumns()[1]->m_Visible = 1;
    // The quotation marks have to come through writing and reading the XML unchanged.
    f.manager.GetColumns()[1]->m_Text = "Supress \"In-Use\" Notice";
    // Moves the renamed second column to the front, so the saved file differs from the defaults in
    // order as well as in values.
    ASSERT_TRUE(f.manager.MoveColumn(1, 0));
    ASSERT_TRUE(f.manager.Save());
    const std::string saved = readBytes(f.dir.file("user.xml"));
    EXPECT_EQ(saved.rfind("<Columns>", 0), 0u) << "no declaration: " << saved;

    // A second manager shares no memory with the first, so what it holds can only come from the
    // files.
    CDesignViewColumnsManager again;
    again.SetPaths(pm::HostPath::fromNative(f.dir.file("user.xml")),
                   pm::HostPath::fromNative(f.dir.file("default.xml")));
    again.Load();
    ASSERT_EQ(again.GetColumns().size(), 2u);
    EXPECT_EQ(again.GetColumns()[0]->m_Text, "Supress \"In-Use\" Notice");
    EXPECT_EQ(again.GetColumns()[0]->m_Visible, 1);
    EXPECT_EQ(again.GetColumns()[0]->m_SortAsc, 0);
    EXPECT_EQ(again.GetVisibleColumns().size(), 2u);
    EXPECT_EQ(readBytes(f.dir.file("default.xml")), kDefaults) << "the defaults are never written";
    EXPECT_TRUE(f.ui.messages.empty());
}

TEST(ColumnFiles, MissingOrBadValuesKeepTheDefaults)
{
    ColumnFiles f;
    writeBytes(f.dir.file("user.xml"),
               "<Columns>"
               "<ColumnData><Text>Name</Text></ColumnData>"
               "<ColumnData><Width>70</Width><Visible>0</Visible></ColumnData>"
               "<ColumnData><Text>Size</Text><SortAsc>x</SortAsc><Visible>7</Visible>"
               "<Width>-4</Width></ColumnData>"
               "<ColumnData><Text>Date</Text><Width>99999999999</Width><SortAsc>0</SortAsc></ColumnData>"
               "<Other/>"
               "</Columns>");
    f.manager.Load();
    // A value that is missing, not a number, negative or too large for an int leaves that field at
    // its default: both flags 1, width 100. The rest of the column still counts, so Date keeps its
    // sort flag of 0 although its width is refused. A column without text is kept, and the unknown
    // element adds none.
    EXPECT_EQ(f.summary(), "Name:11:100;:10:70;Size:11:100;Date:01:100;");
}

TEST(ColumnFiles, ADamagedUsersFileFallsBackAndMissingDefaultsAreReported)
{
    // A user's file that is cut short or has the wrong root is passed over without a message,
    // since the defaults can replace it. Trouble with the defaults is reported, with different
    // words for a missing file and an unreadable one.
    const struct
    {
        const char *user;      // null: no user file
        const char *defaults;  // null: no default file
        std::string expected;
        const char *message;   // null: none
    } rows[] = {
        {"<Columns><ColumnData>", kDefaults, "Name:11:150;Size:00:80;", nullptr},
        {"<Other/>", kDefaults, "Name:11:150;Size:00:80;", nullptr},
        {nullptr, nullptr, "", "Failed to find column defaults file: "},
        {nullptr, "<Columns", "", "Failed to load column defaults file: "},
        {nullptr, "<Cols/>", "", "Failed to load column defaults file: "},
    };
    for (const auto &row : rows) {
        ColumnFiles f;
        if (row.user)
            writeBytes(f.dir.file("user.xml"), row.user);
        if (row.defaults)
            writeBytes(f.dir.file("default.xml"), row.defaults);
        // A leftover column from before, which Load must drop even when it finds nothing to put in
        // its place.
        f.manager.GetColumns().push_back(std::make_unique<CDVColumnData>());
        f.manager.Load();
        EXPECT_EQ(f.summary(), row.expected) << (row.user ? row.user : "") << row.defaults;
        if (row.message) {
            ASSERT_EQ(f.ui.messages.size(), 1u);
            EXPECT_EQ(f.ui.messages[0].text, row.message + f.dir.file("default.xml"));
            EXPECT_EQ(f.ui.messages[0].caption, "Error");
        } else {
            // The streamed text is evaluated only if the check fails, and then there is a first
            // message to read.
            EXPECT_TRUE(f.ui.messages.empty()) << f.ui.messages[0].text;
        }
    }
}

// Files may not grow past a few bytes while it lives: a write fails as it
// would on a full disk, even for root.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_previous);
        // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
        // write fail with an error instead, so this has to happen before the limit is lowered.
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_previous;
        // Lowers the soft limit only. The hard limit stays, so the destructor can raise the soft
        // one again without special rights.
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_previous);
        // Comes after the limit is restored, so the old handler is never in force while the low
        // limit still applies.
        std::signal(SIGXFSZ, m_handler);
    }
    // A copy would restore the limit and the handler a second time, possibly in the middle of
    // another object's life.
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_previous{};
    void (*m_handler)(int) = nullptr;
};

TEST(ColumnFiles, AFailedSaveKeepsTheOldFileAndIsReported)
{
    ColumnFiles f;
    writeBytes(f.dir.file("default.xml"), kDefaults);
    writeBytes(f.dir.file("user.xml"), kDefaults);
    fs::permissions(f.dir.file("user.xml"), fs::perms::owner_read);
    f.manager.Load();
    for (int i = 0; i < 20; ++i)
        f.manager.GetColumns().push_back(std::make_unique<CDVColumnData>());
    {
        // The limit holds for the whole process, so the block ends right after the save.
        // Sixty-four bytes is less than the two default columns alone take up.
        const FileSizeLimit limit(64);
        EXPECT_FALSE(f.manager.Save());
    }
    EXPECT_EQ(readBytes(f.dir.file("user.xml")), kDefaults);
    ASSERT_EQ(f.ui.messages.size(), 1u);
    // Compares only the start of the message, leaving what follows the path free.
    EXPECT_EQ(f.ui.messages[0].text.rfind("Failed to save column settings file: "
                                          + f.dir.file("user.xml"), 0),
              0u)
        << f.ui.messages[0].text;
    EXPECT_EQ(f.ui.messages[0].caption, "Error");

    // Without the limit the read-only file is replaced, as it always was.
    EXPECT_TRUE(f.manager.Save());
    EXPECT_NE(readBytes(f.dir.file("user.xml")), kDefaults);
    int files = 0;
    for ([[maybe_unused]] const auto &e : fs::directory_iterator(f.dir.path()))
        ++files;
    // The two are default.xml and user.xml. The count also covers anything the failed save might
    // have left behind.
    EXPECT_EQ(files, 2) << "no temporary file is left";
}

TEST(ColumnFiles, RevertDeletesTheUsersFileSoTheDefaultsReturn)
{
    ColumnFiles f;
    writeBytes(f.dir.file("default.xml"), kDefaults);
    f.manager.Load();
    // Size is hidden in the defaults already, so hiding Name leaves no visible column, a state
    // that can only come from the user's file.
    f.manager.GetColumns()[0]->m_Visible = 0;
    ASSERT_TRUE(f.manager.Save());
    f.manager.Load();
    EXPECT_EQ(f.manager.GetVisibleColumns().size(), 0u);
    ASSERT_TRUE(f.manager.DeleteUserFile());
    EXPECT_TRUE(f.manager.DeleteUserFile()) << "nothing to delete is no failure";
    f.manager.Load();
    EXPECT_EQ(f.summary(), "Name:11:150;Size:00:80;");
    // With two columns the valid positions are 0 and 1, so 2 is refused as a target and -1 as a
    // source.
    EXPECT_FALSE(f.manager.MoveColumn(0, 2));
    EXPECT_FALSE(f.manager.MoveColumn(-1, 0));
}

TEST(ColumnFiles, TheProductsDefaultsNameEveryColumnOnce)
{
    for (const char *name : {"_cols_arc.xml", "_cols_ext.xml"}) {
        CDesignViewColumnsManager manager;
        // The empty first path means there is no user's file, so the columns come from the
        // product's defaults.
        manager.SetPaths(
            {}, pm::HostPath::fromNative(std::string(PELLMOOR_SOURCE_DIR) + "/data/Data/" + name));
        manager.Load();
        std::vector<std::string> names;
        for (const auto &c : manager.GetColumns())
            names.push_back(c->m_Text);
        std::vector<std::string> expected(pm::fileListColumnNames().begin(),
                                          pm::fileListColumnNames().end());
        // Sorting both sides makes the order irrelevant, while a missing, extra or repeated name
        // still makes the lists differ.
        std::sort(names.begin(), names.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(names, expected) << name;
        EXPECT_FALSE(manager.GetVisibleColumns().empty()) << name;
    }
}

} // namespace
