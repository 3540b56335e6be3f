#pragma once

#include "project/screens/drawing/ScreenGeometry.h"

#include <QWidget>

#include <functional>
#include <string>
#include <string_view>

class QLineEdit;
class QPlainTextEdit;

namespace pm {

class MaskedLineEdit;

// The edit window of the edit fields and scrolling texts: a one-line edit (on
// the masked-edit kit) or a multi-line one, chosen when the window is made.
// Texts and positions are the desktop's: lines end in CR LF and a line end
// counts two characters.
class EditBox : public QWidget
{
public:
    explicit EditBox(QWidget *parent = nullptr);

    struct Setup
    {
        bool multiline = false;
        bool password = false;
        // 0 left, 1 centre, 2 right.
        int align = 0;
        bool rightToLeft = false;
        bool verticalScroll = false;
        bool horizontalScroll = false;
        bool readOnly = false;
    };
    void BuildEditor(const Setup &setup);

    bool IsMultiline() const { return m_multi != nullptr; }
    MaskedLineEdit *Line() const { return m_line; }
    QPlainTextEdit *Multi() const { return m_multi; }
    QWidget *Editor() const;

    std::string EditText() const;
    // Changes the text without reporting it as the user's.
    void SetEditText(std::string_view text);
    int TextLength() const;
    void SetSelection(int start, int end);
    void ReplaceSelection(std::string_view text);
    void ScrollToCaret();
    void SelectAllText();
    void SetEditReadOnly(bool readOnly);
    bool IsEditReadOnly() const;
    void SetLimit(int limit);
    // The field's colours; a read-only or disabled field shows the button face.
    void SetEditColours(Colour background, Colour text);
    void SetSelectAllOnFocus(bool select);

    // Every change the user makes (not the program's).
    std::function<void()> onUserEdit;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void applyPalette();
    // A desktop position as a position of the editor's own text.
    int toEditorPosition(int position) const;

    MaskedLineEdit *m_line = nullptr;
    QPlainTextEdit *m_multi = nullptr;
    Colour m_background = 0xFFFFFF;
    Colour m_text = 0;
    int m_programmatic = 0;
    std::string m_lastText;
    bool m_selectAllOnFocus = false;
};

} // namespace pm
