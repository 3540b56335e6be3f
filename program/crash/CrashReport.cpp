/*
 * Sends a crash description with the user's remarks to the report address and turns the answer
 * into a message to show. The settings decide whether reports are enabled and where they go; the
 * form is built apart from the sending, so the sender only needs finished fields. An outcome
 * carries a parsed reply when the post went through and an error text when it failed, and the
 * message is chosen from that. The names of the exception codes, which the crash handler also
 * uses, are kept here as well.
 */
#include "program/crash/CrashReport.h"

#include "foundation/files/SettingsProfile.h"
#include "foundation/net/CBWWinInetPOST.h"
#include "foundation/text/CaseFold.h"
#include "foundation/text/NumberTextHelpers.h"
#include "foundation/xml/XmlDocument.h"

#include <charconv>

namespace pm {

namespace {

struct NamedCode
{
    std::uint32_t code;
    const char *name;
};

// The code for an abort, 0x40000015, has no row here, so a record of an abort says "Unknown
// exception".
constexpr NamedCode kExceptionNames[] = {
    {0x80000001, "EXCEPTION_GUARD_PAGE"},
    {0x80000002, "EXCEPTION_DATATYPE_MISALIGNMENT"},
    {0x80000003, "EXCEPTION_BREAKPOINT"},
    {0x80000004, "EXCEPTION_SINGLE_STEP"},
    {0xC0000005, "EXCEPTION_ACCESS_VIOLATION"},
    {0xC0000006, "EXCEPTION_IN_PAGE_ERROR"},
    {0xC0000008, "EXCEPTION_INVALID_HANDLE"},
    {0xC000001D, "EXCEPTION_ILLEGAL_INSTRUCTION"},
    {0xC0000025, "EXCEPTION_NONCONTINUABLE_EXCEPTION"},
    {0xC0000026, "EXCEPTION_INVALID_DISPOSITION"},
    {0xC000008C, "EXCEPTION_ARRAY_BOUNDS_EXCEEDED"},
    {0xC000008D, "EXCEPTION_FLT_DENORMAL_OPERAND"},
    {0xC000008E, "EXCEPTION_FLT_DIVIDE_BY_ZERO"},
    {0xC000008F, "EXCEPTION_FLT_INEXACT_RESULT"},
    {0xC0000090, "EXCEPTION_FLT_INVALID_OPERATION"},
    {0xC0000091, "EXCEPTION_FLT_OVERFLOW"},
    {0xC0000092, "EXCEPTION_FLT_STACK_CHECK"},
    {0xC0000093, "EXCEPTION_FLT_UNDERFLOW"},
    {0xC0000094, "EXCEPTION_INT_DIVIDE_BY_ZERO"},
    {0xC0000095, "EXCEPTION_INT_OVERFLOW"},
    {0xC0000096, "EXCEPTION_PRIV_INSTRUCTION"},
    {0xC00000FD, "EXCEPTION_STACK_OVERFLOW"},
};

// Finds an element of this name at any depth below the cursor's level.
bool findElement(CXmlDocument &doc, std::string_view name, std::string &text, int depth = 0)
{
    // Bounds the recursion, since the nesting depth is set by the server's reply; levels 0 to 64
    // are searched.
    if (depth > 64)
        return false;
    // Depth first: an element's own name is tested before its children. A match returns without
    // leaving the elements entered, so the cursor stays inside the document and a new search must
    // rewind first.
    while (doc.FindNextElement()) {
        if (doc.GetNodeName() == name) {
            text = doc.GetText();
            return true;
        }
        if (doc.EnterElement()) {
            if (findElement(doc, name, text, depth + 1))
                return true;
            doc.LeaveElement();
        }
    }
    return false;
}

// The port written in an https address ("https://host:8443/..."), 0 when
// none is written (the scheme's own).
unsigned addressPort(std::string_view address)
{
    const std::size_t start = address.find("://");
    if (start == std::string_view::npos)
        return 0;
    std::string_view authority = address.substr(start + 3);
    // The host part ends at the first slash, question mark or hash, so a colon in the path or
    // query is not taken for a port.
    authority = authority.substr(0, authority.find_first_of("/?#"));
    const std::size_t bracket = authority.rfind(']');
    const std::size_t colon = authority.rfind(':');
    if (colon == std::string_view::npos || (bracket != std::string_view::npos && colon < bracket))
        return 0;
    const std::string_view digits = authority.substr(colon + 1);
    unsigned port = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
    if (error != std::errc() || end != digits.data() + digits.size() || port > 65535)
        return 0;
    return port;
}

} // namespace

// The crash handler calls this inside a signal handler, so it must keep to a plain table search
// without allocation or locks. The result is a string literal that needs no freeing, or null for
// an unlisted code.
const char *exceptionName(std::uint32_t code)
{
    for (const NamedCode &entry : kExceptionNames) {
        if (entry.code == code)
            return entry.name;
    }
    return nullptr;
}

std::string exceptionText(std::uint32_t code)
{
    const char *name = exceptionName(code);
    return name != nullptr ? name : "Unknown exception";
}

CrashReportSettings crashReportSettings(const SettingsProfile &profile)
{
    CrashReportSettings settings;
    // Reporting stays off until the profile holds a nonzero "Enable".
    settings.enabled = profile.GetProfileInt(kCrashReportSection, "Enable", 0) != 0;
    // Stray spaces are trimmed because a leading one would make the https check in sendCrashReport
    // fail.
    settings.address = std::string(
        trimChars(profile.GetProfileString(kCrashReportSection, "Address", ""), " "));
    settings.caFile = profile.GetProfileString(kCrashReportSection, "CAFile", "");
    settings.account
        = profile.GetProfileString(kCrashReportSection, "Account", kDefaultReportAccount);
    return settings;
}

CrashFormFields crashReportForm(const CrashDescription &crash, std::string_view description,
                                std::string_view email, std::string_view account)
{
    const std::string userText = description.empty() ? kNoDescription : std::string(description);
    const std::string address = email.empty() ? kNoEmail : std::string(email);
    // The details of a full record already end in "\r\n", so the added line end leaves a blank
    // line before the user's text. After "Unknown error." it only ends the line.
    return {
        {"ScoutUserName", std::string(account)},
        {"ScoutProject", "Pellmoor 9 ScoutSubmit"},
        {"ScoutArea", "Design"},
        {"Description", crash.summary},
        {"Extra", crash.details + "\r\n" + userText},
        {"Email", address},
        {"ForceNewBug", "0"},
        {"ScoutDefaultMessage", kThankYou},
        {"FriendlyResponse", "0"},
    };
}

CrashReply parseCrashReply(std::string_view reply)
{
    CXmlDocument doc;
    // The post has already been delivered when this runs, so an empty reply, one that is not XML,
    // or one with neither element still ends in the thank-you message.
    if (!reply.empty() && doc.SetDocument(reply)
        && doc.GetResultKind() == CXmlDocument::ResultOk) {
        std::string text;
        doc.RewindDocument();
        // Looked for first, so a reply holding both elements counts as accepted.
        if (findElement(doc, "Success", text))
            return {text.empty() ? kThankYou : text, "Success", MessageIcon::Information};
        // The failed search has moved the cursor past the elements; without the rewind "Error"
        // would not be found.
        doc.RewindDocument();
        if (findElement(doc, "Error", text)) {
            std::string message = "The report was not accepted";
            message += text.empty() ? "." : ":\n" + text;
            return {message, "Error", MessageIcon::Error};
        }
    }
    return {kThankYou, "Success", MessageIcon::Information};
}

CrashSendOutcome sendCrashReport(const CrashFormFields &form, const CrashReportSettings &settings)
{
    CrashSendOutcome outcome;
    if (settings.address.empty()) {
        outcome.result = CrashSendResult::NoAddress;
        return outcome;
    }
    if (!startsWithNoCase(settings.address, "https://")) {
        outcome.result = CrashSendResult::NotSecure;
        return outcome;
    }
    CBWWinInetPOST post;
    post.SetTimeouts(20, 80);
    post.SetCertificateAuthorities(settings.caFile);
    // The port is passed separately; 0 stands for an address that names none.
    const unsigned port = addressPort(settings.address);
    const int result = post.SendPost(settings.address, form, "", "", port);
    if (result != CBWWinInetPOST::Success) {
        outcome.result = CrashSendResult::Failed;
        outcome.error = post.GetErrorText();
        return outcome;
    }
    outcome.result = CrashSendResult::Sent;
    outcome.reply = parseCrashReply(post.GetResponseText());
    return outcome;
}

CrashReply crashSendMessage(const CrashSendOutcome &outcome, const CrashReportSettings &settings)
{
    switch (outcome.result) {
    case CrashSendResult::Sent:
        return outcome.reply;
    case CrashSendResult::NoAddress:
        return {"No address is set for error reports (\"SubmitErrors\"/\"Address\" in "
                "AppData.ini). The report was not sent.",
                "Error", MessageIcon::Warning};
    case CrashSendResult::NotSecure:
        return {"Error reports are sent only over HTTPS, and this address is not an https "
                "address:\n" + settings.address + "\nThe report was not sent.",
                "Error", MessageIcon::Warning};
    case CrashSendResult::Failed:
        // Leaves the switch for the shared return below, which adds the error text that
        // sendCrashReport stored.
        break;
    }
    return {"The report could not be sent:\n" + outcome.error, "Error", MessageIcon::Error};
}

} // namespace pm
