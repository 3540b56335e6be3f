/*
 * Shows one scrolling text across the whole control area. ResetToDefaults creates the control, and
 * CreateScreen finds it again by its ID, gives it the area and chooses its text. That text is
 * either the body message or the contents of a file whose path is itself a message, so each
 * language can name its own file.
 */
#include "project/screens/screens/CPMRScreenScrollingText.h"

#include "project/screens/controls/CPMRCtrlScrollingText.h"
#include "project/screens/screens/FixedScreenControls.h"
#include "project/screens/windows/ScreenWindow.h"

namespace {

constexpr const char *kScrollingBodyMessage = "IDS_CTRL_SCROLLTEXT_BODY";
constexpr const char *kFileMessage = "IDS_CTRL_SCROLLTEXT_FILE";

} // namespace

const pm::ArchiveClass &CPMRScreenScrollingText::archiveClass()
{
    return ScreenArchiveClass<CPMRScreenScrollingText>("CPMRScreenScrollingText",
                                                       CPMRScreenNavigateBtnsBase::archiveClass());
}

// Known before the first archive that names it is read.
static const bool registeredCPMRScreenScrollingText = (CPMRScreenScrollingText::archiveClass(), true);

CPMRScreenScrollingText::CPMRScreenScrollingText()
{
    CPMRScreenScrollingText::ResetToDefaults();
}

CPMRScreenScrollingText::~CPMRScreenScrollingText() = default;

void CPMRScreenScrollingText::ResetToDefaults()
{
    // The base reset comes first; the type code and the control are then added on top of its
    // result.
    CPMRScreenNavigateBtnsBase::ResetToDefaults();
    m_Type = kTypeCode;
    pm::AppendScrollingText(*this, kScrollingTextId, kScrollingBodyMessage, 1);
}

void CPMRScreenScrollingText::GetDefaultMessages(CPMRMessageIDList &list) const
{
    CPMRScreenNavigateBtnsBase::GetDefaultMessages(list);
    SetMessageInList(list, kScrollingBodyMessage, "Insert your text here...");
    SetMessageInList(list, kFileMessage, "");
}

void CPMRScreenScrollingText::CreateScreen(pm::ScreenParentWindow *parent, bool designMode,
                                           pm::Rect rect, std::uint32_t extra)
{
    CPMRScreenNavigateBtnsBase::CreateScreen(parent, designMode, rect, extra);
    auto *text = pm::FindScreenControl<CPMRCtrlScrollingText>(*this, kScrollingTextId);
    // Without a live parent window or the control, its text and rectangle stay as they were.
    if (!parent || !parent->IsWindow() || !text)
        return;
    // This message stays in place when m_SpecifyType is not 0; otherwise the file branch replaces
    // it.
    std::string shown = pm::ScreenMessageText(*this, kScrollingBodyMessage);
    text->m_Rect = m_ControlArea;
    if (text->m_SpecifyType == 0) {
        // The text comes from the file the language table names.
        text->m_FilePath = pm::ScreenMessageText(*this, kFileMessage);
        std::string content;
        // A failed read shows its error in the control instead of the text. Design variables are
        // expanded only in contents that were read.
        const int result = ReadTextFileToString(text->m_FilePath, content);
        shown = result == kTextFileRead ? ExpandDesignVariables(content)
                                        : ScrollingTextFileError(result, text->m_FilePath);
    }
    text->SetText(shown);
}
