/*
 * Tests collecting installed TrueType fonts into CBWTTFManager, taking one face out of a
 * collection file, and storing the collected list in an archive. The fixture writes generated
 * fonts to a folder and makes them the installed ones, so expected data can be rebuilt with
 * makeTrueTypeFont and compared byte for byte. A recorder takes the user's place and keeps the
 * messages. The archive tests work from hand-built byte strings that spell out the stored form.
 */
#include "foundation/fonts/CBWTTFManager.h"
#include "foundation/fonts/TrueTypeFile.h"

#include "platform/Archive.h"
#include "platform/MemoryFile.h"
#include "platform/UserInteraction.h"
#include "support/FontFixtures.h"
#include "support/TestSupport.h"
#include "support/RecordingInteraction.h"

#include <gtest/gtest.h>

#include <filesystem>

using pm::test::FontFixture;
using pm::test::makeTrueTypeFont;

namespace {

// The last value is the embedding flags as fontEmbeddingFlags returns them. The collecting test
// expects 0x0002 to bar a font, while 0x0004 and 0x0008 do not.
const FontFixture kRegular{"Pellmoor Sans"};
const FontFixture kBold{"Pellmoor Sans", "Bold", 700, false, 0x0008};
const FontFixture kItalic{"Pellmoor Sans", "Italic", 400, true};
const FontFixture kLocked{"Pellmoor Locked", "Regular", 400, false, 0x0002};
const FontFixture kPreview{"Pellmoor Preview", "Regular", 400, false, 0x0004};
const FontFixture kCollA{"Pellmoor Coll A"};
const FontFixture kCollB{"Pellmoor Coll B", "Bold", 700};

// Adds the font up as big-endian 32-bit words, wrapping on overflow, as TrueType checksums do. One
// to three bytes left over at the end are not counted.
std::uint32_t sumOfWords(const std::string &font)
{
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i + 4 <= font.size(); i += 4) {
        std::uint32_t word = 0;
        for (std::size_t k = 0; k < 4; ++k)
            word = word << 8 | static_cast<unsigned char>(font[i + k]);
        sum += word;
    }
    return sum;
}

// The installed fonts of these tests are the fixtures alone, and the font
// configuration offers Pellmoor Sans in place of Arial, as a desktop offers
// Liberation Sans.
class CollectedFonts : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        const std::string folder = pm::test::sandboxRoot() + "/fixture-fonts";
        std::filesystem::create_directories(folder);
        const std::pair<const char *, const FontFixture *> files[] = {
            {"sans.ttf", &kRegular}, {"sans-bold.ttf", &kBold}, {"sans-italic.ttf", &kItalic},
            {"locked.ttf", &kLocked}, {"preview.ttf", &kPreview}};
        for (const auto &[name, font] : files)
            pm::test::writeBytes(folder + "/" + name, makeTrueTypeFont(*font));
        pm::test::writeBytes(folder + "/collection.ttc",
                             pm::test::makeTrueTypeCollection(
                                 {makeTrueTypeFont(kCollA), makeTrueTypeFont(kCollB)}));
        pm::test::useFontFolder(folder,
                                "<alias binding=\"same\"><family>Arial</family>"
                                "<prefer><family>Pellmoor Sans</family></prefer></alias>\n");
    }
    static void TearDownTestSuite() { pm::test::useStartingFonts(); }

    // Declared before m_scope, which is built from it; members are destroyed in reverse, so the
    // recorder outlives the scope.
    pm::RecordingInteraction m_interaction;
    pm::ScopedUserInteraction m_scope{m_interaction};
};

} // namespace

TEST_F(CollectedFonts, CollectsOnlyTheFamilyAskedForAndEmbeddable)
{
    // One manager serves the whole table, so the rows depend on their order: the repeated regular
    // face is refused because the first row collected it. The skipped face is given in capitals to
    // show that its case is ignored.
    CBWTTFManager manager;
    manager.AddSkippedFace("PELLMOOR COLL A");
    struct Row
    {
        CBWTTFInfo description;
        bool added;
        std::string data;
        const char *why;
    };
    // A request for weight 600 gets the bold file, as 700 is 100 away and 400 is 200 away. Charset
    // is part of a font's identity, so the regular face is taken a second time for charset 2.
    const Row rows[] = {
        {{"Pellmoor Sans", 400, false, 0}, true, makeTrueTypeFont(kRegular), "the regular face"},
        {{"pellmoor sans", 700, false, 0}, true, makeTrueTypeFont(kBold), "case ignored, bold"},
        {{"Pellmoor Sans", 400, true, 0}, true, makeTrueTypeFont(kItalic), "italic"},
        {{"Pellmoor Sans", 600, false, 0}, true, makeTrueTypeFont(kBold), "nearest weight"},
        {{"Pellmoor Sans", 400, false, 0}, false, {}, "already collected"},
        {{"Pellmoor Sans", 400, false, 2}, true, makeTrueTypeFont(kRegular), "another charset"},
        {{"Arial", 400, false, 0}, false, {}, "a substitute is never taken"},
        {{"Pellmoor", 400, false, 0}, false, {}, "part of a family name"},
        {{"Pellmoor Locked", 400, false, 0}, false, {}, "restricted licence"},
        {{"Pellmoor Preview", 400, false, 0},
         true,
         makeTrueTypeFont(kPreview),
         "preview and print"},
        {{"Pellmoor Coll B", 700, false, 0},
         true,
         makeTrueTypeFont(kCollB),
         "face of a collection"},
        {{"Pellmoor Coll A", 400, false, 0}, false, {}, "skipped"},
    };
    std::size_t count = 0;
    for (const Row &row : rows) {
        EXPECT_EQ(manager.AddFont(row.description), row.added) << row.why;
        // A refused row leaves count alone, so a font added by mistake shows up as a wrong size at
        // the next accepted row.
        if (!row.added)
            continue;
        ++count;
        ASSERT_EQ(manager.GetFonts().size(), count) << row.why;
        const CBWTTFInfo &font = *manager.GetFonts().back();
        // The entry keeps the description asked for, not that of the file: "pellmoor sans" stays
        // in lower case and 600 stays 600.
        EXPECT_EQ(font.GetFaceName(), row.description.GetFaceName()) << row.why;
        EXPECT_EQ(font.GetWeight(), row.description.GetWeight()) << row.why;
        EXPECT_EQ(font.GetCharset(), row.description.GetCharset()) << row.why;
        EXPECT_TRUE(font.GetFontData() == row.data) << row.why << ": the whole font file";
    }
    // Of the refusals, the locked font is the one that tells the user; the others are silent.
    ASSERT_EQ(m_interaction.messages.size(), 1u);
    EXPECT_EQ(m_interaction.messages[0].text, "Cannot include font \"Pellmoor Locked\" with this "
                                              "application.\r\nIt is a non-embeddable font.");

    manager.RemoveAllFonts();
    EXPECT_TRUE(manager.GetFonts().empty());
    EXPECT_TRUE(manager.AddFont({"Pellmoor Coll A", 400, false, 0}))
        << "the skip list is emptied too";
}

TEST(TrueTypeFile, CollectionFaceBecomesAStandaloneFont)
{
    const std::string collection
        = pm::test::makeTrueTypeCollection({makeTrueTypeFont(kCollA), makeTrueTypeFont(kCollB)});
    std::string face;
    ASSERT_TRUE(pm::extractFontFace(collection, 1, face).ok());
    EXPECT_TRUE(face == makeTrueTypeFont(kCollB))
        << "tables, directory and checksum as a font of its own";
    // The checksum adjustment in the head table makes a whole TrueType font add up to this
    // constant. Table offsets change when a face leaves its collection, so the adjustment has to
    // fit the new file.
    EXPECT_EQ(sumOfWords(face), 0xB1B0AFBAu);
    EXPECT_EQ(pm::fontEmbeddingFlags(face), 0u);
    EXPECT_EQ(pm::fontEmbeddingFlags(makeTrueTypeFont(kLocked)), 0x0002u);
}

TEST(TrueTypeFile, DamagedFontsAreRefused)
{
    const std::string font = makeTrueTypeFont(kRegular);
    const std::string collection = pm::test::makeTrueTypeCollection({font, font});
    auto withWord = [](std::string bytes, std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            bytes[at + static_cast<std::size_t>(i)]
                = static_cast<char>((value >> (24 - 8 * i)) & 0xff);
        return bytes;
    };
    // The first table record starts at 12: tag, checksum, offset, length.
    std::string overlapping = collection;
    // The collection header takes 12 bytes and two 4-byte face offsets, which puts the first
    // directory at 20.
    const std::size_t firstDirectory = 20;
    // Each range lies inside the file taken alone, but together the ten claim far more bytes than
    // it has. Checking single ranges is therefore not enough to refuse this file.
    for (std::size_t i = 0; i < 10; ++i) {
        overlapping = withWord(overlapping, firstDirectory + 12 + 16 * i + 8, 0);
        overlapping = withWord(overlapping, firstDirectory + 12 + 16 * i + 12,
                               static_cast<std::uint32_t>(collection.size() - 16));
    }
    struct Row
    {
        std::string file;
        unsigned face;
        const char *why;
    };
    // The row with a false face count asks for face 5, whose offset would be read at 12 + 4 * 5 =
    // 32, inside the first directory.
    const Row rows[] = {
        {"", 0, "empty"},
        {"not a font at all", 0, "no font"},
        {font.substr(0, 40), 0, "directory cut short"},
        {withWord(font, 12 + 8, 0x7fffffff), 0, "table offset beyond the file"},
        {withWord(font, 12 + 12, 0xffffffff), 0, "table length beyond the file"},
        {font, 1, "a single font has one face"},
        {collection, 2, "no third face"},
        {withWord(collection, 8, 0xffffffff), 5, "face count lies"},
        {withWord(collection, 12, 0xfffffff0), 0, "face directory beyond the file"},
        {overlapping, 0, "every table names the same bytes"},
    };
    for (const Row &row : rows) {
        std::string out = "untouched";
        EXPECT_FALSE(pm::extractFontFace(row.file, row.face, out).ok()) << row.why;
        EXPECT_EQ(out, "untouched") << row.why;
        // Unreadable files report no flags. The rows with a sound file also give 0, since kRegular
        // sets none.
        EXPECT_EQ(pm::fontEmbeddingFlags(row.file), 0u) << row.why;
    }
}

TEST_F(CollectedFonts, ArchiveFormHoldsTheFontListAndReadsBack)
{
    CBWTTFManager manager;
    ASSERT_TRUE(manager.AddFont({"Pellmoor Sans", 400, false, 0}));
    ASSERT_TRUE(manager.AddFont({"Pellmoor Sans", 700, false, 238}));
    const std::string regular = makeTrueTypeFont(kRegular);
    const std::string bold = makeTrueTypeFont(kBold);
    ASSERT_LT(regular.size(), 0xFFFFu);

    pm::MemoryFile file;
    ASSERT_TRUE(manager.WriteToFile(file).ok());
    auto word = [](std::size_t v) { return std::string{char(v & 0xff), char((v >> 8) & 0xff)}; };
    // Numbers are stored low byte first, so 400 (0x0190) becomes 90 01. The first object spells
    // out its class after the ffff mark; the second refers back with 0x8001, the high bit plus
    // class index 1. The face name has its length in front, 0x0d for 13 characters.
    const std::string expected = word(2) // two fonts
        + "\xff\xff" + word(1) + word(10) + "CBWTTFInfo" // new class, schema 1
        + std::string("\x90\x01\0\0", 4) + std::string("\0\0", 2) // 400, not italic, charset 0
        + "\x0dPellmoor Sans" + word(regular.size()) + regular // face, data
        + std::string("\x01\x80", 2) // new object of class 1
        + std::string("\xbc\x02\0\0\0\xee", 6) // 700, not italic, 238
        + "\x0dPellmoor Sans" + word(bold.size()) + bold;
    EXPECT_TRUE(std::string(file.bytes()) == expected) << "the archive form byte for byte";

    pm::MemoryFile reading(file.bytes());
    pm::Archive ar(reading, pm::Archive::Load);
    CBWTTFManager loaded;
    loaded.Serialize(ar);
    ASSERT_TRUE(ar.ok()) << ar.status().message();
    ASSERT_EQ(loaded.GetFonts().size(), 2u);
    EXPECT_TRUE(loaded.GetFonts()[1]->HasSameDescription({"Pellmoor Sans", 700, false, 238}));
    EXPECT_TRUE(loaded.GetFonts()[1]->GetFontData() == bold);

    // A font data count beyond the archive's end is refused before it is allocated.
    std::string damaged = expected.substr(0, 2 + 2 + 4 + 10 + 6 + 14) + word(0xFFFE);
    // The kept part ends just before the first font's data count: 2 + 2 + 4 + 10 + 6 + 14 = 38
    // bytes. The new count announces 65534 bytes and none follow.
    pm::MemoryFile damagedFile(damaged);
    pm::Archive damagedArchive(damagedFile, pm::Archive::Load);
    CBWTTFManager refused;
    refused.Serialize(damagedArchive);
    EXPECT_FALSE(damagedArchive.ok());
}

TEST(CollectedFontsFile, SavedInTheSetupCharacterSetWithWarnings)
{
    // A collection read from a UTF-8 archive: one font whose name Windows-1252 cannot hold.
    auto word = [](std::size_t v) { return std::string{char(v & 0xff), char((v >> 8) & 0xff)}; };
    // The name is 11 bytes (0x0b) in UTF-8 but 10 characters, as its first letter takes two bytes.
    // The data "abc" is no font, and loading accepts it all the same.
    const std::string utf8 = word(1) + "\xff\xff" + word(1) + word(10) + "CBWTTFInfo"
        + std::string("\x90\x01\0\0\0\0", 6) + "\x0b\xce\xa9mega Sans" + word(3) + "abc";
    pm::MemoryFile reading(utf8);
    pm::Archive ar(reading, pm::Archive::Load);
    CBWTTFManager manager;
    manager.Serialize(ar);
    ASSERT_TRUE(ar.ok()) << ar.status().message();

    pm::test::TempDir dir;
    std::vector<pm::ArchiveTextWarning> warnings;
    ASSERT_TRUE(
        manager.SaveToFile(pm::HostPath::fromNative(dir.file("fonts.bin")), &warnings).ok());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].text, "\xce\xa9mega Sans");
    const std::string saved = pm::test::readBytes(dir.file("fonts.bin"));
    // The lost letter becomes a question mark and the length byte drops from 0x0b to 0x0a, while
    // the font data passes unchanged.
    EXPECT_NE(saved.find("\x0a?mega Sans"), std::string::npos) << "one byte per character";
    EXPECT_EQ(saved.substr(saved.size() - 5), word(3) + "abc");
}
