/*
 * Tests the two lists that gather what a setup has to carry: font files looked up by face name,
 * and images kept once per source and kind. The font tests build a small Windows folder tree with
 * a registry file and hand-made font files, make it the current prefix, and then ask CFontManager
 * for faces. The image test fills a CImageInfoList, searches it and sends it through an archive
 * and back. The prefix is shared program state, so FontSystem must exist before a face is looked
 * up and clears the prefix when it goes.
 */
#include "project/resources/CFontManager.h"
#include "project/resources/CImageInfoList.h"

#include "foundation/system/WinePrefix.h"
#include "platform/Archive.h"
#include "platform/MemoryFile.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using pm::test::TempDir;
using pm::test::writeBytes;

// Font files store numbers with the high byte first, so 0x0409 becomes the bytes 04 09. The braces
// build the string from two characters, which keeps a zero byte that a C string would end at.
std::string be16(std::uint16_t v) { return {char(v >> 8), char(v & 0xFF)}; }
std::string be32(std::uint32_t v) { return be16(std::uint16_t(v >> 16)) + be16(std::uint16_t(v)); }

// A font file with just a name table holding one record per (platform, id, text).
std::string fontWithNames(const std::vector<std::tuple<int, int, std::string>> &names)
{
    std::string records, storage;
    for (const auto &[platform, id, text] : names) {
        const int encoding = platform == 3 ? 1 : 0;
        const int language = platform == 3 ? 0x409 : 0;
        // The last field is where the text starts within the storage area, so it has to be taken
        // before the text is appended: 0 for the first name, the length of the first for the
        // second.
        records += be16(std::uint16_t(platform)) + be16(std::uint16_t(encoding))
                   + be16(std::uint16_t(language)) + be16(std::uint16_t(id))
                   + be16(std::uint16_t(text.size())) + be16(std::uint16_t(storage.size()));
        storage += text;
    }
    const auto count = std::uint16_t(names.size());
    // The third number says where the texts begin: a header of three 16-bit values is 6 bytes and
    // a record of six is 12, so with one name the storage starts at 18.
    const std::string table = be16(0) + be16(count) + be16(std::uint16_t(6 + 12 * count)) + records + storage;
    // The file header takes 4 + 4 * 2 = 12 bytes and its single table entry 4 * 4 = 16, so the
    // name table begins at offset 28, the number written into the entry. Changing the header means
    // changing that number.
    return be32(0x00010000) + be16(1) + be16(16) + be16(0) + be16(0) + "name" + be32(0)
           + be32(28) + be32(std::uint32_t(table.size())) + table;
}

// A Windows system whose registry lists two fonts and whose fonts folder holds
// a third font that only its family name can find.
class FontSystem
{
public:
    FontSystem()
    {
        const std::string root = m_dir.path();
        const std::string fonts = root + "/drive_c/windows/Fonts";
        std::filesystem::create_directories(fonts);
        std::filesystem::create_directories(root + "/drive_c/other");
        std::filesystem::create_directories(root + "/dosdevices");
        // The link maps drive C: to drive_c, which lets the registry's full path C:\other\else.ttf
        // lead to a host file below this root.
        std::filesystem::create_directory_symlink("../drive_c", root + "/dosdevices/c:");
        // listedbd.ttf and else.ttf are named here but not created, so the tests that expect them
        // rely on the registry entry alone.
        writeBytes(root + "/system.reg",
                   "WINE REGISTRY Version 2\n#arch=win32\n\n"
                   "[Software\\\\Microsoft\\\\Windows NT\\\\CurrentVersion\\\\Fonts] 1600000000\n"
                   "\"Listed (TrueType)\"=\"listed.ttf\"\n"
                   "\"Listed Bold (TrueType)\"=\"listedbd.ttf\"\n"
                   "\"Elsewhere (TrueType)\"=\"C:\\\\other\\\\else.ttf\"\n");
        writeBytes(fonts + "/listed.ttf", fontWithNames({{1, 1, "Listed"}}));
        writeBytes(fonts + "/zz.ttf", fontWithNames({{1, 1, "Hidden Face"}}));
        // The length is given explicitly because the text starts with a zero byte, where a plain
        // literal would end.
        writeBytes(fonts + "/win.ttf", fontWithNames({{3, 1, std::string("\0W", 2)}}));
        pm::setCurrentWinePrefix(std::make_shared<pm::WinePrefix>(root));
        m_fonts = fonts;
    }
    // The prefix is reset before the temporary folder goes, so that later tests do not look into a
    // deleted directory.
    ~FontSystem() { pm::setCurrentWinePrefix(nullptr); }

    TempDir m_dir;
    std::string m_fonts;
};

TEST(FontManager, FindsFontFilesAndNumbersTheSetupNames)
{
    FontSystem system;
    CFontManager fonts;
    fonts.SetFileNamePattern("setup%d.ttf");

    // The rows run against one manager and depend on their order: the second spelling of Listed
    // adds nothing because the first is already there. AddFont returns true for a failure, not for
    // success.
    const struct
    {
        const char *face;
        bool failed;
        const char *file; // below the prefix; "" when nothing is added
        const char *why;
    } rows[] = {
        {"ARIAL", false, "", "every Windows has Arial: nothing to carry, no failure"},
        {"", false, "", "an empty face adds nothing"},
        {"Listed", false, "/drive_c/windows/Fonts/listed.ttf", "the registry names the file in the fonts folder"},
        {"listed", false, "", "a face is listed once, whatever its case"},
        {"Elsewhere", false, "/drive_c/other/else.ttf", "a full path in the registry is taken as it is"},
        {"hidden face", false, "/drive_c/windows/Fonts/zz.ttf", "a face the registry lacks is found by its family name"},
        {"Nowhere", true, "", "a face found nowhere is a failure and adds nothing"},
    };
    std::size_t expected = 0;
    for (const auto &row : rows) {
        EXPECT_EQ(fonts.AddFont(row.face), row.failed) << row.why;
        if (*row.file) {
            ASSERT_EQ(fonts.m_fonts.size(), ++expected) << row.why;
            EXPECT_EQ(fonts.m_fonts.back()->m_fontFile, system.m_dir.path() + row.file) << row.why;
        }
        EXPECT_EQ(fonts.m_fonts.size(), expected) << row.why;
    }
    // Numbers start at 1 and count added fonts, not calls. The three files added are listed.ttf,
    // else.ttf and zz.ttf, so the third gets setup3.ttf although three other calls came in
    // between.
    EXPECT_EQ(fonts.m_fonts[0]->m_setupName, "setup1.ttf");
    EXPECT_EQ(fonts.m_fonts[2]->m_setupName, "setup3.ttf");
    EXPECT_EQ(fonts.GetFontFileByFaceAndStyle("Listed", "Bold"), system.m_fonts + "/listedbd.ttf");
    // The registry has no italic entry for this face, so the plain file is the fallback.
    EXPECT_EQ(fonts.GetFontFileByFaceAndStyle("Listed", "Italic"), system.m_fonts + "/listed.ttf");
    EXPECT_EQ(CFontManager::GetTrueTypeFamilyName(system.m_fonts + "/win.ttf"), "Unknown");

    fonts.RemoveAll();
    EXPECT_FALSE(fonts.AddFont("Listed"));
    EXPECT_EQ(fonts.m_fonts[0]->m_setupName, "setup1.ttf") << "numbering starts again";
}

TEST(FontManager, ThePatternIsNoFormat)
{
    FontSystem system;
    CFontManager fonts;
    fonts.SetFileNamePattern("%s%n%d-a-very-long-font-name.ttf");
    ASSERT_FALSE(fonts.AddFont("Listed"));
    // Just the %d is replaced; %s and %n stay as text. The result is cut to 19 characters, which
    // here takes the extension off as well.
    EXPECT_EQ(fonts.m_fonts[0]->m_setupName, "%s%n1-a-very-long-f");
}

TEST(ImageList, AddsEachSourceOncePerKind)
{
    CImageInfoList images;
    const struct
    {
        const char *path;
        int kind;
    } adds[] = {{"/p/a.bmp", 1}, {"/p/a.bmp", 1}, {"/p/a.bmp", 2},
                {"/P/A.BMP", 2}, {"/p/b.bmp", 2}, {"", 3}};
    // Six calls leave three entries: a.bmp as kind 1, a.bmp as kind 2 and b.bmp as kind 2. The
    // repeats and the empty path add nothing, and the spelling that came first is the one kept.
    for (const auto &add : adds)
        images.AddImage(add.path, add.kind);
    // The runtime looks a screen's picture up without regard to case: one
    // entry for names that differ only in case, found by either spelling.
    ASSERT_EQ(images.m_images.size(), 3u);
    EXPECT_EQ(images.m_images[1]->m_source, "/p/a.bmp");
    EXPECT_EQ(images.FindEntry("/P/A.bmp", 2), images.m_images[1].get());
    EXPECT_TRUE(images.Find("/p/A.BMP", 1));
    EXPECT_FALSE(images.Find("/p/b.bmp", 1));

    images.m_images[0]->m_target = "C:\\a\\b.png";
    images.m_images[1]->m_target = "plain.png";
    // The file name is what follows the last backslash; a target without one is returned whole.
    EXPECT_EQ(images.m_images[0]->GetTargetFileName(), "b.png");
    EXPECT_EQ(images.m_images[1]->GetTargetFileName(), "plain.png");

    pm::MemoryFile file;
    {
        // The block ends the storing archive before the file is rewound and read.
        pm::Archive ar(file, pm::Archive::Store);
        EXPECT_EQ(images.Serialize(ar), 0);
    }
    CImageInfoList copy;
    file.seekToBegin();
    pm::Archive ar(file, pm::Archive::Load);
    copy.Serialize(ar);
    ASSERT_TRUE(ar.ok()) << ar.status().message();
    ASSERT_EQ(copy.m_images.size(), 3u);
    EXPECT_EQ(copy.m_images[0]->m_target, "C:\\a\\b.png");
    EXPECT_EQ(copy.m_images[2]->m_source, "/p/b.bmp");
    EXPECT_EQ(copy.m_images[2]->m_kind, 2);
}

} // namespace
