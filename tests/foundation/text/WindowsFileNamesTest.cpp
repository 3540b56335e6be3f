/*
 * Checks how the pm functions judge file, folder and shortcut names by Windows rules, and how they
 * bring paths to one spelling. The judging functions return an empty text for a good name and
 * otherwise a whole sentence, which the tables compare word for word, so a change of wording fails
 * here as well. Later tests cover names whose final dots and spaces Windows drops, paths that must
 * fold to the same text, and the part of a path that follows its last %variable%. The functions
 * are called with plain strings and the tests keep no state between them.
 */
#include "foundation/text/WindowsFileNames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Each name either goes to Windows as it stands ("" expected) or is told
// with what Windows would make of it.
namespace {

// Builds long names from characters of several bytes, which the count-and-character constructor of
// std::string cannot do. Zero times gives an empty text.
std::string repeated(const std::string &text, int times)
{
    std::string all;
    for (int i = 0; i < times; ++i)
        all += text;
    return all;
}

} // namespace

TEST(WindowsFileNames, NamesWindowsCannotCreateAreToldWithTheReason)
{
    // This character takes four bytes in UTF-8 and two units in UTF-16, the units in which the
    // limit of 255 is counted. 127 letters and 64 of these give 127 + 128 = 255 and fit; one more
    // letter gives 256.
    const std::string emoji = "\xF0\x9F\x98\x80";
    // A name with several refused characters is told of the first one, so "<a>" is reported for
    // "<" and not for ">". The row with a zero byte passes its length of 8 because the string
    // would otherwise end at that byte.
    const struct
    {
        std::string name;
        std::string fault;
        const char *why;
    } rows[] = {
        {"readme.txt", "", "an ordinary name"},
        {"CONSOLE.txt", "", "a device's name only begins it"},
        {"con1.txt", "", "CON followed by a digit is no device"},
        {"COM10", "", "only COM1 to COM9 are devices"},
        {"LPT0.log", "", "nor LPT0"},
        {"COM0", "", "nor COM0"},
        {"CONIN", "", "the console's input without its \"$\""},
        {"CONOUT$$", "", "more than the console's output"},
        {"a.b.c", "", "dots inside a name"},
        {"my file name.txt", "", "spaces inside a name"},
        {".hidden", "", "a dot at the start"},
        {" lead", "", "a space at the start"},
        {".CON", "", "a device's name as the extension"},
        {"caf\xC3\xA9 \xE2\x98\x83", "", "characters beyond ASCII (their code page is told "
                                         "elsewhere)"},
        {"#%&'+,;=@[]^`{}~!$()", "", "marks Windows allows"},
        {"", "", "no name at all"},
        {"CON", "\"CON\" is the name of a Windows device (CON)", "a device"},
        {"aux.txt", "\"aux.txt\" is the name of a Windows device (AUX)",
         "a device with an extension, any case"},
        {"Nul.tar.gz", "\"Nul.tar.gz\" is the name of a Windows device (NUL)",
         "two extensions"},
        {"PRN .txt", "\"PRN .txt\" is the name of a Windows device (PRN)",
         "spaces before the extension"},
        {"CONIN$", "\"CONIN$\" is the name of a Windows device (CONIN$)", "the console's input"},
        {"conout$.txt", "\"conout$.txt\" is the name of a Windows device (CONOUT$)",
         "the console's output, any case, with an extension"},
        {"com7", "\"com7\" is the name of a Windows device (COM7)", "a serial port"},
        {"LPT9.dat", "\"LPT9.dat\" is the name of a Windows device (LPT9)", "a printer port"},
        {"com\xC2\xB9.txt", "\"com\xC2\xB9.txt\" is the name of a Windows device (COM\xC2\xB9)",
         "a superscript digit counts as one"},
        {"a:b.txt", "\"a:b.txt\" holds \":\", which Windows does not allow in a name",
         "a stream of a"},
        {"q?.txt", "\"q?.txt\" holds \"?\", which Windows does not allow in a name",
         "a wildcard"},
        {"star*", "\"star*\" holds \"*\", which Windows does not allow in a name", "a wildcard"},
        {"back\\slash.txt",
         "\"back\\slash.txt\" holds \"\\\", which Windows does not allow in a name",
         "a separator"},
        {"<a>", "\"<a>\" holds \"<\", which Windows does not allow in a name", "a redirection"},
        {"b>", "\"b>\" holds \">\", which Windows does not allow in a name", "a redirection"},
        {"say \"hi\"", "\"say \"hi\"\" holds \"\"\", which Windows does not allow in a name",
         "a quotation mark"},
        {"pipe|d", "\"pipe|d\" holds \"|\", which Windows does not allow in a name", "a pipe"},
        {"line\nbreak",
         "\"line\\x0Abreak\" holds the control character 0x0A, which Windows does not allow "
         "in a name",
         "a newline, shown on one line"},
        {std::string("nul\0byte", 8),
         "\"nul\\x00byte\" holds the control character 0x00, which Windows does not allow in "
         "a name",
         "a zero byte"},
        {"tab\tbed", "\"tab\\x09bed\" holds the control character 0x09, which Windows does not "
                     "allow in a name",
         "a tab"},
        {"trail.", "\"trail.\" ends in a dot, which Windows takes off the name",
         "a dot at the end"},
        {"trail ", "\"trail \" ends in a space, which Windows takes off the name",
         "a space at the end"},
        {"..", "\"..\" ends in a dot, which Windows takes off the name", "the parent's name"},
        {"sub ", "\"sub \" ends in a space, which Windows takes off the name", "a folder's name"},
        {std::string(255, 'n'), "", "as long as a name may be"},
        {repeated("\xC3\xA9", 255), "", "255 characters of two bytes each"},
        {std::string(256, 'n'),
         "\"" + std::string(256, 'n') + "\" is 256 characters long, and Windows takes at most "
                                         "255 in a name",
         "one character too many"},
        {std::string(127, 'n') + repeated(emoji, 64), "",
         "a character beyond U+FFFF counts twice: 127 and 128 are 255"},
        {std::string(128, 'n') + repeated(emoji, 64),
         "\"" + std::string(128, 'n') + repeated(emoji, 64) +
             "\" is 256 characters long, and Windows takes at most 255 in a name",
         "and 128 and 128 are one too many"},
    };
    // The first text in a row is both the input and the quoted part of the message, with control
    // characters written as \x and two digits so that the message stays on one line.
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(pm::windowsNameFault(row.name), row.fault) << pm::windowsNameShown(row.name);
    }
    // The literals are split because a hexadecimal escape takes all the hex digits that follow it:
    // "\x1Fb" in one piece would be a single escape that also takes the "b". The byte 0x7F comes
    // back unchanged.
    EXPECT_EQ(pm::windowsNameShown("a\x1F" "b\x7F" "c"), "a\\x1Fb\x7F" "c")
        << "only the control characters below a space are written out";
}

// A name the author types, or a session variable's value gives, is made as
// Windows makes it: without the dots and spaces that end it, as every later
// use of the path takes it ("Acme Inc." is the folder "Acme Inc"). What is
// left must still be a name Windows creates. A shortcut is the file of its
// name and ".lnk", whatever ends the name.
TEST(WindowsFileNames, TypedNamesAreJudgedAsWindowsMakesThem)
{
    // The common end of the messages about refused characters; the rows put the quoted name and
    // the character in front of it.
    const std::string notAllowed = ", which Windows does not allow in a name";
    // Each name is judged twice, because the two results can differ. 255 letters and three dots
    // are fine as a made name, which loses the dots, but the shortcut keeps them and adds four
    // characters: 255 + 3 + 4 = 262. 256 letters and one dot fail both ways, as 256 characters
    // when made and as 256 + 1 + 4 = 261 for the shortcut. 251 letters are the most a shortcut can
    // have, since ".lnk" brings them to 255.
    const struct
    {
        std::string name;
        std::string made;
        std::string shortcut;
        const char *why;
    } rows[] = {
        {"Acme Inc.", "", "", "a company's name"},
        {"Smith & Sons, Ltd.", "", "", "another"},
        {"Co.", "", "", "a short one"},
        {"Tools ", "", "", "a final space"},
        {"Help for Pellmoor Sample.", "", "", "a sentence"},
        {"v1.0..", "", "", "dots at the end"},
        {"...", "\"...\" is only dots and spaces, which Windows takes off the end of a name, "
                "leaving none",
         "", "nothing but dots: no name is left, while \"....lnk\" is a file"},
        {". .", "\". .\" is only dots and spaces, which Windows takes off the end of a name, "
                "leaving none",
         "", "dots and spaces"},
        {"CON.", "\"CON.\" is the name of a Windows device (CON)",
         "\"CON.\" is the name of a Windows device (CON)", "a device is one with a final dot"},
        {"nul ", "\"nul \" is the name of a Windows device (NUL)",
         "\"nul \" is the name of a Windows device (NUL)", "and with a final space"},
        {"a:b.", "\"a:b.\" holds \":\"" + notAllowed, "\"a:b.\" holds \":\"" + notAllowed,
         "a stream's colon stays"},
        {std::string(255, 'n') + "...", "", "\"" + std::string(255, 'n') + "....lnk\" is 262 "
                                            "characters long, and Windows takes at most 255 in a "
                                            "name",
         "255 characters before the dots Windows takes off"},
        {std::string(256, 'n') + ".",
         "\"" + std::string(256, 'n') + ".\" is 256 characters long, and Windows takes at most "
                                         "255 in a name",
         "\"" + std::string(256, 'n') + "..lnk\" is 261 characters long, and Windows takes at "
                                         "most 255 in a name",
         "too long without its dot"},
        {std::string(251, 'n'), "", "", "a shortcut's file of 255 characters"},
        {"", "", "", "no name at all"},
    };
    // The messages quote the name with its final dots even where the length given is counted
    // without them, so that the user recognises what was typed.
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(pm::windowsMadeNameFault(row.name), row.made) << pm::windowsNameShown(row.name);
        EXPECT_EQ(pm::windowsShortcutNameFault(row.name), row.shortcut)
            << pm::windowsNameShown(row.name);
    }
    // A name partly the author's: the fault of what is judged, told of the
    // name as written.
    EXPECT_EQ(pm::windowsMadeNameFault("Uninstall_ a|b", "Uninstall: a|b"),
              "\"Uninstall: a|b\" holds \"|\"" + notAllowed);
    // The result leaves out the name, so a caller can put its own subject before "holds". Only
    // characters are judged here: the final dot of "Acme Inc." gives no fault.
    EXPECT_EQ(pm::windowsRefusedCharacter("ok?"), "holds \"?\"" + notAllowed);
    EXPECT_EQ(pm::windowsRefusedCharacter("Acme Inc."), "");

    // A folder a path leads through: the path loses only one final dot of
    // it, so a name that ends in a space or in more dots is made as another
    // folder than the paths through it reach.
    const std::string through =
        ": Windows makes the folder without it, but a path through the folder loses only a "
        "single final dot";
    // The rule compares two readings of one name. "Acme Inc." loses its dot both when the folder
    // is made and when a path leads through it, so the two agree. "v1.0.." is made as "v1.0" but
    // looked up as "v1.0.", and "Sub ." is made as "Sub" but looked up as "Sub ", so both are
    // refused. The message quotes the whole run of final dots and spaces. A name that leaves
    // nothing or is a device gets the same text as from windowsMadeNameFault.
    const struct
    {
        std::string name;
        std::string fault;
        const char *why;
    } folders[] = {
        {"Acme Inc.", "", "a company's name"},
        {"Smith & Sons, Ltd.", "", "another"},
        {"Co.", "", "a short one"},
        {"bin", "", "a plain one"},
        {"Tools ", "\"Tools \" ends in \" \"" + through, "a final space"},
        {"v1.0..", "\"v1.0..\" ends in \"..\"" + through, "two final dots"},
        {"Sub .", "\"Sub .\" ends in \" .\"" + through, "a space before the final dot"},
        {"...", "\"...\" is only dots and spaces, which Windows takes off the end of a name, "
                "leaving none",
         "nothing but dots"},
        {"CON.", "\"CON.\" is the name of a Windows device (CON)", "a device"},
    };
    for (const auto &row : folders) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(pm::windowsFolderNameFault(row.name), row.fault) << row.name;
    }
    // The first argument is judged and the second is quoted: the final space belongs to the value
    // "My App ", while the message shows the variable that the author wrote.
    EXPECT_EQ(pm::windowsFolderNameFault("My App ", "%ProductName%"),
              "\"%ProductName%\" ends in \" \"" + through)
        << "told of the name as written";
}

// One name to Windows: what one folder of the installing machine holds
// under either spelling. Each row's texts are one name; the next row's are
// another.
TEST(WindowsFileNames, PathsAreFoldedAsWindowsFoldsThem)
{
    // The spellings of a row must all fold to the same text, and the folded text can be traced
    // step by step. In "%AppFolder%\x\..\..\sub" the first ".." cancels "x", while the second
    // stays because the folder behind the variable is unknown. After "C:" a ".." is simply
    // dropped. The last name of a path loses all its final dots and spaces, so "Sub .. " becomes
    // "SUB", but a name in the middle loses a single dot, so "Tools..\x" becomes "TOOLS.\X".
    const struct
    {
        std::vector<std::string> spellings;
        std::string folded;
        const char *why;
    } rows[] = {
        {{"%AppFolder%\\Sub", "%AppFolder%\\sub", "%AppFolder%/SUB/", "%AppFolder%\\Sub.",
          "%AppFolder%\\Sub .. ", "%AppFolder%\\.\\Sub", "%AppFolder%\\x\\..\\Sub",
          "%AppFolder%\\\\Sub", "%AppFolder%\\x.\\..\\Sub"},
         "%AppFolder%\\SUB",
         "letter case, final dots and spaces, \".\" and \"..\", doubled separators"},
        {{"%APPFOLDER%\\Sub"}, "%APPFOLDER%\\SUB",
         "a session variable's name keeps its case: the setup replaces only its own spelling"},
        {{"%AppFolder%\\..\\Sub", "%AppFolder%\\x\\..\\..\\sub"}, "%AppFolder%\\..\\SUB",
         "\"..\" after a variable leads where the variable's value does"},
        {{"Sub", "x\\..\\Sub", "sub."}, "SUB", "a relative path"},
        {{"..\\Sub"}, "..\\SUB", "\"..\" at the start of a relative path stays"},
        {{"C:\\Program Files\\App", "c:/program files/app/", "C:\\..\\Program Files\\App"},
         "C:\\PROGRAM FILES\\APP", "a drive is a root \"..\" does not climb above"},
        {{"\\\\server\\share\\x", "\\\\SERVER\\share\\..\\X"}, "\\\\SERVER\\SHARE\\X",
         "a network share is a root too, its two separators kept"},
        {{"caf\xC3\xA9.txt", "CAF\xC3\x89.TXT"}, "CAF\xC3\x89.TXT",
         "letters beyond ASCII as the one case rule folds them"},
        {{"a%b", "A%B"}, "A%B", "a lone \"%\" is no variable"},
        {{"%AppFolder%\\Sub \\x", "%AppFolder%\\sub .\\X"}, "%AppFolder%\\SUB \\X",
         "a path through a folder keeps the space that ends its name"},
        {{"%AppFolder%\\Tools..\\x"}, "%AppFolder%\\TOOLS.\\X",
         "and all but one of the dots"},
        {{"%AppFolder%\\Acme Inc.\\x", "%AppFolder%\\acme inc\\X"}, "%AppFolder%\\ACME INC\\X",
         "a single final dot of a folder goes"},
        {{"%AppFolder%\\Sub \\", "%AppFolder%\\Sub .\\"}, "%AppFolder%\\SUB ",
         "a path that ends in a separator leads through its last name"},
    };
    // The trace names the row and the message names the spelling, which together point to the one
    // input that folds differently.
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        for (const std::string &spelling : row.spellings)
            EXPECT_EQ(pm::windowsFoldedPath(spelling), row.folded) << spelling;
    }
    // A folder that files are put in: every name of it is one a path leads
    // through.
    EXPECT_EQ(pm::windowsFoldedFolder("%AppFolder%\\Sub "), "%AppFolder%\\SUB ");
    // The separator at the end goes, and with it the one final dot that a path through the folder
    // would lose.
    EXPECT_EQ(pm::windowsFoldedFolder("%AppFolder%\\Sub.\\"), "%AppFolder%\\SUB");
    // An empty folder stays empty and does not turn into a root or a lone separator.
    EXPECT_EQ(pm::windowsFoldedFolder(""), "");
}

// The names of a target path the build knows whole: after its last session
// variable, or after its root.
TEST(WindowsFileNames, TheNamesAfterTheLastVariableAreKnownWhole)
{
    // Joins the two parts of each WholeName with a bar, so that a list of them can be compared and
    // printed as plain strings. The bar cannot be mistaken for part of a path here, because the
    // paths below hold none.
    const auto names = [](std::string_view path) {
        std::vector<std::string> found;
        for (const pm::WholeName &name : pm::windowsWholeNames(path))
            found.push_back(std::string(name.before) + "|" + std::string(name.name));
        return found;
    };
    using Names = std::vector<std::string>;
    // The text before a name runs from the start of the path and includes the separator, so for
    // "CON" it also holds the folder "a".
    EXPECT_EQ(names("%AppFolder%\\a\\CON"),
              (Names{"%AppFolder%\\|a", "%AppFolder%\\a\\|CON"}));
    // "a:b%Sub%" is left out although it holds a refused character: part of it comes from a
    // variable, so only "x" behind the last variable is known whole.
    EXPECT_EQ(names("%AppFolder%\\a:b%Sub%\\x"), (Names{"%AppFolder%\\a:b%Sub%\\|x"}));
    EXPECT_EQ(names("%AppFolder%"), Names{});
    // ".", ".." and the empty piece between two separators give no names, but they stay in the
    // text before the next one.
    EXPECT_EQ(names("%AppFolder%\\.\\..\\\\x"), (Names{"%AppFolder%\\.\\..\\\\|x"}));
    // The drive is a root and gives no name of its own.
    EXPECT_EQ(names("C:\\Apps\\x"), (Names{"C:\\|Apps", "C:\\Apps\\|x"}));
    // The server and the share together form the root, so the first name is the one after them.
    EXPECT_EQ(names("\\\\server\\share\\x"), (Names{"\\\\server\\share\\|x"}));
    EXPECT_EQ(names("uninstall.xml"), (Names{"|uninstall.xml"}));

    // The length starts right behind the last variable and includes the separator: "\abc" is 4.
    // Without a variable the whole path counts, so "C:\abc" is 6.
    EXPECT_EQ(pm::windowsKnownLength("%AppFolder%\\abc"), 4u);
    EXPECT_EQ(pm::windowsKnownLength("C:\\abc"), 6u);
    // The separator counts 1, the four-byte character 2 and the accented letter 1, which makes 4.
    EXPECT_EQ(pm::windowsKnownLength("%A%\\\xF0\x9F\x98\x80\xC3\xA9"), 4u)
        << "a character beyond U+FFFF counts twice";
}
