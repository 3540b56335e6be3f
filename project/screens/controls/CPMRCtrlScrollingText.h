#pragma once

#include "project/screens/controls/CPMRCtrlBase.h"
#include "project/screens/windows/HtmlViewWindow.h"
#include "project/screens/windows/ScrollingTextWindow.h"

#include <cstdint>
#include <memory>
#include <string>

// A scrolling text area on a screen: plain text in an edit window, or HTML in
// an HTML view. The text is given in the language tables or read from a file
// named there. The HTML view shows the text it is handed and nothing else:
// it never navigates, so a file is shown through the text read from it and
// an address is never opened.
class CPMRCtrlScrollingText : public CPMRCtrlBase
{
public:
    // What GetWindowKind answers.
    enum WindowKind { kNoWindow = -99, kEditWindow = 1, kHtmlWindow = 2 };

    CPMRCtrlScrollingText();
    ~CPMRCtrlScrollingText() override;

    static const pm::ArchiveClass &archiveClass();
    const pm::ArchiveClass &runtimeClass() const override { return archiveClass(); }

    // The base part, then record version 1, IsHTML, TextAlign, VertScroll,
    // HorizScroll, RTLReadingOrder, Style, ReadOnly, SpecifyType and Variable.
    void Serialize(pm::Archive &ar) override;
    // Also takes a "FilePath" of files from older versions (never written).
    bool LoadXml(CXmlDocument &doc) override;
    bool SaveXml(CXmlDocument &doc, bool withRect) const override;
    void SetVisible(bool visible) override;
    void SetEnabled(bool enabled) override;
    // On a Custom or Custom Progress screen the text (or the file's text, or
    // the file's error) is taken from the screen's language tables first.
    bool CreateWnd(pm::ScreenParentWindow *parent, CPMRScreenBase *screen, pm::Point offset,
                   pm::Point origin) override;
    void DestroyWnd() override;
    // In the screen editor an HTML text is loaded again on every paint.
    void Draw(pm::ScreenWindow *window, pm::ScreenCanvas &dc, pm::Point origin) override;
    pm::ScreenWindow *GetWnd() const override;
    void SetText(std::string_view text) override;
    // The base behaviour, then an empty file-name message for this control.
    void InitDefaultText(CPMRScreenBase *screen) override;
    void RemoveMessages(CPMRScreenBase *screen) override;
    void MoveXmlFilePathToLanguages(CPMRScreenBase &screen) override;

    // 2: HTML with a live view; 1: plain text with a live edit window; else -99.
    int GetWindowKind() const;
    const pm::ScreenFont &GetFont(CPMRScreenBase *screen);
    // The live edit window's text, else Text (an HTML view shows Text).
    std::string GetCurrentText() const;
    // Switches between plain text (1) and HTML (2) and makes the window again
    // under the remembered parent and screen.
    void SetHtmlMode(int kind);
    // Replaces the live view's document by the text; nothing when the view
    // has no document, after one short wait.
    void LoadHtml(std::string_view text);
    // Called when the view's blank page has finished loading: a pending HTML
    // text is loaded now and the flag cleared. False when nothing waited.
    bool LoadPendingHtml();
    // Plain text only: appends a piece (with a line break when asked) and
    // scrolls to it when asked.
    void AppendText(std::string_view text, bool newLine, bool scroll);
    // Adds "IDS_CTRL_SCROLLTEXT_FILE" with the file name to every language
    // table of the owning screen, as a new entry in each.
    void AddFileMessage(std::string_view fileName);
    // The message id of the control's file name.
    std::string GetFileMessageId() const;
    const std::string &GetText() const { return m_Text; }
    pm::ScrollingTextWindow *GetEditWindow() const { return LiveWindow(m_pEditWnd); }
    pm::HtmlViewWindow *GetBrowserWindow() const { return LiveWindow(m_pBrowserWnd); }

    // The text as an HTML document: unchanged when it holds "<HTML" in any
    // letter case, else wrapped in "<html>" and "<//html>" lines.
    static std::string WrapHtml(std::string_view text);

    std::int32_t m_IsHTML = 0;
    // 0 left, 1 centre, 2 right (plain text).
    std::int32_t m_TextAlign = 0;
    std::int32_t m_VertScroll = 1;
    std::int32_t m_HorizScroll = 0;
    std::int32_t m_RTLReadingOrder = 0;
    // 1 multi-line, anything else one line.
    std::int32_t m_Style = 1;
    std::int32_t m_ReadOnly = 0;
    // 1: the text comes from the language tables; 0: from a file.
    std::int32_t m_SpecifyType = 1;
    std::string m_Text;
    // A session variable of the control; only stored.
    std::string m_Variable;
    // The file to read.
    std::string m_FilePath;
    // Set when "FilePath" was read from XML (files of older versions).
    std::int32_t m_bFilePathFromXml = 0;
    // An HTML text waits for the view's blank page to finish loading.
    std::int32_t m_bHtmlPending = 0;

private:
    bool createHtmlView(const pm::Rect &rect);
    bool createEditWindow(CPMRScreenBase &screen, const pm::Rect &rect);
    std::uint32_t editStyle() const;

    pm::ScreenFont m_Font;
    std::unique_ptr<pm::ScrollingTextWindow> m_pEditWnd;
    std::unique_ptr<pm::HtmlViewWindow> m_pBrowserWnd;
    pm::ScreenParentWindow *m_pParentWnd = nullptr;
};

// What ReadTextFileToString answers.
enum ScrollingTextFileResult {
    kTextFileRead = 0,
    kTextFileNotFound = 1,
    kTextFileCannotOpen = 2,
    kTextFileTooLarge = 3,
};

// Reads a whole text file, a path of the project found as the project's
// services find it (decoded as the program reads text files; larger
// than 10 MB is refused). 0 with the text, else 1 not found, 2 cannot be
// opened, 3 too large; `text` is left alone on failure. Zero characters are
// left out, as a text window cannot show them.
int ReadTextFileToString(std::string_view path, std::string &text);
// The text shown in place of a file that could not be read, for a result of
// ReadTextFileToString; a file behind another user's link names the link and
// its owner.
std::string ScrollingTextFileError(int result, std::string_view path);
