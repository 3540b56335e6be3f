#pragma once

#include "platform/UserInteraction.h"

#include <string>
#include <string_view>
#include <vector>

namespace pm {

// Keeps every text it is given; answers as the headless interaction does, and
// can be told to cancel after a number of cancel polls.
class RecordingInteraction : public UserInteraction
{
public:
    struct Message
    {
        std::string text;
        std::string caption;
        MessageIcon icon;
    };

    void showMessage(std::string_view text, std::string_view caption, MessageIcon icon) override;
    bool askYesNo(std::string_view text, std::string_view caption, bool defaultAnswer) override;
    HostPath chooseFile(std::string_view caption, const HostPath &startPath,
                        std::string_view filter, bool forSaving) override;
    void setProgress(std::string_view text, std::int64_t done, std::int64_t total) override;
    bool isCancelled() override;
    void stayResponsive() override { ++responsiveCalls; }
    bool openDocument(const HostPath &path) override
    {
        openedDocuments.push_back(path.native());
        return openSucceeds;
    }
    int openDocumentWithCode(const HostPath &path) override
    {
        return openDocument(path) ? 0 : openFailureCode;
    }
    bool openWebAddress(std::string_view address) override
    {
        openedDocuments.emplace_back(address);
        return openSucceeds;
    }

    std::vector<Message> messages;
    // The documents' host paths and the web addresses opened, in order.
    std::vector<std::string> openedDocuments;
    std::vector<Message> questions;
    std::vector<std::string> progressTexts;
    // -1: never cancel; n: report cancel from the (n+1)-th poll on.
    int cancelAfterPolls = -1;
    int cancelPolls = 0;
    int responsiveCalls = 0;
    // What openDocument and openWebAddress answer.
    bool openSucceeds = true;
    // The shell's code openDocumentWithCode gives when opening fails.
    int openFailureCode = 31;
};

} // namespace pm
