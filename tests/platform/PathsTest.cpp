/*
 * Checks three kinds of path that are kept apart as types: the text a project stores, the path of
 * a file on this machine, and a target path with Windows roots or names such as %AppFolder%. A
 * StoredPathResolver is given a base folder and known folders, then turns stored text into host
 * paths; storeHostPath goes the other way. The hard case throughout is a backslash, which
 * separates names in stored text but may be part of a name on this machine. Windows drive and
 * network paths become host paths that name nothing, and every later step has to keep them so.
 */
#include "platform/Paths.h"

#include "platform/HeldFolder.h"
#include "platform/HostFile.h"
#include "platform/PathContainment.h"
#include "platform/WriteTarget.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>
#include <type_traits>

using pm::HostPath;
using pm::StoredPath;
using pm::TargetPath;

// The forms do not convert into one another: a crossing must be named.
static_assert(!std::is_convertible_v<StoredPath, HostPath>);
static_assert(!std::is_convertible_v<HostPath, StoredPath>);
static_assert(!std::is_convertible_v<TargetPath, StoredPath>);
// A plain string does not say how its backslashes are meant. fromNative keeps them as part of a
// name and fromStoredText reads them as separators, so the caller has to choose one by name.
static_assert(!std::is_convertible_v<std::string, HostPath>);
static_assert(!std::is_convertible_v<std::string, StoredPath>);
static_assert(!std::is_convertible_v<std::string, TargetPath>);

TEST(Paths, ResolvingAStoredPathKeepsTheProjectFolderAsItStands)
{
    struct Row
    {
        const char *projectFolder;
        const char *stored;
        const char *host;
        const char *why;
    };
    // With the folder /home/u/a\b the constant is replaced by the folder as it stands, and only
    // the rest, \files\x.dll, has its separators turned. Converting the whole expanded text would
    // split a\b into two folders, which is what happens to a\bc, a name that is not the known
    // folder. ".." removes the whole name a\b and so leads to /home/u.
    const Row rows[] = {
        {"/home/u/proj", "#PROJECTFILEDIR#\\files\\x.dll", "/home/u/proj/files/x.dll",
         "the constant names the project's folder"},
        {"/home/u/a\\b", "#PROJECTFILEDIR#\\files\\x.dll", "/home/u/a\\b/files/x.dll",
         "a \"\\\" in the folder's name is no separator"},
        {"/home/u/a\\b", "#projectfiledir#\\x.dll", "/home/u/a\\b/x.dll",
         "the constant's name in any case"},
        {"/home/u/a\\b", "/home/u/a\\b\\files\\x.dll", "/home/u/a\\b/files/x.dll",
         "a path whose constant was already expanded keeps the folder too"},
        {"/home/u/a\\b", "/home/u/a\\bc\\x.dll", "/home/u/a/bc/x.dll",
         "only the whole folder name is kept"},
        {"/home/u/a\\b", "files\\x.dll", "/home/u/a\\b/files/x.dll",
         "a relative path starts at the project's folder"},
        {"/home/u/a\\b", "#PROJECTFILEDIR#\\..\\y\\x.dll", "/home/u/y/x.dll",
         "\"..\" climbs out of the folder"},
        {"/home/u/My Project", "#PROJECTFILEDIR#\\My Files\\a b.txt",
         "/home/u/My Project/My Files/a b.txt", "spaces"},
        {"/home/ü/Projekt", "#PROJECTFILEDIR#\\Dateien\\größe.txt",
         "/home/ü/Projekt/Dateien/größe.txt", "non-ASCII names"},
        {"/", "#PROJECTFILEDIR#\\x.dll", "/x.dll", "a project in the root"},
        {"/home/u/proj", "/opt/data\\x.dll", "/opt/data/x.dll",
         "an absolute path elsewhere: every \"\\\" separates"},
        {"/home/u/proj", "#PROJECTFILEDIR#", "/home/u/proj", "the folder itself"},
        {"/home/u/proj", "", "", "nothing stays nothing"},
    };
    for (const Row &row : rows) {
        // The folder is handed over twice for two uses: here as the place where relative paths
        // start, and below as the folder that the constant stands for.
        pm::StoredPathResolver resolver(HostPath::fromNative(row.projectFolder));
        resolver.addFolder("#PROJECTFILEDIR#", HostPath::fromNative(row.projectFolder));
        EXPECT_EQ(resolver.resolve(StoredPath(row.stored)).native(), row.host) << row.why;
    }
}

TEST(Paths, TheLongestKnownFolderWins)
{
    pm::StoredPathResolver resolver(HostPath::fromNative("/p"));
    resolver.addFolder("#PMRDIR#", HostPath::fromNative("/opt/a\\b"));
    resolver.addFolder("#PROJECTFILEDIR#", HostPath::fromNative("/opt/a\\b/c\\d"));
    // Both folders match the start of this text. With the shorter one, the rest /c\d\x would be
    // read as /c/d/x; with the longer one only \x is left to convert.
    EXPECT_EQ(resolver.resolve(StoredPath("/opt/a\\b/c\\d\\x")).native(), "/opt/a\\b/c\\d/x");
    EXPECT_EQ(resolver.resolve(StoredPath("#PMRDIR#\\c\\x")).native(), "/opt/a\\b/c/x");
    // A folder known by its own text only (a theme folder).
    resolver.addFolder({}, HostPath::fromNative("/t\\u"));
    EXPECT_EQ(resolver.resolve(StoredPath("/t\\u/Mine\\x.bmp")).native(), "/t\\u/Mine/x.bmp");
    EXPECT_EQ(resolver.resolve(StoredPath("\\x.bmp")).native(), "/x.bmp");
    // Without a base folder a relative path stays relative.
    EXPECT_EQ(pm::StoredPathResolver().resolve(StoredPath("a\\b")).native(), "a/b");
}

// A path of the project, its constants expanded, as the build and the
// designer read it: a relative one starts at the project's folder whatever
// folder the program was started in.
TEST(Paths, LocatingAProjectsPathStartsARelativeOneAtTheProjectsFolder)
{
    struct Row
    {
        const char *stored;
        const char *host;
        const char *why;
    };
    // The rows show where locate differs from resolve: text in host form is placed below the
    // folder without folding, so "./files/../x.txt" keeps its dots, while "..\shared\x.txt" is
    // converted and folded to /home/u/shared/x.txt.
    const Row rows[] = {
        {"tools/pre.sh", "/home/u/a\\b/tools/pre.sh", "host form, below the project's folder"},
        {"tools\\pre.sh", "/home/u/a\\b/tools/pre.sh", "Windows form, below it too"},
        {"pre.sh", "/home/u/a\\b/pre.sh", "a bare name"},
        {"./files/../x.txt", "/home/u/a\\b/./files/../x.txt",
         "host form keeps its names as written"},
        {"..\\shared\\x.txt", "/home/u/shared/x.txt", "\"..\" climbs out of it"},
        {"/opt/x/../y.txt", "/opt/x/../y.txt", "an absolute host path stands as it is"},
        {"#PROJECTFILEDIR#/files/a.txt", "/home/u/a\\b/files/a.txt",
         "the constant of the project's folder, with either separator"},
        {"C:\\Output", "/C:\\Output", "a Windows drive names no file here: unreachable"},
        {"c:/Output", "/c:\\Output", "nor in host form"},
        {"", "", "nothing stays nothing"},
    };
    // The backslash in the folder's name makes a wrong conversion visible in the rows that start
    // there.
    const HostPath folder = HostPath::fromNative("/home/u/a\\b");
    pm::StoredPathResolver resolver(folder);
    resolver.addFolder("#PROJECTFILEDIR#", folder);
    for (const Row &row : rows)
        EXPECT_EQ(resolver.locate(StoredPath(row.stored)).native(), row.host) << row.why;
    // An unreachable path is kept as "/" followed by the Windows text as one single name. It is
    // absolute, so the working folder plays no part in looking it up, and its backslashes separate
    // nothing for the system.
    EXPECT_EQ(resolver.resolve(StoredPath("C:\\Output\\x")).native(), "/C:\\Output\\x");
    // A project never saved has no folder: its relative paths stay relative.
    EXPECT_EQ(pm::StoredPathResolver().locate(StoredPath("tools/pre.sh")).native(),
              "tools/pre.sh");
}

// A path written on Windows with a drive or on a network share names no file
// on this machine: wherever the program was started, and whatever the folder
// it was started in holds under the names such a path would take there, it
// is missing. Messages name it as the project wrote it.
TEST(Paths, AWindowsDriveOrNetworkPathIsMissingWhereverTheRunStarts)
{
    pm::test::TempDir dir;
    namespace fs = std::filesystem;
    // What a path taken in the working folder would find: the drive path's
    // names below a folder "C:", and the whole text as one name.
    const std::string shared = dir.file("shared");
    // Real files stand at the places a careless conversion would reach from the working folder, so
    // a wrong reading finds a file instead of failing by luck.
    for (const char *planted : {"C:/files/readme.txt", "c:/files/readme.txt",
                                "C:\\files\\readme.txt", "server/share/readme.txt"}) {
        fs::create_directories(fs::path(shared + "/" + planted).parent_path());
        pm::test::writeBytes(shared + "/" + planted, "planted");
    }
    const pm::test::ScopedWorkingDirectory there(shared);

    struct Row
    {
        const char *written;
        // The text expected in messages. It differs from the written one where a "/" was used:
        // c:/files/readme.txt is shown as c:\files\readme.txt.
        const char *shown;
        const char *name;
        const char *why;
    };
    const Row rows[] = {
        {"C:\\files\\readme.txt", "C:\\files\\readme.txt", "readme.txt", "a drive path"},
        {"c:/files/readme.txt", "c:\\files\\readme.txt", "readme.txt",
         "in host form, told in Windows form"},
        {"C:files\\readme.txt", "C:files\\readme.txt", "readme.txt", "relative to a drive"},
        {"\\\\server\\share\\readme.txt", "\\\\server\\share\\readme.txt", "readme.txt",
         "a network path"},
        {"\\/server/share/readme.txt", "\\\\server\\share\\readme.txt", "readme.txt",
         "either separator after a first \"\\\""},
        {"C:\\..\\..\\etc\\passwd", "C:\\..\\..\\etc\\passwd", "passwd",
         "\"..\" climbs out of nothing"},
    };
    const HostPath project = HostPath::fromNative(dir.file("proj"));
    pm::StoredPathResolver resolver(project);
    resolver.addFolder("#PROJECTFILEDIR#", project);
    // Has neither a base folder nor known folders. Relative paths stay relative here, so a drive
    // path mistaken for one would be looked up in the working folder.
    pm::StoredPathResolver unsaved;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        const StoredPath stored(row.written);
        // The different ways to a host path have to agree. The last one passes through a plain
        // string, so the mark of an unreachable path must lie in the text itself and not in a flag
        // of the object.
        for (const HostPath &host :
             {resolver.resolve(stored), resolver.locate(stored), unsaved.resolve(stored),
              unsaved.locate(stored), HostPath::fromStoredText(row.written),
              HostPath::fromNative(pm::toNativePath(row.written))}) {
            EXPECT_TRUE(host.isUnreachable()) << host.native();
            EXPECT_FALSE(host.empty()) << "a path was given: it is not \"no path\"";
            EXPECT_EQ(host.shown(), row.shown);
            EXPECT_EQ(pm::shownHostPath(host.native()), row.shown);
            // Cut by host rules, the only "/" stands in front, so the name would be the whole
            // Windows text and the folder would be the root, which exists. The parts are therefore
            // taken by Windows rules.
            EXPECT_EQ(host.fileName(), row.name);
            EXPECT_FALSE(pm::pathExists(host)) << host.native();
            struct stat info {};
            // The system is asked directly here, not through a pm function, and errno is read
            // before a later call can change it.
            EXPECT_NE(::stat(host.c_str(), &info), 0);
            EXPECT_EQ(errno, ENOENT) << "missing, as any missing file";
            // What is made of it names nothing here either, joined as a
            // path or as text.
            EXPECT_TRUE(host.folder().isUnreachable()) << host.folder().native();
            EXPECT_TRUE((host / "more/x.txt").isUnreachable()) << (host / "x").native();
            EXPECT_FALSE(pm::pathExists(HostPath::fromNative(host.native() + "/x")));
            EXPECT_TRUE(pm::isUnreachableHostPath(host.native() + "/x"));
            // Folding must leave it alone: with its names split, C:\..\..\etc\passwd would climb
            // to the real /etc/passwd.
            EXPECT_EQ(host.normalised(), host);
            EXPECT_FALSE(pm::isPathInside(host.native(), shared));
            // Read back into a project, it is as the project wrote it.
            EXPECT_EQ(pm::storeHostPath(host, project).text(), row.shown);
        }
    }
    // Without separators at its end but for a drive's root; told in Windows
    // form also where host names were joined to it as text.
    EXPECT_EQ(resolver.resolve(StoredPath("C:\\Output\\\\")).shown(), "C:\\Output");
    EXPECT_EQ(resolver.locate(StoredPath("C:/")).shown(), "C:\\");
    EXPECT_EQ(pm::shownHostPath(HostPath::fromStoredText("C:\\Output").native() + "/sub/"),
              "C:\\Output\\sub\\");

    // Nothing is made or written at one, whoever runs the program.
    const HostPath output = HostPath::fromStoredText("C:\\Output");
    // A user who may write to "/" could otherwise get a folder named C:\Output there, so the
    // refusal has to come from the path itself and not from missing rights. ENOENT is also the
    // code that looking it up gives.
    EXPECT_EQ(pm::makeFolders(output).code(), ENOENT);
    EXPECT_EQ(pm::makeFolders(output / "sub").code(), ENOENT);
    pm::HeldFolder held;
    EXPECT_EQ(pm::HeldFolder::make(output, 0700, held).code(), ENOENT);
    pm::WriteTarget target;
    // Both link rules are tried, as the path must be turned down before the choice between them
    // matters.
    EXPECT_EQ(target.locate(output / "setup.exe", pm::LinkRule::AtItsName).code(), ENOENT);
    EXPECT_EQ(target.locate(output, pm::LinkRule::FollowOwnLinks).code(), ENOENT);
    EXPECT_FALSE(fs::exists(output.native())) << "nothing below the root";
    // The other place a mistake could show: a folder "C:" already stands in the working folder, so
    // Output could easily be made below it.
    EXPECT_FALSE(fs::exists(shared + "/C:/Output"));

    // "//x" and a name holding ":" below a folder are host paths.
    EXPECT_FALSE(resolver.locate(StoredPath("//srv/x.txt")).isUnreachable());
    // The first character decides. Two slashes begin a host path, which locate leaves as written,
    // while a backslash followed by either separator begins a network path.
    EXPECT_EQ(resolver.locate(StoredPath("//srv/x.txt")).native(), "//srv/x.txt");
    EXPECT_EQ(resolver.resolve(StoredPath("#PROJECTFILEDIR#\\C:\\x")).native(),
              dir.file("proj/C:/x"));
    EXPECT_FALSE(HostPath::fromNative("/home/u/C:\\x").isUnreachable());
    EXPECT_EQ(HostPath::fromNative("/home/u/x").shown(), "/home/u/x");
}

TEST(Paths, StoringAPickedPathAndReadingItBack)
{
    struct Row
    {
        const char *projectFolder;
        const char *picked;
        const char *stored;
        const char *why;
    };
    // For /home/u/a\b/files/x.dll the folder becomes the constant and the rest has its slashes
    // turned. A name such as odd\name.txt rules this out: stored as #PROJECTFILEDIR#\odd\name.txt
    // it would be read back as name.txt in a folder odd, so the full path is stored.
    const Row rows[] = {
        {"/home/u/proj", "/home/u/proj/files/x.dll", "#PROJECTFILEDIR#\\files\\x.dll",
         "within the project's folder: relative, Windows separators"},
        {"/home/u/a\\b", "/home/u/a\\b/files/x.dll", "#PROJECTFILEDIR#\\files\\x.dll",
         "the folder's own \"\\\" goes into the constant"},
        {"/home/u/proj", "/home/u/proj", "#PROJECTFILEDIR#", "the folder itself"},
        {"/home/u/proj", "/home/u/projx/x.dll", "/home/u/projx/x.dll",
         "a folder that only begins alike is elsewhere"},
        {"/home/u/proj", "/home/u/proj/odd\\name.txt", "/home/u/proj/odd\\name.txt",
         "a \"\\\" in a name below cannot be relative"},
        {"/home/u/proj", "/srv/ü x/a.txt", "/srv/ü x/a.txt", "elsewhere: as it stands"},
        {"", "/srv/a.txt", "/srv/a.txt", "no project folder yet"},
    };
    for (const Row &row : rows) {
        const HostPath folder = HostPath::fromNative(row.projectFolder);
        const HostPath picked = HostPath::fromNative(row.picked);
        const StoredPath stored = pm::storeHostPath(picked, folder);
        EXPECT_EQ(stored.text(), row.stored) << row.why;
        // Reading back is checked only where no backslash is in play, because a stored backslash
        // may come back as a separator. The test looks at the whole picked path, so the a\b row is
        // passed over too; resolving that same stored text is covered by the first test.
        if (folder.empty() || std::string_view(row.picked).find('\\') != std::string_view::npos)
            continue;
        pm::StoredPathResolver resolver(folder);
        resolver.addFolder("#PROJECTFILEDIR#", folder);
        // The resolver must be given the same folder that storeHostPath was given, or the constant
        // would lead elsewhere.
        EXPECT_EQ(resolver.resolve(stored), picked) << row.why << ": read back";
    }
}

TEST(Paths, PartsOfEachForm)
{
    const HostPath host = HostPath::fromNative("/home/u/a\\b/setup.tar.gz");
    EXPECT_EQ(host.fileName(), "setup.tar.gz");
    EXPECT_EQ(host.extension(), ".gz");
    EXPECT_EQ(host.title(), "setup.tar");
    EXPECT_EQ(host.folder().native(), "/home/u/a\\b");
    EXPECT_EQ(HostPath::fromNative("/x").folder().native(), "/");
    EXPECT_EQ((host.folder() / "c\\d").native(), "/home/u/a\\b/c\\d");
    // An absolute right side replaces the left one instead of being joined to it.
    EXPECT_EQ((host.folder() / "/abs").native(), "/abs");
    EXPECT_TRUE(host.isWithin(HostPath::fromNative("/home/u/a\\b/")));
    // /home/u/a is the beginning of the text /home/u/a\b, but a\b is one name, so the two are
    // different folders.
    EXPECT_FALSE(host.isWithin(HostPath::fromNative("/home/u/a")));
    EXPECT_TRUE(host.isWithin(HostPath::fromNative("/")));
    // By whole names, after "." and ".." are folded on both sides.
    const auto within = [](const char *path, const char *folder) {
        return HostPath::fromNative(path).isWithin(HostPath::fromNative(folder));
    };
    // Folds to /home/u/b/x before the names are compared.
    EXPECT_TRUE(within("/home/u/./a/../b//x", "/home/u/b"));
    // isWithin counts a folder as within itself, whereas isPathInside answers false for the folder
    // itself. Code that swaps one for the other changes that case.
    EXPECT_TRUE(within("/home/u/b", "/home/./u/b/"));
    EXPECT_FALSE(within("/home/u/bc", "/home/u/b"));
    EXPECT_FALSE(within("/home/u/b/../c", "/home/u/b"));
    // An empty folder contains nothing; it is not read as the root or as the working folder.
    EXPECT_FALSE(within("/home/u/b", ""));
    EXPECT_EQ(HostPath::fromNative("a/./b/../c/").normalised().native(), "a/c");
    EXPECT_EQ(HostPath::fromStoredText("Themes\\Blue\\x.ini").native(), "Themes/Blue/x.ini");

    const StoredPath stored("#PROJECTFILEDIR#\\files/x.dll");
    // Stored text may mix separators, and the name starts after the last one of either kind. A
    // target path splits at backslashes only.
    EXPECT_EQ(stored.fileName(), "x.dll");
    EXPECT_EQ(stored.folder().text(), "#PROJECTFILEDIR#\\files");
    // Unlike a host path, a stored path is not replaced by a right side with a leading separator:
    // the two are joined with a single backslash.
    EXPECT_EQ((StoredPath("#PROJECTFILEDIR#\\") / "\\a").text(), "#PROJECTFILEDIR#\\a");

    struct Row
    {
        const char *folder, *name, *whole, *root;
        bool absolute;
    };
    // In these rows a path is absolute where it has a root. One that starts with %AppFolder% has
    // none, so it counts as relative. A folder that already ends in a backslash, such as C:\, gets
    // no second one.
    const Row rows[] = {
        {"%AppFolder%\\bin", "x.dll", "%AppFolder%\\bin\\x.dll", "", false},
        {"C:\\", "x.dll", "C:\\x.dll", "C:\\", true},
        {"\\\\srv\\share\\d", "a b.txt", "\\\\srv\\share\\d\\a b.txt", "\\\\srv\\share\\", true},
        {"%AppFolder%", "größe.txt", "%AppFolder%\\größe.txt", "", false},
    };
    for (const Row &row : rows) {
        const TargetPath target = pm::targetPathOf(TargetPath(row.folder), row.name);
        EXPECT_EQ(target.text(), row.whole);
        EXPECT_EQ(target.root(), row.root);
        EXPECT_EQ(target.isAbsolute(), row.absolute);
        EXPECT_EQ(target.fileName(), row.name);
        EXPECT_EQ(target.folder().text(), row.folder);
    }
}
