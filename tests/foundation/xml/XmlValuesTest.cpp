/*
 * Checks the helpers that store numbers, strings, colours, lists and objects as child elements and
 * read them back. A reader looks up a child of the current element by name, whatever the order;
 * the value readers report whether it was there, and a bad number is no failure but reads as what
 * its leading digits give. A writer adds a child and leaves it selected, with the parent still
 * current, so that calls can follow one another.
 */
#include "foundation/xml/XmlValues.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// A document whose root "V" holds one child "X" with the given text.
CXmlDocument valueDocument(const std::string &text)
{
    CXmlDocument doc;
    doc.AddElementEx("V");
    doc.AddElementEx("X", text, CXmlDocument::AddAsChild);
    // Drops the selection left by adding X, so that a reader has to find the element itself.
    doc.RewindChildren();
    return doc;
}

// The text a writer puts into the child "X".
std::string written(const std::function<bool(CXmlDocument &)> &write)
{
    CXmlDocument doc;
    doc.AddElementEx("V");
    EXPECT_TRUE(write(doc));
    EXPECT_EQ(doc.GetChildElementName(), "X") << "the new element is the current child";
    return doc.GetChildText();
}

// A small item of an object list, as later lists of events or files will be.
struct Item
{
    std::string name = "default";
    int32_t count = -1;

    bool writeXml(CXmlDocument &doc) const
    {
        // The item must be entered before its fields are written, or they would be added beside it
        // instead of in it.
        if (!doc.AddElementEx("Item", {}, CXmlDocument::AddAsChild) || !doc.EnterElement())
            return false;
        WriteXmlString(doc, "Name", name);
        WriteXmlInt(doc, "Count", count);
        return doc.LeaveElement();
    }
    bool readXml(CXmlDocument &doc)
    {
        if (!doc.EnterElement())
            return false;
        // The name is required and decides the return value, while a missing count leaves the
        // default. LeaveElement comes before the return in either case, so the caller's cursor is
        // restored on failure too.
        const bool named = ReadXmlString(doc, "Name", name);
        ReadXmlInt(doc, "Count", count);
        doc.LeaveElement();
        return named;
    }
};

} // namespace

TEST(XmlValues, ReadingNumbers)
{
    struct Row
    {
        const char *text;
        int32_t asInt;       // ReadXmlInt and ReadXmlLong
        uint32_t asULong;    // ReadXmlUInt and ReadXmlULong (strtoul)
        uint64_t asUInt64;   // ReadXmlUInt64
        uint16_t asWord;
        uint8_t asByte;
        uint8_t asBool;
    };
    const uint64_t max64 = std::numeric_limits<uint64_t>::max();
    // Reading stops at the first character that does not fit, so "1,5" gives 1 and "0x10" gives 0.
    // Signed reading clamps to 32 bits, and word and byte keep the low bits of that: 2147483648
    // clamps to 7FFFFFFF, giving FFFF and FF, while 70000, 11170 in hex, gives 1170, or 4464, and
    // 70. Unsigned reading wraps a minus sign, so -12 becomes FFFFFFF4, and clamps at the top.
    const std::vector<Row> rows = {
        {"12", 12, 12, 12, 12, 12, 1},
        {"  12", 12, 12, 12, 12, 12, 1},
        {"-12", -12, 0xFFFFFFF4u, max64 - 11, 0xFFF4, 0xF4, 1},
        {"+7", 7, 7, 7, 7, 7, 1},
        {"1,5", 1, 1, 1, 1, 1, 1},
        {"2", 2, 2, 2, 2, 2, 1},
        {"abc", 0, 0, 0, 0, 0, 0},
        {"", 0, 0, 0, 0, 0, 0},
        {"2147483648", INT32_MAX, 0x80000000u, 0x80000000u, 0xFFFF, 0xFF, 1},
        {"-2147483649", INT32_MIN, 0x7FFFFFFFu, max64 - 2147483648u, 0, 0, 1},
        {"4294967296", INT32_MAX, 0xFFFFFFFFu, 4294967296u, 0xFFFF, 0xFF, 1},
        {"18446744073709551616", INT32_MAX, 0xFFFFFFFFu, max64, 0xFFFF, 0xFF, 1},
        {"70000", 70000, 70000, 70000, 4464, 0x70, 1},
        {"0x10", 0, 0, 0, 0, 0, 0},
        {"4294967295", INT32_MAX, 0xFFFFFFFFu, 4294967295u, 0xFFFF, 0xFF, 1},
    };
    for (const Row &row : rows) {
        CXmlDocument doc = valueDocument(row.text);
        int32_t i = 99;
        int32_t l = 99;
        uint32_t u = 99, ul = 99;
        uint64_t u64 = 99, unsignedValue = 99;
        uint16_t w = 99;
        uint8_t b = 99, flag = 99;
        ASSERT_TRUE(ReadXmlInt(doc, "X", i));
        ASSERT_TRUE(ReadXmlLong(doc, "X", l));
        ASSERT_TRUE(ReadXmlUInt(doc, "X", u));
        ASSERT_TRUE(ReadXmlULong(doc, "X", ul));
        ASSERT_TRUE(ReadXmlUInt64(doc, "X", u64));
        ASSERT_TRUE(ReadXmlUnsigned(doc, "X", unsignedValue));
        ASSERT_TRUE(ReadXmlWord(doc, "X", w));
        ASSERT_TRUE(ReadXmlByte(doc, "X", b));
        ASSERT_TRUE(ReadXmlBool(doc, "X", flag));
        EXPECT_EQ(i, row.asInt) << row.text;
        EXPECT_EQ(l, row.asInt) << row.text;
        EXPECT_EQ(u, row.asULong) << row.text << ": what WriteXmlUInt writes reads back";
        EXPECT_EQ(ul, row.asULong) << row.text;
        EXPECT_EQ(u64, row.asUInt64) << row.text;
        // The target has 64 bits but the reading is 32 bits wide: "-12" gives FFFFFFF4 here, where
        // ReadXmlUInt64 gives 2 to the 64th less 12.
        EXPECT_EQ(unsignedValue, uint64_t(row.asULong)) << row.text << ": high half 0";
        EXPECT_EQ(w, row.asWord) << row.text;
        EXPECT_EQ(b, row.asByte) << row.text;
        EXPECT_EQ(flag, row.asBool) << row.text;
    }
}

TEST(XmlValues, ReadingFloats)
{
    // The decimal sign is the point, so a comma ends the number. "0.100000", the form the writer
    // uses, must read as exactly the same float as 0.1f.
    const std::vector<std::pair<const char *, float>> rows = {
        {"1.5", 1.5f}, {"1,5", 1.0f}, {" -2.25", -2.25f}, {"+3", 3.0f},
        {"1e3", 1000.0f}, {"x", 0.0f}, {"0.100000", 0.1f},
    };
    for (const auto &[text, expected] : rows) {
        CXmlDocument doc = valueDocument(text);
        float value = 99;
        ASSERT_TRUE(ReadXmlFloat(doc, "X", value));
        EXPECT_EQ(value, expected) << text;
    }
}

TEST(XmlValues, WrittenTexts)
{
    using W = std::function<bool(CXmlDocument &)>;
    // WriteXmlLowInt keeps the low 32 bits and writes them as signed: 0x100000005 gives 5 and
    // 0xFFFFFFFF gives -1. Floats get six decimals.
    const std::vector<std::pair<W, std::string>> rows = {
        {[](CXmlDocument &d) { return WriteXmlString(d, "X", "a<b&c"); }, "a<b&c"},
        {[](CXmlDocument &d) { return WriteXmlInt(d, "X", INT32_MIN); }, "-2147483648"},
        {[](CXmlDocument &d) { return WriteXmlUInt(d, "X", 4294967295u); }, "4294967295"},
        {[](CXmlDocument &d) { return WriteXmlDWord(d, "X", 7); }, "7"},
        {[](CXmlDocument &d) { return WriteXmlUInt64(d, "X", UINT64_MAX); },
         "18446744073709551615"},
        {[](CXmlDocument &d) { return WriteXmlLowInt(d, "X", 0x100000005LL); }, "5"},
        {[](CXmlDocument &d) { return WriteXmlLowInt(d, "X", 0xFFFFFFFFLL); }, "-1"},
        {[](CXmlDocument &d) { return WriteXmlFloat(d, "X", 1.5f); }, "1.500000"},
        {[](CXmlDocument &d) { return WriteXmlFloat(d, "X", -0.1f); }, "-0.100000"},
        {[](CXmlDocument &d) { return WriteXmlBool(d, "X", 1); }, "1"},
        {[](CXmlDocument &d) { return WriteXmlByte(d, "X", 255); }, "255"},
        {[](CXmlDocument &d) { return WriteXmlWord(d, "X", 65535); }, "65535"},
    };
    for (const auto &[write, text] : rows)
        EXPECT_EQ(written(write), text);

    CXmlDocument doc;
    doc.AddElementEx("V");
    WriteXmlString(doc, "X", "a<b");
    EXPECT_EQ(doc.GetDocument(), "<V>\r\n<X>a&lt;b</X>\r\n</V>\r\n");
}

TEST(XmlValues, Colours)
{
    CXmlDocument doc;
    doc.AddElementEx("V");
    ASSERT_TRUE(WriteXmlColor(doc, "Red", 0x0000FF, 'h'));
    ASSERT_TRUE(WriteXmlColor(doc, "Dec", 0x0000FF, 'd'));
    ASSERT_TRUE(WriteXmlColor(doc, "Mixed", 0x123456, 'h'));
    // Hex puts the low byte first, so 0x123456 is written 563412 and 0x0000FF is written ff0000;
    // decimal writes the plain value, 255. The format attribute records which was used, and the
    // reader needs it to tell them apart.
    EXPECT_EQ(doc.GetDocument(), "<V>\r\n<Red format=\"hex\">ff0000</Red>\r\n"
                                 "<Dec format=\"dec\">255</Dec>\r\n"
                                 "<Mixed format=\"hex\">563412</Mixed>\r\n</V>\r\n");
    uint32_t colour = 0;
    ASSERT_TRUE(ReadXmlColor(doc, "Red", colour));
    EXPECT_EQ(colour, 0x0000FFu);
    ASSERT_TRUE(ReadXmlColor(doc, "Dec", colour));
    EXPECT_EQ(colour, 0x0000FFu);
    ASSERT_TRUE(ReadXmlColor(doc, "Mixed", colour));
    EXPECT_EQ(colour, 0x123456u);

    // Without a format the text is taken as decimal, and the format name is matched regardless of
    // case.
    CXmlDocument plain("<V><C>00ff00</C><H format=\"HEX\">00ff00</H></V>");
    plain.FindNextElement();
    ASSERT_TRUE(ReadXmlColor(plain, "C", colour));
    EXPECT_EQ(colour, 0u) << "decimal reading stops at the first f";
    ASSERT_TRUE(ReadXmlColor(plain, "H", colour));
    EXPECT_EQ(colour, 0x00FF00u);
}

TEST(XmlValues, MissingElementsKeepDefaultsAndOrderDoesNotMatter)
{
    CXmlDocument doc("<V><B>2</B><A>1</A><B>3</B></V>");
    doc.FindNextElement();
    int32_t a = 0, b = 0, missing = 42;
    EXPECT_FALSE(ReadXmlInt(doc, "C", missing));
    EXPECT_EQ(missing, 42);
    ASSERT_TRUE(ReadXmlInt(doc, "A", a));
    // Reading A has moved the cursor past the first B, so the lookup must start over from the
    // first child to find it.
    ASSERT_TRUE(ReadXmlInt(doc, "B", b));
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2) << "the first of two wins";
    std::string text = "kept";
    EXPECT_FALSE(ReadXmlString(doc, "S", text));
    EXPECT_EQ(text, "kept");

    ASSERT_TRUE(FindXmlElement(doc, "B"));
    EXPECT_EQ(doc.GetChildText(), "2");
    doc.FindNextChildElement("B");
    // FindXmlElement stays on a child that already has the name. Here that is the second B, so the
    // text is 3, where a lookup from the start would give 2.
    ASSERT_TRUE(FindXmlElement(doc, "B")) << "the current child already has the name";
    EXPECT_EQ(doc.GetChildText(), "3");
    EXPECT_FALSE(FindXmlElement(doc, "b"));
}

TEST(XmlValues, Lists)
{
    CXmlDocument doc;
    doc.AddElementEx("V");
    // An empty string still gets an element of its own, so the number and order of entries survive
    // the round trip.
    ASSERT_TRUE(WriteXmlStringList(doc, "Names", "Name", {"a", "", "c&d"}));
    ASSERT_TRUE(WriteXmlIntArray(doc, "Numbers", {1, -2, 70000}));
    EXPECT_EQ(doc.GetDocument(), "<V>\r\n<Names>\r\n<Name>a</Name>\r\n<Name/>\r\n"
                                 "<Name>c&amp;d</Name>\r\n</Names>\r\n<Numbers>\r\n"
                                 "<array_item>1</array_item>\r\n<array_item>-2</array_item>\r\n"
                                 "<array_item>70000</array_item>\r\n</Numbers>\r\n</V>\r\n");
    EXPECT_EQ(doc.GetChildElementName(), "Numbers");

    std::vector<std::string> names = {"old"};
    ASSERT_TRUE(ReadXmlStringList(doc, "Names", "Name", names));
    EXPECT_EQ(names, (std::vector<std::string>{"a", "", "c&d"}));
    EXPECT_FALSE(ReadXmlStringList(doc, "Missing", "Name", names));
    // A missing container affects the two readers differently: the string list is cleared, the
    // word array below is left alone. Only the return value tells a missing list from an empty
    // one.
    EXPECT_TRUE(names.empty()) << "emptied even when the container is missing";

    std::vector<uint16_t> words = {9};
    EXPECT_FALSE(ReadXmlWordArray(doc, "Missing", words));
    EXPECT_EQ(words, (std::vector<uint16_t>{9})) << "left as it was";
    ASSERT_TRUE(ReadXmlWordArray(doc, "Numbers", words));
    // Each item is cut to 16 bits: -2 becomes 65534, and 70000 less 65536 is 4464.
    EXPECT_EQ(words, (std::vector<uint16_t>{1, 65534, 4464}));
}

TEST(XmlValues, Base64Values)
{
    CXmlDocument doc;
    doc.AddElementEx("V");
    ASSERT_TRUE(WriteXmlBase64(doc, "B", std::string("ab\0cd", 5)));
    // All 5 bytes are encoded, the zero included, as 8 characters, with a line break on either
    // side that the reader has to skip.
    EXPECT_EQ(doc.GetChildText(), "\r\nYWIAY2Q=\r\n");
    std::string bytes;
    ASSERT_TRUE(ReadXmlBase64(doc, "B", bytes));
    EXPECT_EQ(bytes, "ab") << "the value read back ends at its first zero byte";
    ASSERT_TRUE(WriteXmlBase64(doc, "C", "hello world"));
    ASSERT_TRUE(ReadXmlBase64(doc, "C", bytes));
    EXPECT_EQ(bytes, "hello world");
}

TEST(XmlValues, ObjectSections)
{
    std::vector<std::unique_ptr<Item>> items;
    items.push_back(std::make_unique<Item>(Item{"first", 1}));
    items.push_back(std::make_unique<Item>(Item{"<second>", 2}));
    CXmlDocument doc;
    doc.AddElementEx("Project");
    ASSERT_TRUE(pm::writeXmlSection(doc, "Items", items,
                                    [](CXmlDocument &d, const Item &i) { return i.writeXml(d); }));
    EXPECT_EQ(doc.GetDocument(),
              "<Project>\r\n<Items>\r\n<Item>\r\n<Name>first</Name>\r\n<Count>1</Count>\r\n"
              "</Item>\r\n<Item>\r\n<Name>&lt;second&gt;</Name>\r\n<Count>2</Count>\r\n"
              "</Item>\r\n</Items>\r\n</Project>\r\n");

    auto read = [](CXmlDocument &d, Item &i) { return i.readXml(d); };
    std::vector<std::unique_ptr<Item>> back;
    // One item is there beforehand; a size of 2 after the read shows that the vector is replaced
    // and not added to.
    back.push_back(std::make_unique<Item>());
    ASSERT_TRUE(pm::readXmlSection(doc, "Items", "Item", back, read));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1]->name, "<second>");
    EXPECT_EQ(back[1]->count, 2);
    EXPECT_EQ(doc.GetChildElementName(), "Items") << "the cursor is back where it was";

    EXPECT_TRUE(pm::readXmlSection(doc, "Missing", "Item", back, read));
    EXPECT_TRUE(back.empty());

    // The second item lacks its name: the read fails, every item element still
    // gets an object, and those after the failure keep their defaults.
    CXmlDocument broken("<P><Items><Item><Name>a</Name><Count>1</Count></Item>"
                        "<Item><Count>2</Count></Item><Item><Name>c</Name></Item>"
                        "<Other/></Items></P>");
    broken.FindNextElement();
    EXPECT_FALSE(pm::readXmlSection(broken, "Items", "Item", back, read));
    // Three Item elements give three objects, Other none. The second item is read but reports
    // failure for want of a name, and its count of 2 stays; the third is not read at all, so its
    // name is "default" and not "c".
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[0]->name, "a");
    EXPECT_EQ(back[1]->count, 2) << "read up to the failure";
    EXPECT_EQ(back[2]->name, "default");
    EXPECT_EQ(back[2]->count, -1);

    // Two items are needed, so that a second call after the failure would be counted.
    std::vector<std::unique_ptr<Item>> failing;
    failing.push_back(std::make_unique<Item>());
    failing.push_back(std::make_unique<Item>());
    int calls = 0;
    CXmlDocument target;
    target.AddElementEx("P");
    EXPECT_FALSE(pm::writeXmlSection(target, "Items", failing, [&](CXmlDocument &, const Item &) {
        ++calls;
        return false;
    }));
    EXPECT_EQ(calls, 1) << "the rest is skipped after a failed write";
}
