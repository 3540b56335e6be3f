#pragma once

#include "desktop/screens/editor/core/controls/MaskedEditModel.h"

#include <QLineEdit>

#include <functional>

namespace pm {

// A one-line edit on our masked-edit kit: with a mask, typing goes through the
// kit (characters that fit their position, literals stepped over, prompts in
// empty positions); without one it is a plain line edit. It tells its owner
// of every change the user makes and may select its whole text when it gets
// the focus.
class MaskedLineEdit final : public QLineEdit
{
public:
    explicit MaskedLineEdit(QWidget *parent = nullptr);

    MaskedEditModel &Mask() { return m_mask; }
    // Shows the kit's text (after SetMask and SetInputData).
    void ShowMaskedText();

    std::function<void()> onUserEdit;
    bool selectAllOnFocus = false;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    void typeText(const QString &text);

    MaskedEditModel m_mask;
};

} // namespace pm
