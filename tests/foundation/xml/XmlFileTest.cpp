/*
 * Checks how CXmlDocument moves between the bytes of a file and its UTF-8 text in memory. Loading
 * settles the encoding from a byte order mark, a declaration or the bytes themselves, converts to
 * UTF-8 and parses; saving goes the same way back without being told the encoding again. The
 * tables state both sides as exact bytes, with the report left in GetResult. Damaged, very deep
 * and very large inputs then go through the parser and through exerciseXmlDocument.
 */
#include "foundation/xml/XmlDocument.h"

#include "fuzz/XmlExercise.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

using pm::test::TempDir;

namespace {

// Writes the low byte of each code unit first, giving UTF-16LE without a mark: U+263A becomes 3A
// 26. Callers that want a mark put FF FE in front themselves.
std::string utf16(std::u16string_view text)
{
    std::string bytes;
    for (char16_t c : text) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    return bytes;
}

std::string fixture(const std::string &name)
{
    return pm::test::readBytes(std::string(PELLMOOR_TEST_DATA "/xml/").append(name));
}

const std::string kIsoDeclaration = "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n";

} // namespace

TEST(XmlFile, EncodingRoundTrips)
{
    struct Row
    {
        const char *why;
        std::string in;
        // The counts leave out the mark. In the UTF-16LE row with a mark, 3 + 2 + 4 code units
        // make 9 wide chars; in UTF-8 the two characters between the tags take 2 and 3 bytes,
        // giving 12 bytes.
        std::string loadResult;
        std::string text; // the document text in memory (UTF-8)
        std::string out;  // what saving writes back
    };
    // Declared as iso-8859-1 but read as windows-1252: byte 80 becomes the euro sign, U+20AC. The
    // bytes 81, 8D, 8F, 90 and 9D, which windows-1252 leaves undefined, map to the control
    // characters of the same number, so that saving can give the same bytes back.
    const std::string iso = kIsoDeclaration + "<r a=\"\xE9\">\x80\x81\x8D\x8F\x90\x9D\xFF</r>\r\n";
    // Without a mark or declaration the bytes decide: C3 A9 is valid UTF-8 and stays so, while a
    // lone E9 is not and makes the text 8-bit. Once a declaration or a mark claims UTF-8, the
    // broken byte turns into '?', and the save writes that '?'. The NUL row passes its length of
    // 8, since a string built from the bare literal would end at the NUL.
    const std::vector<Row> rows = {
        {"UTF-8 without mark or declaration", "<r>\xC3\xA9</r>", "9 bytes", "<r>\xC3\xA9</r>",
         "<r>\xC3\xA9</r>"},
        {"UTF-8 with its mark", "\xEF\xBB\xBF<r>\xC3\xA9</r>", "UTF-8 BOM + 9 bytes",
         "<r>\xC3\xA9</r>", "\xEF\xBB\xBF<r>\xC3\xA9</r>"},
        {"UTF-16LE with its mark", "\xFF\xFE" + utf16(u"<r>\u00E9\u263A</r>"),
         "UTF-16LE BOM + 9 wide chars to 12 bytes", "<r>\xC3\xA9\xE2\x98\xBA</r>",
         "\xFF\xFE" + utf16(u"<r>\u00E9\u263A</r>")},
        {"UTF-16LE without a mark", utf16(u"<r>\u00E9</r>"), "8 wide chars to 9 bytes",
         "<r>\xC3\xA9</r>", utf16(u"<r>\u00E9</r>")},
        {"iso-8859-1 byte for byte, undefined bytes too", iso,
         std::to_string(iso.size()) + " bytes",
         kIsoDeclaration + "<r a=\"\xC3\xA9\">\xE2\x82\xAC\xC2\x81\xC2\x8D\xC2\x8F"
                           "\xC2\x90\xC2\x9D\xC3\xBF</r>\r\n",
         iso},
        {"windows-1252 declared", "<?xml version=\"1.0\" encoding=\"windows-1252\"?><r>\x80</r>",
         "53 bytes", "<?xml version=\"1.0\" encoding=\"windows-1252\"?><r>\xE2\x82\xAC</r>",
         "<?xml version=\"1.0\" encoding=\"windows-1252\"?><r>\x80</r>"},
        {"undeclared 8-bit text stays 8-bit", "<r>\xE9t\xE9</r>", "10 bytes",
         "<r>\xC3\xA9t\xC3\xA9</r>", "<r>\xE9t\xE9</r>"},
        {"declared UTF-8 loses a broken byte",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><r>\xE9</r>", "46 bytes",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><r>?</r>",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><r>?</r>"},
        {"a UTF-8 mark claims UTF-8 too", "\xEF\xBB\xBF<r>\xE9</r>", "UTF-8 BOM + 8 bytes",
         "<r>?</r>", "\xEF\xBB\xBF<r>?</r>"},
        {"bytes after a NUL are kept", std::string("<r/>\0x\xC3\xA9", 8), "8 bytes",
         std::string("<r/>\0x\xC3\xA9", 8), std::string("<r/>\0x\xC3\xA9", 8)},
    };
    TempDir dir;
    for (const Row &row : rows) {
        const std::string in = dir.file("in.xml");
        const std::string out = dir.file("out.xml");
        pm::test::writeBytes(in, row.in);
        // A new document for every row, as the encoding found by a load stays with the document
        // and decides how SaveFile writes.
        CXmlDocument doc;
        EXPECT_TRUE(doc.LoadFile(pm::HostPath::fromNative(in))) << row.why << ": " << doc.GetResult();
        EXPECT_EQ(doc.GetResult(), row.loadResult) << row.why;
        EXPECT_EQ(doc.GetDocument(), row.text) << row.why;
        EXPECT_TRUE(doc.SaveFile(pm::HostPath::fromStoredText(out))) << row.why << ": " << doc.GetResult();
        EXPECT_EQ(pm::test::readBytes(out), row.out) << row.why;
    }
}

TEST(XmlFile, ProjectFileLoadsAndSavesByteForByte)
{
    TempDir dir;
    const std::string project = fixture("project.pmr");
    pm::test::writeBytes(dir.file("p.pmr"), project);
    CXmlDocument doc;
    ASSERT_TRUE(doc.LoadFile(pm::HostPath::fromNative(dir.file("p.pmr")))) << doc.GetResult();
    ASSERT_TRUE(doc.FindNextElement("/DocumentData/ProjectData/Name"));
    EXPECT_EQ(doc.GetText(), "Caf\xC3\xA9 Setup");
    ASSERT_TRUE(doc.SaveFile(pm::HostPath::fromStoredText(dir.file("copy.pmr"))));
    EXPECT_EQ(pm::test::readBytes(dir.file("copy.pmr")), project);
}

TEST(XmlFile, SaveResultTexts)
{
    struct Row
    {
        int flags;
        std::string result;
    };
    // Nine bytes but eight characters, so the units in each report can be told apart: the accented
    // letter is two bytes in UTF-8, and one unit in UTF-16 or windows-1252.
    const std::string text = "<r>\xC3\xA9</r>";
    const std::vector<Row> rows = {
        {0, "9 bytes"},
        {CXmlDocument::DocUtf8Mark, "UTF-8 BOM + 9 bytes"},
        {CXmlDocument::DocUtf16le, "9 bytes to UTF-16LE BOM + 8 wide chars"},
        {CXmlDocument::DocUtf16leNoMark, "9 bytes to 8 wide chars"},
        {CXmlDocument::DocWindows1252, "8 bytes"},
    };
    for (const Row &row : rows) {
        std::string bytes, result;
        ASSERT_TRUE(CXmlDocument::EncodeFileBytes(text, row.flags, bytes, result));
        EXPECT_EQ(result, row.result);
    }
}

TEST(XmlFile, CharactersWindows1252CannotHold)
{
    struct Row
    {
        const char *why;
        std::string body; // UTF-8, inside the root element
        std::string saved;
    };
    // A character that windows-1252 lacks is saved as a decimal reference: U+263A is 9786, and
    // U+1F600 is 128512, one reference for all four of its UTF-8 bytes. The euro sign has a place,
    // byte 80, and needs none. Inside CDATA a reference would be read as plain letters, so the
    // section is closed, the reference written, and a new section opened.
    const std::vector<Row> rows = {
        {"text gets a reference", "\xE2\x98\xBA\xE2\x82\xAC", "&#9786;\x80"},
        {"attribute value too", "<a v=\"x\xF0\x9F\x98\x80y\"/>", "<a v=\"x&#128512;y\"/>"},
        {"single-quoted value", "<a v='\xE2\x98\xBA'/>", "<a v='&#9786;'/>"},
        {"CDATA is split around it", "<![CDATA[a\xE2\x98\xBA" "b]]>",
         "<![CDATA[a]]>&#9786;<![CDATA[b]]>"},
    };
    for (const Row &row : rows) {
        const std::string text = kIsoDeclaration + "<r>" + row.body + "</r>";
        std::string bytes, result;
        ASSERT_TRUE(CXmlDocument::EncodeFileBytes(text, 0, bytes, result)) << row.why << result;
        EXPECT_EQ(bytes, kIsoDeclaration + "<r>" + row.saved + "</r>") << row.why;
        std::string reread;
        int flags = 0;
        ASSERT_TRUE(CXmlDocument::DecodeFileBytes(std::move(bytes), reread, result, flags));
        CXmlDocument doc(reread);
        doc.FindNextElement();
        CXmlDocument original(text);
        original.FindNextElement();
        EXPECT_EQ(doc.GetText(), original.GetText()) << row.why << ": nothing is lost";
    }

    // XML recognises no character references in comments, processing instructions or names, so the
    // character cannot be written there and the save must fail. The message names the innermost
    // element around the spot, 'e' rather than 'r' in the first row, or says that it lies outside
    // the root.
    const std::vector<std::pair<std::string, std::string>> refused = {
        {"<r><e><!-- \xE2\x98\xBA --></e></r>",
         "Cannot save the character U+263A in a comment of the element 'e' in an 8-bit encoding"},
        {"<r><?pi \xE2\x98\xBA?></r>",
         "Cannot save the character U+263A in a processing instruction of the element 'r' in an "
         "8-bit encoding"},
        {"<r><n\xE2\x98\xBA/></r>",
         "Cannot save the character U+263A in an element or attribute name of the element "
         "'n\xE2\x98\xBA' in an 8-bit encoding"},
        {"<!-- \xE2\x98\xBA --><r/>",
         "Cannot save the character U+263A in a comment outside the root element in an 8-bit "
         "encoding"},
    };
    TempDir dir;
    const std::string target = dir.file("p.pmr");
    for (const auto &[body, message] : refused) {
        pm::test::writeBytes(target, "previous");
        CXmlDocument doc(kIsoDeclaration + body);
        EXPECT_FALSE(doc.SaveFile(pm::HostPath::fromStoredText(target))) << body;
        EXPECT_EQ(doc.GetResult(), message);
        EXPECT_EQ(pm::test::readBytes(target), "previous") << "a failed save keeps the old file";
        // One entry means the target alone: a failed save leaves no temporary file beside it.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                                std::filesystem::directory_iterator()),
                  1);
    }
    // UTF-8 holds every character.
    CXmlDocument utf8("<r><!-- \xE2\x98\xBA --></r>");
    EXPECT_TRUE(utf8.SaveFile(pm::HostPath::fromStoredText(target)));
}

TEST(XmlFile, FileErrors)
{
    TempDir dir;
    CXmlDocument doc("<keep/>");
    EXPECT_FALSE(doc.LoadFile(pm::HostPath::fromNative(dir.file("missing.xml"))));
    EXPECT_EQ(doc.GetResult(), "No such file or directory");
    EXPECT_EQ(doc.GetResultKind(), CXmlDocument::ResultFileError);
    EXPECT_EQ(doc.GetDocument(), "<keep/>") << "a failed load changes nothing else";
    EXPECT_FALSE(doc.LoadFile(pm::HostPath::fromNative(dir.path())));
    EXPECT_EQ(doc.GetResult(), "Is a directory");

    pm::test::writeBytes(dir.file("plain"), "x");
    EXPECT_FALSE(doc.SaveFile(pm::HostPath::fromStoredText(dir.file("plain/below.xml"))));
    EXPECT_NE(doc.GetResult().find("Not a directory"), std::string::npos) << doc.GetResult();
    EXPECT_EQ(doc.GetResultKind(), CXmlDocument::ResultFileError);

    pm::test::writeBytes(dir.file("comment.xml"), "<!-- -->");
    EXPECT_FALSE(doc.LoadFile(pm::HostPath::fromNative(dir.file("comment.xml"))));
    EXPECT_EQ(doc.GetResult(), "8 bytes, No root element");
    pm::test::writeBytes(dir.file("broken.xml"), "<r><a></r>");
    EXPECT_FALSE(doc.LoadFile(pm::HostPath::fromNative(dir.file("broken.xml"))));
    // The end tag begins at offset 6; for a mismatch the reported offset is that of its slash, 7.
    // For the start tag it is that of the '<', 3.
    EXPECT_EQ(doc.GetResult(),
              "10 bytes, End tag 'r' at offset 7 does not match start tag 'a' at offset 3");
    EXPECT_EQ(doc.GetResultKind(), CXmlDocument::ResultEndTagMismatch);
    EXPECT_EQ(doc.GetResultOffset(), 7u);
    // The text loaded with a parse error is still there and can be saved; the save then puts its
    // own outcome in place of the mismatch.
    ASSERT_TRUE(doc.SaveFile(pm::HostPath::fromStoredText(dir.file("saved.xml"))));
    EXPECT_EQ(doc.GetResultKind(), CXmlDocument::ResultOk) << doc.GetResult();
}

// A file found on disk as "themes\\blue.xml" is loaded under that name, not as
// "blue.xml" in a folder "themes".
TEST(XmlFile, NameWithBackslashIsLoadedAsItIs)
{
    TempDir dir;
    std::filesystem::create_directory(dir.file("themes"));
    pm::test::writeBytes(dir.file("themes/blue.xml"), "<other/>");
    // On POSIX a backslash is an ordinary character in a file name, so both files can exist
    // together. Their contents differ, which shows the one that was opened.
    pm::test::writeBytes(dir.file("themes\\blue.xml"), "<own/>");
    CXmlDocument doc;
    ASSERT_TRUE(doc.LoadFile(pm::HostPath::fromNative(dir.file("themes\\blue.xml")))) << doc.GetResult();
    EXPECT_EQ(doc.GetDocument(), "<own/>");
}

TEST(XmlFile, DeclaredEncoding)
{
    // Only a closed declaration at the start counts, though blanks may come before it and the
    // version may be missing. The value keeps its case and has its entities decoded. Where there
    // is no such declaration, or no encoding in it, the answer is an empty string.
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"<?xml version='1.0' encoding='ISO-8859-1'?><r/>", "ISO-8859-1"},
        {"  <?xml encoding=\"a&amp;b\"?>", "a&b"},
        {"<?xml version='1.0'?><r/>", ""},
        {"<r/><?xml encoding='x'?>", ""},
        {"<?xml encoding='x'", ""},
        {"", ""},
    };
    for (const auto &[text, encoding] : rows)
        EXPECT_EQ(CXmlDocument::GetDeclaredEncoding(text), encoding) << text;
}

// Damaged input: every row must give a result text, never a crash or a hang,
// and keep the properties the fuzz target checks.
TEST(XmlFile, DamagedInput)
{
    struct Row
    {
        std::string why;
        std::string bytes;
        // A result of "0" is a marker, not an expected text: it asks that the parse succeed.
        std::string result; // empty: only check that there is one
    };
    std::vector<Row> rows;
    // Deep enough that a parser or cleanup that recursed once per level would risk running out of
    // stack.
    const std::size_t deep = 100000;
    std::string open, close;
    for (std::size_t i = 0; i < deep; ++i) {
        open += "<a>";
        close += "</a>";
    }
    // An unended element hands its children to its parent. With no end tag at all, the second 'a'
    // thus ends up beside the first at the top level, which is reported as a sibling of the root.
    rows.push_back({"100 000 unended levels", open, "Root element has sibling"});
    rows.push_back({"100 000 levels closed", open + close, ""});
    std::string stray;
    for (std::size_t i = 0; i < deep; ++i)
        stray += "</b>";
    rows.push_back({"100 000 levels and as many stray end tags", open + stray + close,
                    "No start tag for end tag 'b' at offset 300000"});
    std::string alternating;
    for (std::size_t i = 0; i < deep / 2; ++i)
        alternating += "<a><b>";
    for (std::size_t i = 0; i < deep / 2; ++i)
        alternating += "</a>";
    // The start tags fill 50,000 times 6 bytes, so the first end tag begins at 300000 and its
    // slash is at 300001. The innermost open element is the 'b' 3 bytes earlier, at 299997; each
    // later end tag again has to step over one 'b'.
    rows.push_back({"every end tag skips an unended level", alternating,
                    "End tag 'a' at offset 300001 does not match start tag 'b' at offset 299997"});
    const std::string big(10 * 1024 * 1024, 'x');
    rows.push_back({"10 MB attribute", "<r a=\"" + big + "\"/>", "0"});
    rows.push_back({"10 MB attribute never closed", "<r a=\"" + big, "No root element"});
    rows.push_back({"10 MB attribute never closed inside", "<r><a b=\"" + big,
                    "Element tag at offset 3 unterminated"});
    rows.push_back({"10 MB name", "<r" + big + "/>", "0"});
    // The seed is fixed and the C++ standard fixes the output of mt19937, so a failure comes back
    // on the next run.
    std::mt19937 random(20240611);
    std::string garbage(1 << 20, '\0');
    for (char &c : garbage)
        c = static_cast<char>(random());
    rows.push_back({"binary garbage", garbage, ""});
    const std::string alphabet = "<>/!?-[]CDATA=\"' ab\r\n\0&#;xE";
    std::string markupGarbage(1 << 20, ' ');
    for (char &c : markupGarbage)
        c = alphabet[random() % alphabet.size()];
    rows.push_back({"markup characters at random", markupGarbage, ""});
    const std::string project = fixture("project.pmr");
    for (std::size_t cut = 0; cut < project.size(); cut += 7)
        rows.push_back({"project cut at " + std::to_string(cut), project.substr(0, cut), ""});
    for (const char *name : {"doctype.xml", "unended.xml", "malformed.xml", "truncated.xml",
                             "nul.xml", "preferences-bom.xml", "project.pmr"})
        rows.push_back({name, fixture(name), ""});
    // Inputs the fuzz target once found crashing or breaking a property.
    const std::string damaged = std::string(PELLMOOR_TEST_DATA) + "/xml/damaged";
    if (std::filesystem::is_directory(damaged)) {
        for (const auto &entry : std::filesystem::directory_iterator(damaged))
            rows.push_back({entry.path().filename().string(),
                            pm::test::readBytes(entry.path().string()), ""});
    }

    for (const Row &row : rows) {
        CXmlDocument doc;
        const bool wellFormed = doc.SetDocument(row.bytes);
        if (row.result == "0") {
            EXPECT_TRUE(wellFormed) << row.why << ": " << doc.GetResult();
        } else if (!row.result.empty()) {
            EXPECT_EQ(doc.GetResult(), row.result) << row.why;
        } else if (!wellFormed) {
            // Random or cut input may happen to be well formed; only a failed parse must explain
            // itself.
            EXPECT_FALSE(doc.GetResult().empty()) << row.why;
        }
        EXPECT_EQ(exerciseXmlDocument(row.bytes), "") << row.why;
    }
}

TEST(XmlFile, DeepAndLargeDocumentsStayUsable)
{
    std::string text;
    for (int i = 0; i < 100000; ++i)
        text += "<a>";
    text += "x";
    for (int i = 0; i < 100000; ++i)
        text += "</a>";
    CXmlDocument doc(text);
    int depth = 0;
    // On a new document the first search makes the root current and then finds its child. Each
    // pass goes one level down, so 100,000 elements give 99,999 steps.
    while (doc.FindNextChildElement()) {
        ASSERT_TRUE(doc.EnterElement());
        ++depth;
    }
    EXPECT_EQ(depth, 99999);
    EXPECT_EQ(doc.GetText(), "x");
    // Two characters, "/a", for each of the 100,000 levels; no index is added for the first
    // element of a name.
    EXPECT_EQ(doc.BuildElementPath(doc.GetCurrentPosition()).size(), 200000u);
    ASSERT_TRUE(doc.AddElementEx("b", "y", CXmlDocument::AddAsChild));
    CXmlDocument copy(doc);
    copy.RewindDocument();
    copy.FindNextElement();
    ASSERT_TRUE(copy.DeleteElement());
    EXPECT_EQ(copy.GetElementCount(), 0);
    EXPECT_EQ(copy.GetDocument(), "");

    CXmlDocument big("<r a=\"" + std::string(10 * 1024 * 1024, 'x') + "\"><c/></r>");
    big.FindNextElement();
    EXPECT_EQ(big.GetAttribute("a").size(), 10u * 1024 * 1024);
    // Nearly 10 MB vanish in front of the child 'c', so the positions behind the attribute must
    // move with the text for the search below to succeed.
    ASSERT_TRUE(big.SetAttribute("a", "short"));
    EXPECT_EQ(big.GetDocument(), "<r a=\"short\"><c/></r>");
    ASSERT_TRUE(big.FindNextChildElement("c"));
}
