#include "desktop/common/interaction/QtText.h"
#include "support/ui/QtTestEnvironment.h"

#include <QApplication>
#include <QFontInfo>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

TEST(QtText, RoundTripsEveryScript)
{
    const struct
    {
        std::string utf8;
        int length; // in UTF-16 units
    } cases[] = {
        {"", 0},
        {"setup.exe", 9},
        {"Gr\xc3\xbc\xc3\x9f" "e", 5},            // Latin-1 range
        {"\xe6\x97\xa5\xe6\x9c\xac", 2},           // CJK
        {"\xf0\x9f\x93\xa6 box", 6},               // outside the BMP: a surrogate pair
        {std::string("a\0b", 3), 3},               // an embedded NUL is kept
    };
    for (const auto &c : cases) {
        const QString text = pm::toQString(c.utf8);
        EXPECT_EQ(text.size(), c.length) << c.utf8;
        EXPECT_EQ(pm::toUtf8(text), c.utf8);
    }
}

TEST(QtText, WidgetsRunOffscreenWithTheTestFonts)
{
    ASSERT_NE(pm::test::testApplication(), nullptr);
    QLabel label(pm::toQString("Pellmoor"));
    label.adjustSize();
    // A real font gives the word a width; boxes of an empty font set would
    // still draw, but the family would not be the one asked for.
    EXPECT_EQ(QFontInfo(label.font()).family(), QStringLiteral("Liberation Sans"));
    EXPECT_GT(label.sizeHint().width(), 20);
}

} // namespace
