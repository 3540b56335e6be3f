#include "foundation/text/WindowsFileNames.h"

#include <gtest/gtest.h>

#include <string>

// Each name either goes to Windows as it stands ("" expected) or is told
// with what Windows would make of it.
TEST(WindowsFileNames, NamesWindowsCannotCreateAreToldWithTheReason)
{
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
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(pm::windowsNameFault(row.name), row.fault) << pm::windowsNameShown(row.name);
    }
    EXPECT_EQ(pm::windowsNameShown("a\x1F" "b\x7F" "c"), "a\\x1Fb\x7F" "c")
        << "only the control characters below a space are written out";
}
