/*
 * Runs the clipboard text helpers against an in-memory clipboard to check how long a prefix may be
 * asked for and when the text counts as XML with a given root element.
 */
#include "foundation/text/ClipboardText.h"

#include "platform/Clipboard.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ClipboardText, PrefixAndRootElement)
{
    // Declared before the scope that refers to it, so it is destroyed after that scope.
    pm::MemoryClipboard memory;
    const pm::ScopedClipboard scope(memory);

    EXPECT_EQ(GetClipboardTextPrefix(10), "");
    EXPECT_FALSE(IsClipboardXmlOf("PMR7_CB_FILES")) << "no text";

    SetClipboardText("<?xml version=\"1.0\"?>\r\n<pmr7_cb_files><FileData/></pmr7_cb_files>");
    EXPECT_EQ(GetClipboardTextPrefix(5), "<?xml");
    EXPECT_EQ(GetClipboardTextPrefix(1024).size(), GetClipboardText().size());
    // The limit is on the length asked for: 1024 is accepted above although the text is shorter.
    EXPECT_EQ(GetClipboardTextPrefix(1025), "") << "longer prefixes are refused";

    const struct
    {
        std::string text;
        bool pasteable;
    } rows[] = {
        {"<?xml version=\"1.0\"?>\r\n<pmr7_cb_files><FileData/></pmr7_cb_files>", true},
        {"<PMR7_CB_FILES></PMR7_CB_FILES>", true},
        // The tag ends at byte 72 exactly, then one byte later.
        {std::string(57, ' ').append("<PMR7_CB_FILES>"), true},
        {std::string(58, ' ').append("<PMR7_CB_FILES>"), false},
        {"<PMR7_CB_FILES2>", false},
        {"<PMR7_CB_PACKAGES></PMR7_CB_PACKAGES>", false},
        {"PMR7_CB_FILES", false},
    };
    for (const auto &row : rows) {
        SetClipboardText(row.text);
        EXPECT_EQ(IsClipboardXmlOf("PMR7_CB_FILES"), row.pasteable) << row.text;
    }
    // One text set at the start and seven table rows make eight changes.
    EXPECT_GE(memory.changeCount(), 8u);
}

} // namespace
