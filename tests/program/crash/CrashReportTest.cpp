// The error report without windows: the form, the script's reply, the names
// of exceptions and the records a crash leaves; and the About box's version
// line and the web links.

#include "program/WebLinks.h"
#include "program/crash/CrashHandler.h"
#include "program/crash/CrashRecords.h"
#include "program/crash/CrashReport.h"
#include "foundation/files/SettingsProfile.h"
#include "foundation/net/CBWWinInetPOST.h"

#include "support/RecordingInteraction.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace {

const pm::CrashDescription kCrash{"PMR9 (9.0.0.0): EXCEPTION_ACCESS_VIOLATION (0x1234)",
                                  "Product: Pellmoor 9\r\nVersion: 9.0.0.0\r\n"};

// Returns the value of the first field with this name. The text for an absent field differs from
// an empty value, so a failed comparison shows which of the two happened.
std::string field(const pm::CrashFormFields &form, const std::string &name)
{
    for (const auto &[key, value] : form) {
        if (key == name)
            return value;
    }
    return "<missing>";
}

} // namespace

TEST(CrashReportForm, TheFieldsInTheirOrderWithTheTextsForEmptyBoxes)
{
    const pm::CrashFormFields form = pm::crashReportForm(kCrash, "", "", "Reports Account");
    const std::vector<std::string> names = {"ScoutUserName", "ScoutProject", "ScoutArea",
                                            "Description", "Extra", "Email", "ForceNewBug",
                                            "ScoutDefaultMessage", "FriendlyResponse"};
    // Stops the test on a different count, because the loop below indexes both lists up to the
    // same length. Comparing by position also fixes the order of the fields.
    ASSERT_EQ(form.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(form[i].first, names[i]);
    EXPECT_EQ(field(form, "ScoutUserName"), "Reports Account");
    EXPECT_EQ(field(form, "ScoutProject"), "Pellmoor 9 ScoutSubmit");
    EXPECT_EQ(field(form, "ScoutArea"), "Design");
    EXPECT_EQ(field(form, "Description"), kCrash.summary);
    // The details end in CR LF and the form adds another, so an empty line stands between them and
    // the user's part.
    EXPECT_EQ(field(form, "Extra"), kCrash.details + "\r\nDescription not provided by user.");
    EXPECT_EQ(field(form, "Email"), "EmailAddressNotSupplied");
    EXPECT_EQ(field(form, "ForceNewBug"), "0");
    EXPECT_EQ(field(form, "ScoutDefaultMessage"), "Thank you for your submission.");
    EXPECT_EQ(field(form, "FriendlyResponse"), "0");
}

TEST(CrashReportForm, WhatTheUserTypesStaysInsideItsOwnField)
{
    const pm::CrashFormFields form
        = pm::crashReportForm(kCrash, "it broke;;Email;;x", "a;;ForceNewBug;;1&b=c", "acct");
    // The form holds the typed text unchanged; escaping happens later, in BuildFormData().
    EXPECT_EQ(field(form, "Extra"), kCrash.details + "\r\nit broke;;Email;;x");
    EXPECT_EQ(field(form, "Email"), "a;;ForceNewBug;;1&b=c");
    const std::string body = CBWWinInetPOST::BuildFormData(form);
    // Nine fields, nine "=": nothing the user typed became a separator.
    EXPECT_EQ(std::count(body.begin(), body.end(), '='), 9);
    // Nine pairs need eight separators. The "&" typed into the e-mail box would make a ninth if it
    // were not escaped.
    EXPECT_EQ(std::count(body.begin(), body.end(), '&'), 8);
    // In "a;;ForceNewBug;;1&b=c" the ";" becomes %3b, "&" becomes %26 and "=" becomes %3d. The
    // final "&" is the real separator before the next field.
    EXPECT_NE(body.find("Email=a%3b%3bForceNewBug%3b%3b1%26b%3dc&"), std::string::npos) << body;
}

TEST(CrashReportForm, TheScriptsReplies)
{
    struct Row
    {
        const char *reply;
        const char *text;
        const char *caption;
        pm::MessageIcon icon;
    };
    // Success or Error is found both as the outermost element and inside another one. An Error
    // text gets an introducing line, while a reply with neither element, one that is not XML and
    // an empty one all give the same thanks.
    const Row rows[] = {
        {"<Success>Case 17 opened.</Success>", "Case 17 opened.", "Success",
         pm::MessageIcon::Information},
        {"<?xml version=\"1.0\"?><Reply><Success>Noted.</Success></Reply>", "Noted.", "Success",
         pm::MessageIcon::Information},
        {"<Error>Project unknown</Error>", "The report was not accepted:\nProject unknown",
         "Error", pm::MessageIcon::Error},
        {"<Reply><Other/></Reply>", "Thank you for your submission.", "Success",
         pm::MessageIcon::Information},
        {"not xml at all", "Thank you for your submission.", "Success",
         pm::MessageIcon::Information},
        {"", "Thank you for your submission.", "Success", pm::MessageIcon::Information},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.reply);
        const pm::CrashReply reply = pm::parseCrashReply(row.reply);
        EXPECT_EQ(reply.text, row.text);
        EXPECT_EQ(reply.caption, row.caption);
        EXPECT_EQ(reply.icon, row.icon);
    }
}

TEST(CrashReportForm, NothingIsSentWithoutAnHttpsAddress)
{
    pm::CrashReportSettings settings;
    const pm::CrashFormFields form = pm::crashReportForm(kCrash, "d", "e", "a");
    // Settings fresh from their constructor have no address, which gives a result of its own and
    // not a failed connection.
    EXPECT_EQ(pm::sendCrashReport(form, settings).result, pm::CrashSendResult::NoAddress);
    settings.address = "http://127.0.0.1:9/prodscripts/scoutSubmit.php";
    const pm::CrashSendOutcome plain = pm::sendCrashReport(form, settings);
    // The scheme decides here: the result is NotSecure and not Failed, so the plain address is
    // told apart from a connection that did not work.
    EXPECT_EQ(plain.result, pm::CrashSendResult::NotSecure);
    const pm::CrashReply message = pm::crashSendMessage(plain, settings);
    EXPECT_NE(message.text.find("only over HTTPS"), std::string::npos);
    EXPECT_EQ(message.text.find("Thank you"), std::string::npos);

    // crashSendMessage() works from the outcome and the settings alone, so a failure can be made
    // by hand without a network.
    pm::CrashSendOutcome failed;
    failed.result = pm::CrashSendResult::Failed;
    failed.error = "Could not create HTTP connection: 7";
    EXPECT_EQ(pm::crashSendMessage(failed, settings).text,
              "The report could not be sent:\nCould not create HTTP connection: 7");
}

TEST(CrashReportForm, TheSettingsAndTheirDefaults)
{
    // No file is named or loaded, so the first reading sees an empty profile and returns the
    // defaults.
    pm::IniSettingsProfile profile;
    pm::CrashReportSettings settings = pm::crashReportSettings(profile);
    EXPECT_FALSE(settings.enabled);
    EXPECT_EQ(settings.address, "") << "no report address of its own";
    EXPECT_EQ(settings.caFile, "");
    EXPECT_EQ(settings.account, pm::kDefaultReportAccount);
    ASSERT_TRUE(profile.WriteProfileInt("SubmitErrors", "Enable", 1));
    // The spaces around the address are deliberate: the reading below must give it back trimmed.
    ASSERT_TRUE(profile.WriteProfileString("SubmitErrors", "Address", " https://r.example/s "));
    ASSERT_TRUE(profile.WriteProfileString("SubmitErrors", "Account", "Other"));
    // The settings are read again after the writes, since the earlier reading was taken from the
    // empty profile.
    settings = pm::crashReportSettings(profile);
    EXPECT_TRUE(settings.enabled);
    EXPECT_EQ(settings.address, "https://r.example/s");
    EXPECT_EQ(settings.account, "Other");
}

TEST(CrashReportForm, ExceptionNamesAndTheSignalsTheyStandFor)
{
    EXPECT_STREQ(pm::exceptionName(0xC0000005), "EXCEPTION_ACCESS_VIOLATION");
    EXPECT_STREQ(pm::exceptionName(0x80000001), "EXCEPTION_GUARD_PAGE");
    EXPECT_STREQ(pm::exceptionName(0xC00000FD), "EXCEPTION_STACK_OVERFLOW");
    // An unknown code gives a null pointer, so a caller must check before printing it.
    // exceptionText() returns a readable text for the same code instead.
    EXPECT_EQ(pm::exceptionName(0x12345678), nullptr);
    EXPECT_EQ(pm::exceptionText(0x12345678), "Unknown exception") << "never \"(null)\"";

    struct Row
    {
        int signal;
        int code;
        std::uint32_t exception;
    };
    // The signal alone is not enough: SIGBUS gives 0x80000002 for a misaligned address but
    // 0xC0000006 for BUS_ADRERR, and SIGFPE separates integer from floating-point faults. Both
    // SIGSEGV codes give the same exception. SI_TKILL is the code that a signal sent to a single
    // thread carries, as with abort().
    const Row rows[] = {
        {SIGSEGV, SEGV_MAPERR, 0xC0000005}, {SIGSEGV, SEGV_ACCERR, 0xC0000005},
        {SIGBUS, BUS_ADRALN, 0x80000002},   {SIGBUS, BUS_ADRERR, 0xC0000006},
        {SIGILL, ILL_ILLOPN, 0xC000001D},   {SIGILL, ILL_PRVOPC, 0xC0000096},
        {SIGFPE, FPE_INTDIV, 0xC0000094},   {SIGFPE, FPE_INTOVF, 0xC0000095},
        {SIGFPE, FPE_FLTDIV, 0xC000008E},   {SIGFPE, FPE_FLTINV, 0xC0000090},
        {SIGABRT, SI_TKILL, 0x40000015},
    };
    for (const Row &row : rows)
        EXPECT_EQ(pm::exceptionCodeForSignal(row.signal, row.code), row.exception)
            << row.signal << "/" << row.code;
}

TEST(CrashRecords, ARecordGivesItsSummaryAndDetails)
{
    const std::string record = "Product: Pellmoor 9\r\nVersion: 9.0.0.0\r\n"
                               "Exception: EXCEPTION_ACCESS_VIOLATION (0xc0000005)\r\n"
                               "Address: 0x55d0c0de1234\r\nCode Address: 0x1234\r\n"
                               "Operating System: Linux 6.1.0 x86_64\r\n"
                               "Signal: SIGSEGV (11), code 1, fault address 0x10\r\n"
                               "Backtrace:\r\n./pellmoor(+0x1234)[0x55d0c0de1234]\n"
                               "End of record\r\n";
    const pm::CrashDescription crash = pm::describeCrashRecord(record);
    // The number in parentheses comes from the "Code Address" line (0x1234), not from the
    // exception code 0xc0000005 or the full address 0x55d0c0de1234.
    EXPECT_EQ(crash.summary, "PMR9 (9.0.0.0): EXCEPTION_ACCESS_VIOLATION (0x1234)");
    // The exception line must start right after the product and version lines, which take 21 + 18
    // = 39 characters with their CR LF. So nothing is put before or between them.
    EXPECT_EQ(crash.details.find("Exception: EXCEPTION_ACCESS_VIOLATION (0xc0000005)\r\n"),
              std::string("Product: Pellmoor 9\r\nVersion: 9.0.0.0\r\n").size());
    // In the record this line ends in a bare LF, and the details must turn it into CR LF.
    EXPECT_NE(crash.details.find("./pellmoor(+0x1234)[0x55d0c0de1234]\r\n"), std::string::npos)
        << "every line ends in CR LF";
    // The closing line marks a record as complete and is not part of what gets reported.
    EXPECT_EQ(crash.details.find("End of record"), std::string::npos);

    EXPECT_EQ(pm::describeCrashRecord("").summary, "Unknown error.");
    EXPECT_EQ(pm::describeCrashRecord("").details, "Unknown error.");
}

TEST(CrashRecords, OnlyCompleteRecordsAreOfferedAndStaleEmptyOnesGo)
{
    pm::test::TempDir dir;
    // This folder does not exist yet; installing the handler has to create it.
    const pm::HostPath folder = pm::HostPath::fromNative(dir.file("Crash"));
    {
        // While installed, the record of this process exists, empty.
        const pm::ScopedCrashHandler handler(folder);
        ASSERT_TRUE(handler.status().ok()) << handler.status().message();
        EXPECT_EQ(handler.recordPath(), pm::crashRecordPath(folder, ::getpid()));
        EXPECT_TRUE(pm::completedCrashRecords(folder).empty());
        // Listing the records also clears away stale empty ones, so this checks that it spared the
        // file of a process that is still running.
        EXPECT_TRUE(std::filesystem::exists(handler.recordPath().native()))
            << "a running process's";
        // The first handler is still alive here, so the second must fail to install and report
        // that in its status.
        const pm::ScopedCrashHandler second(folder);
        EXPECT_FALSE(second.status().ok()) << "one handler for the process";
    }
    EXPECT_FALSE(std::filesystem::exists(pm::crashRecordPath(folder, ::getpid()).native()))
        << "a normal end removes the empty record";

    // A pid that cannot run (above the kernel's limit) left an empty record.
    const std::string stale = pm::crashRecordPath(folder, 2147483600).native();
    const pm::HostPath done = pm::crashRecordPath(folder, 2147483601);
    // The call to flush() makes this an expression. Without it the line would declare a stream
    // variable named stale instead of creating the file.
    std::ofstream(stale).flush();
    std::ofstream(done.native()) << "Exception: X (0x1)\r\nEnd of record\r\n";
    // This file ends like a complete record but does not have a record's name, so it must be
    // missing from the list.
    std::ofstream((folder / "notes.txt").native()) << "End of record";
    EXPECT_EQ(pm::completedCrashRecords(folder), std::vector<pm::HostPath>{done});
    // Calling completedCrashRecords() has a side effect: it deleted the empty record whose process
    // is no longer running.
    EXPECT_FALSE(std::filesystem::exists(stale));
}

// The user's folder is this machine's own: a "\" in its name is no separator.
TEST(CrashRecords, TheRecordsOfAFolderWhoseNameHoldsABackslashAreItsOwn)
{
    pm::test::TempDir dir;
    const pm::HostPath folder =
        pm::crashRecordFolder(pm::HostPath::fromNative(dir.file("my\\user")));
    {
        const pm::ScopedCrashHandler handler(folder);
        ASSERT_TRUE(handler.status().ok()) << handler.status().message();
        EXPECT_EQ(handler.recordPath().native(),
                  dir.file("my\\user/Crash Reports/crash-") + std::to_string(::getpid()) + ".txt");
        EXPECT_TRUE(std::filesystem::exists(handler.recordPath().native()));
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("my/user")))
        << "no folder made where the \"\\\" would separate";
    // The folder outlives the handler, so a finished record can be placed in it by hand and must
    // be listed under the same path.
    const pm::HostPath done = pm::crashRecordPath(folder, 2147483601);
    std::ofstream(done.native()) << "Exception: X (0x1)\r\nEnd of record\r\n";
    EXPECT_EQ(pm::completedCrashRecords(folder), std::vector<pm::HostPath>{done});
}

// A record is written only at its own name in the user's own folder: another
// user's link on the way is refused, a link at the record's name is replaced,
// never written through; and a link among the records is no record: it is
// neither offered nor read, and removing it leaves what it leads to.
TEST(CrashRecords, NoRecordIsWrittenOrReadThroughAPlantedLink)
{
    pm::test::TempDir dir;
    const std::string victim = dir.file("victim.txt");
    // The victim holds the text of a complete record. If a link to it were followed, the result
    // would look like a valid record, so the checks below would notice.
    const std::string afterCrash = "Exception: X (0x1)\r\nEnd of record\r\n";
    pm::test::writeBytes(victim, afterCrash);
    std::filesystem::create_directories(dir.file("author"));

    std::string why;
    // When the machine cannot make another user's link, only this part is left out and the rest of
    // the test still runs.
    if (pm::test::makeOthersLink(dir.file("author"), dir.file("shared"), why)) {
        const pm::HostPath folder =
            pm::crashRecordFolder(pm::HostPath::fromNative(dir.file("shared")));
        const pm::ScopedCrashHandler handler(folder);
        EXPECT_FALSE(handler.status().ok());
        // The message must name the refused link in quotes, so that the user can find it.
        EXPECT_NE(handler.status().message().find("\"" + dir.file("shared") + "\""),
                  std::string::npos)
            << handler.status().message();
        // The link leads to "author", so a handler that followed it would have made its folder
        // there.
        EXPECT_FALSE(std::filesystem::exists(dir.file("author/Crash Reports")));
    } else {
        std::cout << "another user's link not tried: " << why << "\n";
    }

    const pm::HostPath folder = pm::crashRecordFolder(pm::HostPath::fromNative(dir.path()));
    std::filesystem::create_directories(folder.native());
    const pm::HostPath own = pm::crashRecordPath(folder, ::getpid());
    // The link is placed at this process's own record name before the handler starts, so
    // installing has to deal with it.
    std::filesystem::create_symlink(victim, own.native());
    {
        const pm::ScopedCrashHandler handler(folder);
        ASSERT_TRUE(handler.status().ok()) << handler.status().message();
        EXPECT_FALSE(std::filesystem::is_symlink(own.native()));
        // Opening the record through the link would have emptied or changed the victim, so its
        // text is compared in full.
        EXPECT_EQ(pm::test::readBytes(victim), afterCrash);
    }
    EXPECT_FALSE(std::filesystem::exists(own.native()));

    const pm::HostPath planted = pm::crashRecordPath(folder, 2147483601);
    std::filesystem::create_symlink(victim, planted.native());
    // The target would count as a complete record, so the list is empty because the entry is a
    // link and not because of what it contains.
    EXPECT_TRUE(pm::completedCrashRecords(folder).empty());
    pm::CrashDescription crash;
    EXPECT_FALSE(pm::readCrashRecord(planted, crash).ok());
    EXPECT_TRUE(pm::removeCrashRecord(planted).ok());
    // is_symlink() looks at the entry itself. exists() would follow a link to the victim and so
    // could not tell a link from its target.
    EXPECT_FALSE(std::filesystem::is_symlink(planted.native()));
    EXPECT_EQ(pm::test::readBytes(victim), afterCrash);
}

TEST(WebLinks, TheVersionLineHasFourNumbers)
{
    EXPECT_EQ(pm::aboutVersionText("9.0.0.0"), "Version: 9.0.0.0");
    EXPECT_EQ(pm::aboutVersionText("9.1.22.3004"), "Version: 9.1.22.3004");
    // With fewer than four parts, or a part that is not a number, the label stands alone and no
    // partial version is shown.
    EXPECT_EQ(pm::aboutVersionText("9.1"), "Version: ");
    EXPECT_EQ(pm::aboutVersionText("9.1.2.x"), "Version: ");
    EXPECT_EQ(pm::aboutVersionText(), "Version: 9.0.0.0") << "the program's own";
}

TEST(WebLinks, PagesOpenFromTheirSettingsAndTellWhenTheyCannot)
{
    pm::RecordingInteraction interaction;
    // While this scope lives, openings and messages go to the recording object, so no browser or
    // window appears.
    const pm::ScopedUserInteraction scope(interaction);
    pm::IniSettingsProfile profile;
    // With no setting stored, the address falls back to the built-in one for that page.
    EXPECT_EQ(pm::webPageAddress(profile, pm::WebPage::Forum),
              pm::defaultWebPageAddress(pm::WebPage::Forum));
    ASSERT_TRUE(profile.WriteProfileString("WebLinks", "Support", "https://help.example/t"));
    EXPECT_EQ(pm::webPageAddress(profile, pm::WebPage::Support), "https://help.example/t");

    EXPECT_TRUE(pm::openWebPage("https://help.example/t"));
    EXPECT_EQ(interaction.openedDocuments, std::vector<std::string>{"https://help.example/t"});
    EXPECT_TRUE(interaction.messages.empty());

    // Makes the next opening fail, so that the warning for the user can be checked.
    interaction.openSucceeds = false;
    EXPECT_FALSE(pm::openWebPage("https://help.example/t"));
    // Exactly one message is required before the first is read, so an empty list ends the test
    // here.
    ASSERT_EQ(interaction.messages.size(), 1u);
    EXPECT_EQ(interaction.messages[0].text, "Could not open Web page:\nhttps://help.example/t");
    EXPECT_EQ(interaction.messages[0].caption, "Open Error");
    EXPECT_EQ(interaction.messages[0].icon, pm::MessageIcon::Warning);

    // A setting that names a file or a program is not a web page.
    interaction.openSucceeds = true;
    // Opening would succeed again at this point, so the address itself must be the reason for the
    // refusal. The count stays at 2: one entry from the successful opening and one from the failed
    // attempt, which is recorded too.
    EXPECT_FALSE(pm::openWebPage("/usr/bin/xterm"));
    EXPECT_EQ(interaction.openedDocuments.size(), 2u);
}
