#pragma once

#include "platform/UserInteraction.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pm {

class SettingsProfile;

// The standard name of an exception code ("EXCEPTION_ACCESS_VIOLATION" for
// 0xC0000005); null for a code without one.
const char *exceptionName(std::uint32_t code);
// The name, or "Unknown exception" for a code without one.
std::string exceptionText(std::uint32_t code);

// Where and how error reports go: the profile's "SubmitErrors" section.
struct CrashReportSettings
{
    bool enabled = false;     // "Enable": the crash handler is installed at start-up
    std::string address;      // "Address": the https address of the report script; none by default
    std::string caFile;       // "CAFile": certificate authorities trusted instead of the system's
    std::string account;      // "Account": the tracker's account name the form carries
};
inline constexpr char kCrashReportSection[] = "SubmitErrors";
inline constexpr char kDefaultReportAccount[] = "Pellmoor Error Reports";
CrashReportSettings crashReportSettings(const SettingsProfile &profile);

// What a crash left: the summary line and the detail text.
struct CrashDescription
{
    std::string summary;
    std::string details;
};

inline constexpr char kNoDescription[] = "Description not provided by user.";
inline constexpr char kNoEmail[] = "EmailAddressNotSupplied";
inline constexpr char kThankYou[] = "Thank you for your submission.";

using CrashFormFields = std::vector<std::pair<std::string, std::string>>;

// The form of one report, field by field: the account, the project, the area,
// the summary, the details followed by the user's description (or
// kNoDescription), the e-mail address (or kNoEmail) and the tracker's
// switches. Every value is a field of its own, whatever it holds.
CrashFormFields crashReportForm(const CrashDescription &crash, std::string_view description,
                                std::string_view email, std::string_view account);

// What the report script answered, to be shown in a message box with the
// caption "Success" (or "Error" when the script refused the report).
struct CrashReply
{
    std::string text;
    std::string caption;
    MessageIcon icon = MessageIcon::Information;
};
// The script's reply: the text of an element "Success" anywhere in it; the
// text of an element "Error" as a refusal; kThankYou for any other answer.
CrashReply parseCrashReply(std::string_view reply);

// How a send ended.
enum class CrashSendResult {
    Sent,        // the script answered; `reply` holds what to show
    NoAddress,   // no report address is set
    NotSecure,   // the address is not https
    Failed,      // the connection or the request failed; `error` says why
};
struct CrashSendOutcome
{
    CrashSendResult result = CrashSendResult::Failed;
    CrashReply reply;
    std::string error;
};
// Sends the form to the settings' address over HTTPS only, the server's
// certificate always checked (against `caFile` when set). Nothing of the
// form is written to any log.
CrashSendOutcome sendCrashReport(const CrashFormFields &form, const CrashReportSettings &settings);
// The message a user sees for the outcome: text, caption, icon.
CrashReply crashSendMessage(const CrashSendOutcome &outcome, const CrashReportSettings &settings);

} // namespace pm
