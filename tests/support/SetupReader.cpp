/*
 * Takes a finished setup program apart into a SetupContents and checks its layout on the way.
 * readSetup goes through the file once from front to back: launcher, marker, header files, then
 * the data part joined from the first file and its segments. The configuration among the header
 * files says how to cut that data part into items, so it is parsed before any item is read. The
 * first mismatch ends the reading with a reason in the error text. The functions after readSetup
 * look only at the finished contents and return one text for each problem, comparing paths through
 * asWindowsTakesIt.
 */
#include "support/SetupReader.h"
#include "support/SetupConfigRecords.h"

#include "foundation/text/ArchiveWindows1252.h"
#include "foundation/text/CaseFold.h"
#include "platform/Archive.h"
#include "platform/MemoryFile.h"
#include "project/files/CSetupFileData.h"
#include "project/content/CProjectData.h"
#include "project/settings/CUninstallData.h"
#include "project/variables/CSessionVariableManager.h"
#include "project/files/CPMRPackage.h"
#include "project/resources/CImageInfoList.h"
#include "project/screens/controls/CPMRCtrlSlideShow.h"
#include "project/screens/controls/CustomCtrlRecords.h"
#include "project/screens/screens/CPMRProgressScreenBase.h"
#include "project/screens/screens/CDuringInstallingScreenData.h"
#include "project/screens/screens/ScreenListXml.h"
#include "project/scripts/CGlobalIncludeLuaFileList.h"

#include <lzma.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace pm::test {

namespace {

// Must stand exactly where the launcher's last section ends; readSetup compares all 16 bytes
// before it reads any field behind them.
constexpr unsigned char Marker[16] = {0xE0, 0xE0, 0xE1, 0xE1, 0xE2, 0xE2, 0xE3, 0xE3,
                                      0xE4, 0xE4, 0xE5, 0xE5, 0xE6, 0xE6, 0xE7, 0xE7};
// A header record is the name in 264 bytes, the stored size in 8, the CRC in 4 and a reserved
// field in 4, together 280. The stream follows its record directly.
constexpr std::size_t RecordBytes = 280;
constexpr std::size_t NameBytes = 264;

// False means the file could not be opened, and `bytes` is then left as it was. An empty file is a
// success with no bytes. readSetup relies on the false to find the end of the segments.
bool readWhole(const std::string &path, std::string &bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream out;
    out << in.rdbuf();
    bytes = out.str();
    return true;
}

// Reads a little-endian number by going from its highest byte down: the bytes 34 12 with width 2
// give 0x1234. Nothing is checked here, so callers make sure that offset + width lies within the
// string; widths up to 8 fit the result.
std::uint64_t le(const std::string &bytes, std::size_t offset, int width)
{
    std::uint64_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[offset + static_cast<std::size_t>(i)]);
    return value;
}

// The end of the last section's raw data: the launcher's size.
bool peEnd(const std::string &file, std::uint64_t &end)
{
    // The size test covers the whole DOS header, so that the four bytes at 0x3C, the offset of the
    // PE header, can be read.
    if (file.size() < 0x40 || file.compare(0, 2, "MZ") != 0)
        return false;
    const std::size_t pe = static_cast<std::size_t>(le(file, 0x3C, 4));
    // The explicit length 4 is needed because a plain string literal would end at its first zero
    // byte. The 24 bytes are this signature and the 20-byte file header, which holds the two
    // counts read next.
    if (pe + 24 > file.size() || file.compare(pe, 4, std::string("PE\0\0", 4)) != 0)
        return false;
    const std::size_t sections = static_cast<std::size_t>(le(file, pe + 6, 2));
    const std::size_t optional = static_cast<std::size_t>(le(file, pe + 20, 2));
    const std::size_t table = pe + 24 + optional;
    if (table + sections * 40 > file.size())
        return false;
    // Takes the largest end instead of the last section's, so the order of the section headers
    // does not matter. Raw data at 0x400 with size 0x200 and at 0x600 with size 0x1000 give
    // 0x1600. Without any raw data the end stays 0 and the function fails.
    end = 0;
    for (std::size_t i = 0; i < sections; ++i) {
        const std::size_t s = table + i * 40;
        const std::uint64_t last = le(file, s + 20, 4) + le(file, s + 16, 4);
        end = std::max(end, last);
    }
    return end > 0;
}

// A reading position in a string it does not own, so the string has to outlive it. `at` must never
// pass the size: both methods compare with the bytes left, size minus `at`, which would wrap
// around otherwise. Comparing that way also keeps a huge size field from overflowing a sum. A read
// that fails leaves the position unchanged.
struct Cursor
{
    const std::string &bytes;
    std::size_t at = 0;
    bool take(std::size_t count, std::string *out = nullptr)
    {
        if (count > bytes.size() - at)
            return false;
        if (out)
            *out = bytes.substr(at, count);
        at += count;
        return true;
    }
    bool number(int width, std::uint64_t &value)
    {
        if (static_cast<std::size_t>(width) > bytes.size() - at)
            return false;
        value = le(bytes, at, width);
        at += static_cast<std::size_t>(width);
        return true;
    }
};

// Drops only the last extension: "my.setup.exe" becomes "my.setup", and a name without a dot stays
// whole.
std::string baseName(const std::string &fileName)
{
    const std::size_t dot = fileName.rfind('.');
    return dot == std::string::npos ? fileName : fileName.substr(0, dot);
}

} // namespace

// The first call with Z_NULL asks zlib for its starting value. No bytes give 0, and "123456789"
// gives 0xCBF43926.
std::uint32_t crc32Of(const std::string &bytes)
{
    uLong crc = ::crc32(0L, Z_NULL, 0);
    crc = ::crc32(crc, reinterpret_cast<const Bytef *>(bytes.data()), static_cast<uInt>(bytes.size()));
    return static_cast<std::uint32_t>(crc);
}

// Decodes one compressed stream completely, with error set on failure. Types 2 and 3 are raw LZMA2
// behind one property byte and an 8-byte size; other types are read as .lzma, whose header is 5
// property bytes and the same 8-byte size. In both layouts the size is the header's last 8 bytes,
// at offset 1 or 5.
bool decodeCodecStream(const std::string &stream, int type, std::string &out, std::string &error)
{
    const bool lzma2 = type == 2 || type == 3;
    const std::size_t headerBytes = lzma2 ? 9 : 13;
    if (stream.size() < headerBytes) {
        error = "stream shorter than its header";
        return false;
    }
    const std::uint64_t size = le(stream, headerBytes - 8, 8);
    lzma_stream strm = LZMA_STREAM_INIT;
    lzma_filter filters[2];
    filters[0].id = LZMA_FILTER_LZMA2;
    filters[0].options = nullptr;
    // The filter list has no count; this entry ends it for liblzma.
    filters[1].id = LZMA_VLI_UNKNOWN;
    std::size_t skip = 0;
    if (lzma2) {
        if (lzma_properties_decode(&filters[0], nullptr,
                                   reinterpret_cast<const std::uint8_t *>(stream.data()), 1) !=
                LZMA_OK ||
            lzma_raw_decoder(&strm, filters) != LZMA_OK) {
            std::free(filters[0].options);
            error = "bad LZMA2 properties";
            return false;
        }
        // The raw decoder knows nothing of the 9 header bytes, so they are skipped here. The .lzma
        // decoder parses its own header and has to get the stream from its first byte, so skip
        // stays 0 for it.
        skip = 9;
    } else if (lzma_alone_decoder(&strm, UINT64_MAX) != LZMA_OK) {
        error = "no .lzma decoder";
        return false;
    }
    out.clear();
    std::string buffer(65536, '\0');
    strm.next_in = reinterpret_cast<const std::uint8_t *>(stream.data()) + skip;
    strm.avail_in = stream.size() - skip;
    lzma_ret ret = LZMA_OK;
    // All input is given at once, hence LZMA_FINISH; only the output is handled in pieces of 65536
    // bytes. A truncated stream ends the loop too, since liblzma stops returning LZMA_OK once it
    // can make no progress.
    while (ret == LZMA_OK) {
        strm.next_out = reinterpret_cast<std::uint8_t *>(buffer.data());
        strm.avail_out = buffer.size();
        ret = lzma_code(&strm, LZMA_FINISH);
        // Only the filled part of the buffer counts. The call that ends the stream may have
        // written bytes as well, so they are appended before ret is tested.
        out.append(buffer.data(), buffer.size() - strm.avail_out);
    }
    const bool consumedAll = strm.avail_in == 0;
    lzma_end(&strm);
    // lzma_properties_decode allocated these options for the caller to free. On the .lzma path the
    // pointer is still null and free does nothing.
    std::free(filters[0].options);
    // Reaching the end marker is not enough: input left behind it means that the stored size and
    // the stream disagree, and that is an error as well.
    if (ret != LZMA_STREAM_END || !consumedAll) {
        error = "stream does not decode to its end (liblzma " + std::to_string(ret) + ")";
        return false;
    }
    if (out.size() != size) {
        error = "decoded " + std::to_string(out.size()) + " bytes, header says " +
                std::to_string(size);
        return false;
    }
    return true;
}

// Finds the entry of the attribute certificates, number 4 in the PE data directories. True means
// only that the entry could be read; an unsigned file has size 0 there, so the caller must test
// the size too. On false both results are 0.
bool certificateTable(const std::string &file, std::uint64_t &offset, std::uint64_t &size)
{
    offset = size = 0;
    if (file.size() < 0x40)
        return false;
    const std::size_t pe = static_cast<std::size_t>(le(file, 0x3C, 4));
    if (pe + 26 > file.size())
        return false;
    const std::size_t optional = pe + 24;
    // The directories start 112 bytes into a PE32+ optional header and 96 into a PE32 one. With 8
    // bytes for each entry, entry 4 is at 144 or 128.
    const bool plus = le(file, optional, 2) == 0x20B;
    const std::size_t directories = optional + (plus ? 112 : 96);
    const std::size_t entry = directories + 4 * 8;
    if (entry + 8 > file.size())
        return false;
    offset = le(file, entry, 4); // a file offset, not an address
    size = le(file, entry + 4, 4);
    return true;
}

// Compares names exactly and returns the first match. An empty result can be an empty file or no
// file; only `found` tells them apart, and it may be null when that does not matter.
std::string SetupContents::headerFile(const std::string &name, bool *found) const
{
    for (const SetupHeaderFile &file : headerFiles)
        if (file.name == name) {
            if (found)
                *found = true;
            return file.data;
        }
    if (found)
        *found = false;
    return {};
}

// As headerFile, but both names are folded first, so "README.TXT" finds "readme.txt".
std::string SetupContents::headerFileNoCase(const std::string &name, bool *found) const
{
    for (const SetupHeaderFile &file : headerFiles)
        if (asWindowsTakesIt(file.name) == asWindowsTakesIt(name)) {
            if (found)
                *found = true;
            return file.data;
        }
    if (found)
        *found = false;
    return {};
}

// With decodeItems false, compressed archive entries are still cut out but stay undecoded and
// unchecked, while stored ones are checked in either case. Header files are always decoded, since
// the configuration is one of them.
SetupContents readSetup(const std::string &setupPath, bool decodeItems)
{
    SetupContents setup;
    // Returns a copy of what has been read up to the failure, so a caller can still look at the
    // parts before it.
    const auto fail = [&](const std::string &why) {
        setup.ok = false;
        setup.error = why;
        return setup;
    };
    std::string first;
    if (!readWhole(setupPath, first))
        return fail("cannot read " + setupPath);
    setup.files.push_back(setupPath);
    setup.fileSizes.push_back(first.size());

    std::uint64_t launcher = 0;
    // The size is tested before memcmp so that the comparison stays within the file. This also
    // establishes the cursor's starting condition, a position no greater than the size.
    if (!peEnd(first, launcher) || launcher + 16 > first.size() ||
        std::memcmp(first.data() + launcher, Marker, 16) != 0)
        return fail("no data marker right after the launcher");
    setup.launcherSize = launcher;
    Cursor at{first, static_cast<std::size_t>(launcher) + 16};
    std::uint64_t value = 0;
    if (!at.number(1, value) || value > 1)
        return fail("bad multi-segment byte");
    setup.segmented = value == 1;
    if (!at.number(1, value) || value > 3)
        return fail("bad compression type byte");
    setup.compressionType = static_cast<int>(value);
    // Keeps where the 8-byte field stands as well as its value: after the 16 marker bytes and two
    // single bytes, 18 bytes past the launcher.
    setup.setupSizeOffset = at.at;
    if (!at.number(8, setup.setupSizeField))
        return fail("no setup-size field");
    // The length has to be read before take uses it; the || guarantees that order and stops at the
    // first failure. The Lua runtime is stored the same way.
    if (!at.number(8, value) || !at.take(static_cast<std::size_t>(value), &setup.engine))
        return fail("engine size beyond the file");
    if (!at.number(8, value) || !at.take(static_cast<std::size_t>(value), &setup.luaRuntime))
        return fail("Lua runtime size beyond the file");
    std::uint64_t count = 0;
    if (!at.number(4, count))
        return fail("no header-file count");
    for (std::uint64_t i = 0; i < count; ++i) {
        std::string record;
        if (!at.take(RecordBytes, &record))
            return fail("header record " + std::to_string(i) + " beyond the file");
        SetupHeaderFile file;
        const std::size_t end = record.find('\0');
        // The name needs its zero byte within its own 264 bytes. Without the second test a full
        // name field would run on into the size field.
        if (end == std::string::npos || end >= NameBytes)
            return fail("header name " + std::to_string(i) + " not terminated");
        file.name = record.substr(0, end);
        // The search starts at the terminator and may run on into the size and CRC fields, where
        // other bytes are expected. For "a.dat" offsets 5 to 263 have to be zero; a hit from 264
        // on, or none at all, passes.
        if (record.find_first_not_of('\0', end) < NameBytes)
            return fail("bytes after the name of " + file.name);
        file.storedSize = le(record, NameBytes, 8);
        file.crc = static_cast<std::uint32_t>(le(record, NameBytes + 8, 4));
        if (le(record, NameBytes + 12, 4) != 0)
            return fail("reserved field of " + file.name + " not zero");
        if (!at.take(static_cast<std::size_t>(file.storedSize), &file.stream))
            return fail("stream of " + file.name + " beyond the file");
        std::string why;
        if (!decodeCodecStream(file.stream, setup.compressionType, file.data, why))
            return fail(file.name + ": " + why);
        // The CRC covers the decoded bytes, so it can be tested only after decoding.
        if (crc32Of(file.data) != file.crc)
            return fail(file.name + ": CRC differs");
        setup.headerFiles.push_back(std::move(file));
    }
    // Whatever follows the last header stream belongs to the data part.
    setup.dataOffset = at.at;

    // The data part: the rest of the first file, then the segments. A signed
    // setup ends at the size it recorded before signing; the certificate table
    // follows after at most 7 bytes of padding.
    std::size_t firstEnd = first.size();
    std::uint64_t tableOffset = 0, tableSize = 0;
    if (certificateTable(first, tableOffset, tableSize) && tableSize != 0) {
        // The table must begin 0 to 7 bytes after the recorded size and reach exactly to the end
        // of the file. With a recorded size of 1001 a table at 1008 is accepted and one at 1009 is
        // not.
        if (setup.setupSizeField == 0 || tableOffset < setup.setupSizeField ||
            tableOffset - setup.setupSizeField > 7 || tableOffset + tableSize != first.size())
            return fail("a signed setup without its size before the signature");
        firstEnd = static_cast<std::size_t>(setup.setupSizeField);
    }
    // Without this test the subtraction below could wrap around and take in the certificate table
    // as data.
    if (firstEnd < at.at)
        return fail("the recorded setup size ends inside the header part");
    std::string data = first.substr(at.at, firstEnd - at.at);
    if (setup.segmented) {
        // Without a "/" rfind gives npos, and adding 1 makes it 0: the folder is then empty and
        // the name is the whole path.
        const std::string folder = setupPath.substr(0, setupPath.rfind('/') + 1);
        const std::string base = baseName(setupPath.substr(setupPath.rfind('/') + 1));
        // For "out/setup.exe" this reads "out/setup.2", "out/setup.3" and so on. The first number
        // that cannot be opened ends the row, so a missing segment shows only later, when an item
        // does not fit or bytes are left over.
        for (int n = 2;; ++n) {
            const std::string path = folder + base + "." + std::to_string(n);
            std::string segment;
            if (!readWhole(path, segment))
                break;
            setup.files.push_back(path);
            setup.fileSizes.push_back(segment.size());
            data += segment;
        }
    }

    bool found = false;
    const std::string config = setup.headerFile("bwsetup.dat", &found);
    if (!found)
        return fail("no bwsetup.dat");
    SetupConfigRecords records;
    if (std::string error; !readSetupConfig(config, records, error))
        return fail("bwsetup.dat does not parse: " + error);
    const CGlobalIncludeLuaFileList &includes = records.includes;
    const CSetupFileDataList &archive = records.archive;
    const CSetupFileDataList &external = records.external;
    const CPMRScreenList &before = records.before;
    const CDuringInstallingScreenData &during = records.during;
    const CPMRScreenList &after = records.after;
    const CPMRPackageList &packages = records.packages;
    const CUninstallData &uninstall = records.uninstall;
    const CProjectData &project = records.project;
    const CImageInfoList &images = records.images;
    // Copies the screens of one stage into plain values. The stage texts are more than labels:
    // imageNamesNotInTheList compares them to decide which screens appear, so both places have to
    // change together.
    const auto keepScreens = [&](const char *stage, const auto &list) {
        for (const auto &screen : list) {
            SetupScreen kept;
            kept.stage = stage;
            kept.name = screen->m_Name;
            kept.lastEventsTab = screen->m_LastEventsTab;
            kept.lastPropertyPage = screen->m_LastPropertyPage;
            for (const auto &language : screen->GetLanguages()) {
                std::vector<std::string> messages;
                for (const auto &message : language->m_messages)
                    messages.push_back(message->m_id + "=" + message->m_text);
                kept.languages.emplace_back(language->m_map.m_name, std::move(messages));
            }
            kept.type = screen->m_Type;
            // Only some screen types carry custom controls, which the cast finds out. Within this
            // block `records` is the screen's own interface and hides the parsed configuration of
            // the same name.
            if (const auto *records = dynamic_cast<const pm::CustomCtrlRecords *>(screen.get())) {
                for (const auto &record : records->GetCustomCtrls()) {
                    const pm::Rect rect = record->GetRect();
                    kept.controls.push_back(
                        {record->GetID(), rect.left, rect.top, rect.right, rect.bottom});
                }
            }
            for (const auto &event : screen->m_Events)
                kept.scripts.emplace_back(event->m_name, event->m_script);
            if (const auto *progress = dynamic_cast<const CPMRProgressScreenBase *>(screen.get()))
                kept.whileInstallingMode = progress->GetWhileInstallingMode();
            const CStyleData &style = screen->GetStyle();
            const std::string where = std::string(stage) + " screen \"" + screen->m_Name + "\": ";
            // Paths are listed even when they are empty, unlike the image references below, which
            // leave empty names out.
            setup.paths.push_back({where + "TBIMG", style.m_TBIMG});
            setup.paths.push_back({where + "SBIMG", style.m_SBIMG});
            setup.paths.push_back({where + "BDIMG", style.m_BDIMG});
            for (const auto &control : screen->GetControlList())
                if (const auto *show = dynamic_cast<const CPMRCtrlSlideShow *>(control.get()))
                    for (const std::string &file : show->m_ImageFiles)
                        setup.paths.push_back({where + "billboard image", file});
            // The number beside each name is the image kind that the entry in the image list must
            // have too. The BDIMG picture has kind 4 when m_BDFILL is set and 3 otherwise.
            for (const SetupImageName &image :
                 {SetupImageName{style.m_TBIMG, 1}, SetupImageName{style.m_SBIMG, 2},
                  SetupImageName{style.m_BDIMG, style.m_BDFILL ? 4 : 3}})
                if (!image.name.empty())
                    kept.images.push_back(image);
            for (const auto &control : screen->GetControlList())
                if (const auto *show = dynamic_cast<const CPMRCtrlSlideShow *>(control.get()))
                    for (const std::string &file : show->m_ImageFiles)
                        kept.images.push_back({file, CPMRCtrlSlideShow::kImageKind});
            setup.screens.push_back(std::move(kept));
        }
    };
    keepScreens("Before installing", before);
    keepScreens("While installing", during.m_Screens);
    keepScreens("After installing", after);
    keepScreens("Before uninstalling", uninstall.m_BeforeScreens);
    keepScreens("While uninstalling", uninstall.m_DuringInstScreenData.m_Screens);
    keepScreens("After uninstalling", uninstall.m_AfterScreens);
    for (const auto &package : packages)
        setup.packages.push_back(package->GetID());
    setup.showProgress = during.m_ShowProgress != 0;
    setup.createUninstall = uninstall.m_CreateUninstall != 0;
    setup.showUninstallProgress = uninstall.m_DuringInstScreenData.m_ShowProgress != 0;
    // A window's picture counts only when the window is shown and its appearance is 2; it is then
    // looked up as kind 5.
    for (const CMainWindowSettings *window :
         {&project.m_MainWindowSettings, &uninstall.m_MainWindowSettings})
        if (window->m_ShowBackGroundWindow && window->m_WindowAppearance == 2)
            setup.windowImages.push_back({window->m_ImageFile, 5});
    for (const auto &image : images.m_images)
        setup.images.push_back({image->m_source, image->m_target, image->m_kind});
    for (const auto &primer : project.m_PrimerFiles)
        setup.primers.push_back(
            {primer->m_SourcePath, primer->m_DeleteOnExit != 0, primer->m_NeededByUninstall != 0});
    for (const auto &plugin : project.m_ActionPlugins)
        setup.plugins.push_back({plugin->m_Path, plugin->m_RelativePath});
    // What the setup makes on the installing machine.
    const auto joined = [](std::string folder, const std::string &name) {
        // Removes separators at the end so that exactly one stands between folder and name:
        // "C:\App\\" with "a.txt" gives "C:\App\a.txt".
        while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/'))
            folder.pop_back();
        return folder + "\\" + name;
    };
    for (const CSetupFileDataList *list : {&archive, &external})
        for (const auto &entry : *list) {
            // Joins the run-time condition and the m_OS words into one text, "X" with 1 and 2
            // becoming "X 1 2". It is empty only when both are, and placesTakenTwice takes an
            // empty text as no restriction.
            std::string conditions = entry->m_RTCond;
            for (const std::uint16_t word : entry->m_OS)
                conditions += " " + std::to_string(word);
            setup.places.push_back({"file " + entry->m_FullName,
                                    joined(entry->m_Dest, entry->m_FileName), conditions});
            // The description is the shortcut's file name, so without one the entry makes no
            // shortcut, whatever its folder flags say.
            if (entry->m_SCDesc.empty())
                continue;
            const std::pair<std::uint8_t, const char *> folders[] = {
                {entry->m_SCStartRoot, "<Start Menu>"},
                {entry->m_SCStartProgs, "<Start Menu Programs>"},
                {entry->m_SCAppFld, "<Application's Start Menu folder>"},
                {entry->m_SCStartup, "<Startup>"},
                {entry->m_SCDesk, "<Desktop>"},
                {entry->m_SCQLaunch, "<Quick Launch>"},
            };
            // Each flag that is set gives a place of its own, so one file can have several
            // shortcuts, all under the same `what` and the same conditions.
            for (const auto &[chosen, folder] : folders)
                if (chosen != 0)
                    setup.places.push_back({"shortcut of " + entry->m_FullName,
                                            joined(folder, entry->m_SCDesc + ".lnk"),
                                            conditions});
            if (entry->m_SCCust != 0)
                setup.places.push_back({"shortcut of " + entry->m_FullName,
                                        joined(entry->m_CustSCPath, entry->m_SCDesc + ".lnk"),
                                        conditions});
        }
    if (setup.createUninstall) {
        // The uninstaller's places have empty conditions and so collide with a file at the same
        // path whatever that file's conditions are.
        setup.places.push_back({"the uninstaller's program", uninstall.m_UninstallEXELocation, {}});
        setup.places.push_back({"the uninstaller's configuration file",
                                joined(uninstall.m_UninstallFilesFolder, uninstall.m_CfgFile), {}});
        if (uninstall.m_CreateAppFldSC != 0)
            setup.places.push_back({"the uninstall shortcut",
                                    joined("<Application's Start Menu folder>",
                                           uninstall.m_AppFldSCDesc + ".lnk"),
                                    {}});
    }

    // The path fields of the records before the screens, then those after.
    std::vector<SetupPathField> paths;
    // The third argument marks a path that names a header file. It is true for plugin paths,
    // primer sources and image targets, the same fields referencesWithoutTheirFile looks up.
    const auto path = [&](std::string where, const std::string &value, bool header = false) {
        paths.push_back({std::move(where), value, header});
    };
    // Counts from 1: index 0 of "Plugin" with "Path" gives "Plugin 1: Path".
    const auto numbered = [](const char *record, std::size_t i, const char *field) {
        return std::string(record) + " " + std::to_string(i + 1) + ": " + field;
    };
    for (std::size_t i = 0; i < includes.GetFiles().size(); ++i)
        path(numbered("Global script file", i, "Filename"), includes.GetFiles()[i]->m_Filename);
    for (const auto &[list, label] :
         {std::pair{&archive, "Archive file"}, std::pair{&external, "External file"}})
        for (std::size_t i = 0; i < list->size(); ++i) {
            path(numbered(label, i, "FullName"), (*list)[i]->m_FullName);
            path(numbered(label, i, "Source"), (*list)[i]->m_Source);
        }
    // keepScreens has already put the screens' paths into setup.paths, so the earlier records go
    // in front of them. The vector is emptied afterwards because the path lambda goes on filling
    // the same one.
    setup.paths.insert(setup.paths.begin(), paths.begin(), paths.end());
    paths.clear();
    for (const auto &[window, label] :
         {std::pair{&uninstall.m_MainWindowSettings, "Uninstall background window"},
          std::pair{&project.m_MainWindowSettings, "Background window"}}) {
        path(std::string(label) + ": ImageFile", window->m_ImageFile);
        path(std::string(label) + ": CustomIcon", window->m_CustomIcon);
    }
    path("Project: BaseFolderArchive", project.m_BaseFolderArchive);
    path("Project: BaseFolderExternal", project.m_BaseFolderExternal);
    path("Project: SkinFilename", project.m_SkinFilename);
    for (std::size_t i = 0; i < project.m_ActionPlugins.size(); ++i) {
        path(numbered("Plugin", i, "Path"), project.m_ActionPlugins[i]->m_Path, true);
        path(numbered("Plugin", i, "RelativePath"), project.m_ActionPlugins[i]->m_RelativePath);
    }
    for (std::size_t m = 0; m < project.m_DependencyModules.size(); ++m)
        for (std::size_t i = 0; i < project.m_DependencyModules[m]->m_SupportFiles.size(); ++i) {
            const auto &support = *project.m_DependencyModules[m]->m_SupportFiles[i];
            const std::string where = "Dependency module " + std::to_string(m + 1) + ", ";
            path(where + numbered("support file", i, "File"), support.m_File);
            path(where + numbered("support file", i, "DataPath"), support.m_DataPath);
        }
    for (std::size_t i = 0; i < project.m_PrimerFiles.size(); ++i)
        path(numbered("Primer file", i, "SourcePath"), project.m_PrimerFiles[i]->m_SourcePath,
             true);
    for (std::size_t i = 0; i < images.m_images.size(); ++i) {
        path(numbered("Image", i, "Source"), images.m_images[i]->m_source);
        path(numbered("Image", i, "Target"), images.m_images[i]->m_target, true);
    }
    setup.paths.insert(setup.paths.end(), paths.begin(), paths.end());

    std::size_t offset = 0;
    // Takes the next item.size bytes of the data part. No item has an offset of its own; its place
    // follows from the sizes before it, so the order of the calls below has to be the order of the
    // data. The offset never exceeds the data's size, which keeps the subtraction from wrapping.
    const auto cut = [&](SetupDataItem &item) {
        if (item.size > data.size() - offset)
            return false;
        item.bytes = data.substr(offset, static_cast<std::size_t>(item.size));
        offset += static_cast<std::size_t>(item.size);
        return true;
    };
    // The dependency modules' support files come first in the data part, ahead of the archive
    // entries.
    for (const auto &module : project.m_DependencyModules)
        for (const auto &support : module->m_SupportFiles) {
            SetupDataItem item;
            item.supportFile = true;
            item.name = support->m_File;
            item.folder = module->m_RuntimeTempFolder;
            item.size = support->m_ArchiveSize;
            item.originalSize = support->m_FileSize;
            if (!cut(item))
                return fail("support file " + item.name + " beyond the data part");
            // Support files lie there uncompressed, so the stored and the original size must be
            // equal; there is no CRC test for them.
            item.decoded = item.bytes;
            if (item.decoded.size() != item.originalSize)
                return fail("support file " + item.name + ": " +
                            std::to_string(item.decoded.size()) + " bytes, FileSize " +
                            std::to_string(item.originalSize));
            setup.items.push_back(std::move(item));
        }
    // Only the archive list takes bytes from the data part; the external list appears among the
    // paths and places alone.
    for (const auto &entry : archive) {
        SetupDataItem item;
        item.name = entry->m_FullName;
        item.stored = entry->m_StoreOnly != 0;
        item.size = entry->m_CompSize;
        item.originalSize = entry->m_Size;
        item.crc = entry->m_CRC;
        item.destination = entry->m_Dest;
        item.description = entry->m_Desc;
        item.packages = entry->m_Packages;
        if (!cut(item))
            return fail("entry " + item.name + " beyond the data part");
        if (item.stored) {
            item.decoded = item.bytes;
        } else if (decodeItems) {
            std::string why;
            if (!decodeCodecStream(item.bytes, setup.compressionType, item.decoded, why))
                return fail(item.name + ": " + why);
        }
        // The runtime installs Size bytes and checks them by the CRC: only an
        // entry that asks for no CRC may carry 0 for it.
        if (item.stored || decodeItems) {
            if (item.decoded.size() != entry->m_Size)
                return fail(item.name + ": " + std::to_string(item.decoded.size()) +
                            " bytes, Size " + std::to_string(entry->m_Size));
            // The CRC is skipped only when the entry both sets m_NoCRC and holds 0. An entry with
            // m_NoCRC and another value is still compared.
            if (!(entry->m_NoCRC && entry->m_CRC == 0) && crc32Of(item.decoded) != entry->m_CRC)
                return fail(item.name + ": CRC differs");
        }
        setup.items.push_back(std::move(item));
    }
    // Every byte of the data part has to belong to an item, so a surplus is an error just as a
    // shortage is.
    if (offset != data.size())
        return fail(std::to_string(data.size() - offset) + " bytes after the last item");
    setup.ok = true;
    return setup;
}

// Lists the image references that no entry of the image list serves. Name and kind must both
// match, the name in any letter case, so the same picture used as two kinds needs two entries.
std::vector<std::string> imageNamesNotInTheList(const SetupContents &setup)
{
    std::vector<std::string> missing;
    const auto look = [&](const std::string &where, const SetupImageName &image) {
        // The first match decides. If it has no target, the reference is reported as unconverted
        // and later entries are not considered.
        for (const SetupImage &entry : setup.images)
            if (entry.kind == image.kind && equalsNoCase(entry.source, image.name)) {
                if (entry.target.empty())
                    missing.push_back(where + ": " + image.name + " (no converted file)");
                return;
            }
        missing.push_back(where + ": " + image.name);
    };
    for (const SetupScreen &screen : setup.screens) {
        // Screens that will not appear are passed over. A "While uninstalling" screen contains
        // "uninstalling" as well, so it needs both createUninstall and showUninstallProgress,
        // while a "Before installing" screen has no condition.
        const bool shown =
            (screen.stage != "While installing" || setup.showProgress) &&
            (screen.stage.find("uninstalling") == std::string::npos || setup.createUninstall) &&
            (screen.stage != "While uninstalling" || setup.showUninstallProgress);
        if (shown)
            for (const SetupImageName &image : screen.images)
                look(screen.stage + ": " + screen.name, image);
    }
    for (const SetupImageName &image : setup.windowImages)
        look("background window", image);
    return missing;
}

// Brings a path into a form in which two spellings of one Windows path compare equal:
// "C:/App/./sub/../File.txt." becomes "C:\APP\FILE.TXT". Separators at either end disappear, and
// an empty path stays empty. The result is meant for comparing, not for opening files.
std::string asWindowsTakesIt(const std::string &path)
{
    // Names, with ".", ".." and the empty ones of doubled separators folded.
    std::vector<std::string> names;
    std::string name;
    const auto endName = [&] {
        // Windows ignores dots and blanks at the end of a name, so "a. ." becomes "a". The names
        // "." and ".." are kept from being worn away, because the steps below need them.
        while (!name.empty() && (name.back() == '.' || name.back() == ' ') && name != "." &&
               name != "..")
            name.pop_back();
        // ".." removes the name before it, except when there is none, when that is another "..",
        // or when it contains "%": a variable may stand for more than one folder, so "%Dir%\.." is
        // kept as it is.
        if (name == ".." && !names.empty() && names.back() != ".." &&
            names.back().find('%') == std::string::npos)
            names.pop_back();
        else if (!name.empty() && name != ".")
            names.push_back(name);
        name.clear();
    };
    for (const char c : path) {
        if (c == '\\' || c == '/')
            endName();
        else
            name += c;
    }
    // The last name has no separator behind it to end it.
    endName();
    // Letters in either case are one, but in a variable's name, which the
    // runtime replaces only as written.
    std::string folded;
    for (const std::string &each : names) {
        if (!folded.empty())
            folded += '\\';
        // Between the first "%" and the next, a variable's name.
        std::size_t at = 0;
        // Copies each %...% pair unchanged and folds the text around it: "a%b%c%d" gives
        // "A%b%C%D". The last "%" has no partner, so it starts no variable and the rest is folded
        // as ordinary text.
        for (std::size_t open; (open = each.find('%', at)) != std::string::npos;) {
            const std::size_t close = each.find('%', open + 1);
            if (close == std::string::npos)
                break;
            folded += toUpperCase(each.substr(at, open - at)) + each.substr(open, close + 1 - open);
            at = close + 1;
        }
        folded += toUpperCase(each.substr(at));
    }
    return folded;
}

// Keeps what follows the last separator of either kind: "in\art/a.png" gives "a.png". A path that
// ends in a separator gives an empty name.
std::string nameInSetup(const std::string &path)
{
    const std::size_t separator = path.find_last_of("\\/");
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

// Gathers the names that would collide or lead nowhere: header files that fold to one name,
// references to header files that are not there, and support files that would overwrite each
// other. An empty result means that none was found.
std::vector<std::string> referencesWithoutTheirFile(const SetupContents &setup)
{
    std::vector<std::string> faults;
    // The header files land in one folder, where names are one whatever
    // their letter case.
    for (std::size_t i = 0; i < setup.headerFiles.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (asWindowsTakesIt(setup.headerFiles[i].name) ==
                asWindowsTakesIt(setup.headerFiles[j].name))
                faults.push_back("header files: \"" + setup.headerFiles[j].name + "\" and \"" +
                                 setup.headerFiles[i].name + "\" are one name");
    const auto look = [&](const std::string &where, const std::string &name) {
        // Asks for the flag, not the data, so an empty header file counts as present.
        bool found = false;
        setup.headerFileNoCase(name, &found);
        if (!found)
            faults.push_back(where + ": no header file \"" + name + "\"");
    };
    const std::string launchFolder = "%TempLaunchFolder%\\";
    for (const SetupScreen &screen : setup.screens)
        for (const auto &[language, messages] : screen.languages)
            for (const std::string &message : messages) {
                // readSetup joined each message as id, "=" and text, so the first "=" separates
                // them and later ones stay in the text.
                // "IDS_CTRL_SCROLLTEXT_FILE=%TempLaunchFolder%\a.rtf" leads to a search for
                // "a.rtf".
                const std::size_t equals = message.find('=');
                const std::string text = message.substr(equals + 1);
                if (message.find("IDS_CTRL_SCROLLTEXT_FILE") == 0 &&
                    startsWithNoCase(text, launchFolder))
                    look(screen.stage + ": " + screen.name + " (" + language + ")",
                         text.substr(launchFolder.size()));
            }
    // Primers, plugins and converted images are looked up by their last name alone, since the
    // folder in the path is not part of a header file's name.
    for (const SetupPrimer &primer : setup.primers)
        look("primer file " + primer.path, nameInSetup(primer.path));
    for (const SetupPlugin &plugin : setup.plugins)
        look("plugin " + plugin.relativePath, nameInSetup(plugin.path));
    for (const SetupImage &image : setup.images)
        if (!image.target.empty())
            look("image " + image.source, nameInSetup(image.target));
    // A module's support files land in its runtime folder, by name.
    for (std::size_t i = 0; i < setup.items.size(); ++i)
        for (std::size_t j = 0; j < i; ++j) {
            const SetupDataItem &a = setup.items[j];
            const SetupDataItem &b = setup.items[i];
            // Two support files of one name in one folder are accepted when their bytes are equal,
            // because then it does not matter which is written last.
            if (a.supportFile && b.supportFile &&
                asWindowsTakesIt(a.folder) == asWindowsTakesIt(b.folder) &&
                asWindowsTakesIt(nameInSetup(a.name)) == asWindowsTakesIt(nameInSetup(b.name)) &&
                a.bytes != b.bytes)
                faults.push_back("runtime folder \"" + a.folder + "\": \"" + a.name + "\" and \"" +
                                 b.name + "\" are one name");
        }
    return faults;
}

// Reports each pair of places that share a path, once, since j stays below i. Places with the same
// `what` are not compared, and neither are two with different, non-empty conditions: "X" and "Y"
// pass, but "X" with "X" or with an empty text is reported.
std::vector<std::string> placesTakenTwice(const SetupContents &setup)
{
    std::vector<std::string> taken;
    for (std::size_t i = 0; i < setup.places.size(); ++i)
        for (std::size_t j = 0; j < i; ++j) {
            const SetupPlace &a = setup.places[j];
            const SetupPlace &b = setup.places[i];
            if (a.what != b.what && asWindowsTakesIt(a.path) == asWindowsTakesIt(b.path) &&
                (a.conditions.empty() || b.conditions.empty() || a.conditions == b.conditions))
                taken.push_back(a.what + " and " + b.what + ": " + b.path);
        }
    return taken;
}

// The records follow each other without a directory, so each read starts where the one before it
// stopped. Leaving one out or swapping two would misread everything after it.
bool readSetupConfig(const std::string &bytes, SetupConfigRecords &records, std::string &error)
{
    pm::MemoryFile file(bytes);
    pm::Archive ar(file, pm::Archive::Load);
    // The codec has to be set before the first record, so that all texts are converted from
    // Windows-1252.
    ar.setTextCodec(&pm::windows1252ArchiveCodec());
    records.includes.Serialize(ar);
    ar.readObjectList(records.archive);
    ar.readObjectList(records.external);
    ar.readObjectList(records.before);
    records.during.Serialize(ar);
    ar.readObjectList(records.after);
    records.variables.Serialize(ar);
    ar.readObjectList(records.packages);
    records.uninstall.Serialize(ar);
    records.project.Serialize(ar);
    (void)records.images.Serialize(ar);
    records.fonts.Serialize(ar);
    ar.readObjectList(records.languages);
    // Takes the unread end of the file, its length coming from remaining(); the min keeps the
    // start from going below 0. This is filled in even when the parse failed.
    records.rest = bytes.substr(bytes.size() - std::min(bytes.size(), file.remaining()));
    // The archive is asked once, after all the reads, so on false `records` may be partly filled.
    if (!ar.ok()) {
        error = ar.status().message();
        return false;
    }
    return true;
}

} // namespace pm::test
