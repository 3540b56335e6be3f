#pragma once

// A reader of finished setups for the tests, written apart from the build's
// writer so that a fault in one is not mirrored by the other.
//
//     pm::test::SetupContents setup = pm::test::readSetup(outputFolder + "/setup.exe");
//     ASSERT_TRUE(setup.ok) << setup.error;
//     setup.headerFile("bwsetup.dat")      // decoded bytes of a header file
//     setup.items[n].bytes                  // the data part, item by item
//
// What it checks while reading (any failure sets `ok` false with a reason):
//   - the 16-byte marker right after the launcher (the launcher's size is the
//     end of its last PE section), the two flag bytes and the size fields;
//   - every header record: a zero-terminated name, its byte count, and its
//     codec stream decoded by liblzma's own decoders (the .lzma decoder for
//     types 0 and 1, the raw LZMA2 decoder for types 2 and 3), with the
//     decoded size equal to the stream's header and the CRC-32 equal to the
//     record's;
//   - bwsetup.dat, parsed with the product's record readers: the data part
//     is cut by the support files' ArchiveSize and the entries' CompSize, and
//     must end exactly where the last file (or segment) ends;
//   - segments: a setup whose segment indicator is set is followed by
//     "<base>.2", "<base>.3", ... for as long as those files exist, joined in
//     order to the data part of the first file.
//
// Compressed entries are decoded when `decodeItems` is set (a stored entry's
// bytes are its file). Every entry read so must give as many bytes as its
// Size and, unless it asks for no CRC and records 0, its CRC; every support
// file its FileSize. The setup-size field is given as read; signed setups
// are checked with `certificateTableOffset`.

#include <cstdint>
#include <string>
#include <vector>

namespace pm::test {

struct SetupHeaderFile
{
    std::string name;           // as stored (Windows-1252)
    std::uint64_t storedSize = 0; // the record's byte count
    std::uint32_t crc = 0;      // the record's CRC-32
    std::string stream;         // codec header and stream, as stored
    std::string data;           // decoded
};

struct SetupDataItem
{
    bool supportFile = false;   // a dependency support file (always raw)
    std::string name;           // support file's File, entry's FullName (as in bwsetup.dat)
    std::string folder;         // support files: their module's RuntimeTempFolder
    bool stored = true;         // raw bytes (StoreOnly, or a support file)
    std::uint64_t size = 0;     // ArchiveSize or CompSize
    std::uint64_t originalSize = 0; // the entry's Size (support files: FileSize)
    std::uint32_t crc = 0;      // the entry's CRC
    std::string bytes;          // as stored in the data part
    std::string decoded;        // the file's bytes (when decodeItems)
    // Entries only: where the file goes, its description and the IDs of the
    // packages it belongs to.
    std::string destination;
    std::string description;
    std::vector<std::string> packages;
};

// An image name a record carries (a screen's banner or body image, a
// billboard's picture, a background window's image) with the kind the
// build's image list gives that use of it.
struct SetupImageName
{
    std::string name;
    int kind = 0;
};

// An entry of the setup's image list.
struct SetupImage
{
    std::string source;
    std::string target;
    int kind = 0;
};

// A path of bwsetup.dat that the runtime reads (each field the table of
// docs/formats/setup-executable.md, section 2, lists): where it is ("Primer
// file 1: SourcePath"), its value as stored, and whether the runtime finds a
// header file by its name (the part after its last backslash).
struct SetupPathField
{
    std::string where;
    std::string value;
    bool namesHeaderFile = false;
};

// A control of a Custom or Custom Progress screen as its record keeps it.
struct SetupControl
{
    int id = 0;
    int left = 0, top = 0, right = 0, bottom = 0;
};

// One screen of bwsetup.dat: its stage ("Before installing", "While
// installing", "After installing", the same three for uninstalling), its
// name, its editor state as stored, and its message tables in order: the
// language's name and "id=text" for each message; its type, the records of
// its placed controls (Custom screens) and its events' scripts by event name;
// a progress screen's while-installing mode (-1 for other screens); the image
// names its style and its billboards carry.
struct SetupScreen
{
    std::string stage;
    std::string name;
    std::int32_t lastEventsTab = 0;
    std::int32_t lastPropertyPage = 0;
    std::vector<std::pair<std::string, std::vector<std::string>>> languages;
    std::int32_t type = -1;
    std::vector<SetupControl> controls;
    std::vector<std::pair<std::string, std::string>> scripts;
    int whileInstallingMode = -1;
    std::vector<SetupImageName> images;
};

// A primer file's record: the path it carries (the setup finds the file by
// the part after its last backslash) and its two flags.
struct SetupPrimer
{
    std::string path;
    bool deleteOnExit = false;
    bool neededByUninstall = false;
};

// An action plugin's record: its path (whose last part names its header
// file) and the path below the plugins folder that names it.
struct SetupPlugin
{
    std::string path;
    std::string relativePath;
};

// A place on the installing machine the setup makes something at, as its
// records name it: a file entry's destination and name, a shortcut in each
// folder it is made in (a folder the file list names, such as "<Desktop>",
// or a custom folder) as that folder, its name and ".lnk", the uninstaller's
// program and configuration file and its shortcut. `conditions` are those
// the entry is installed under (its operating systems and script
// condition); empty for the uninstaller's, which are always made.
struct SetupPlace
{
    std::string what;
    std::string path;
    std::string conditions;
};

struct SetupContents
{
    bool ok = false;
    std::string error;

    std::uint64_t launcherSize = 0;     // L: the marker's offset
    bool segmented = false;             // the multi-segment byte
    int compressionType = -1;           // 0 to 3
    std::uint64_t setupSizeOffset = 0;  // L + 18
    std::uint64_t setupSizeField = 0;
    std::string engine;
    std::string luaRuntime;
    std::vector<SetupHeaderFile> headerFiles;
    std::uint64_t dataOffset = 0;       // where the data part starts in the first file
    std::vector<SetupDataItem> items;   // support files first, then entries
    std::vector<SetupScreen> screens;   // installing, then uninstalling
    std::vector<std::string> packages;  // the packages' IDs, in order
    // Which screen lists the setup shows (and so gives their images).
    bool showProgress = false;           // the while-installing list
    bool createUninstall = false;        // the three uninstalling lists
    bool showUninstallProgress = false;  // the while-uninstalling list
    // The background windows' images (the project's, then the uninstaller's)
    // that are shown: window on, appearance 2.
    std::vector<SetupImageName> windowImages;
    std::vector<SetupImage> images;     // the image list, in order
    std::vector<SetupPrimer> primers;   // the primer files' records, in order
    std::vector<SetupPlugin> plugins;   // the action plugins' records, in order
    std::vector<SetupPlace> places;     // the places it makes something at, in order
    // Every path field the runtime reads, record by record (the global
    // scripts and the file lists first, then the screens, then the rest),
    // empty ones included.
    std::vector<SetupPathField> paths;
    std::vector<std::string> files;     // the setup file, then each segment read
    std::vector<std::uint64_t> fileSizes;

    // The decoded header file of that name, or "" (and `found` false).
    std::string headerFile(const std::string &name, bool *found = nullptr) const;
    // The same, the name taken as the runtime's file system takes it (letter
    // case ignored, a final dot dropped: asWindowsTakesIt).
    std::string headerFileNoCase(const std::string &name, bool *found = nullptr) const;
};

// Reads a setup and its segments (in the setup's folder). With `decodeItems`
// every compressed entry is decoded and its CRC compared.
SetupContents readSetup(const std::string &setupPath, bool decodeItems = true);

// The image names the records of a setup carry where the runtime shows them
// (the screens of the lists it shows, the billboards on them, the background
// windows shown with an image) that its image list does not hold with their
// kind and a converted file, letter case ignored as the runtime's look-up
// ignores it: each as "<where>: <name>". Empty when every one is found.
std::vector<std::string> imageNamesNotInTheList(const SetupContents &setup);

// The name the runtime finds a file by: the part of a path the setup
// carries after its last backslash (or "/").
std::string nameInSetup(const std::string &path);

// A name or path as Windows takes it, for comparing two: "/" as "\",
// letters in either case one (but in a session variable's name, which the
// runtime replaces only as written), "." and ".." and doubled separators
// folded, the dots and spaces that end a name dropped.
std::string asWindowsTakesIt(const std::string &path);

// Every reference of the setup to a file it carries, followed as its runtime
// follows it, that does not lead to exactly one file: two header files whose
// names are one to Windows (letter case ignored), two support files of one
// runtime folder so, and a screen message "%TempLaunchFolder%\<name>", a
// primer record, a plugin record or a converted image of the image list whose
// name no header file has. Each as "<where>: <what>"; empty when every one
// is found.
std::vector<std::string> referencesWithoutTheirFile(const SetupContents &setup);

// Every two things the setup makes at one place, as Windows takes the place
// (asWindowsTakesIt) and under the same conditions: each as "<what> and
// <what>: <path of the second>". Empty when each place is one thing's.
std::vector<std::string> placesTakenTwice(const SetupContents &setup);

// Decodes one codec stream of the given type (0 to 3): 13-byte LZMA header
// or 9-byte LZMA2 header, then the data. False with a reason in `error`.
bool decodeCodecStream(const std::string &stream, int type, std::string &out, std::string &error);

// The certificate table's file offset and size of a signed PE file (0 when
// it has none).
bool certificateTable(const std::string &file, std::uint64_t &offset, std::uint64_t &size);

// CRC-32 of the zip format.
std::uint32_t crc32Of(const std::string &bytes);

} // namespace pm::test
