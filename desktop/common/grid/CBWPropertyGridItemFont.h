#pragma once

#include "desktop/common/grid/PropertyGridItem.h"

class CBWFont;

// A font item: the face name and size ("Arial; 12pt") of a font description
// that its "..." button changes in place through the font dialog.
class CBWPropertyGridItemFont : public pm::PropertyGridItem
{
public:
    CBWPropertyGridItemFont(std::string caption, CBWFont *font);

    CBWFont *GetFont() const { return m_pFont; }
    // Edits `font` from now on and shows it.
    void SetFont(CBWFont *font);

    QWidget *CreateInplaceEditor(QWidget *parent) override;
    void OnInplaceButtonDown() override;

private:
    CBWFont *m_pFont = nullptr;
};
