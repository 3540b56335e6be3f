#include "desktop/common/grid/CBWPropertyGridItemFont.h"

#include "desktop/common/core/grid/PropertyGridText.h"
#include "desktop/common/dialogs/CBWFontDialog.h"

#include "foundation/records/BWFont.h"

#include <QLineEdit>

CBWPropertyGridItemFont::CBWPropertyGridItemFont(std::string caption, CBWFont *font)
    : PropertyGridItem(std::move(caption))
{
    SetFont(font);
}

void CBWPropertyGridItemFont::SetFont(CBWFont *font)
{
    m_pFont = font;
    SetValue(font ? pm::fontValueText(*font) : std::string());
}

QWidget *CBWPropertyGridItemFont::CreateInplaceEditor(QWidget *parent)
{
    // The text is the font's; only the dialog changes it.
    auto *edit = new QLineEdit(parent);
    edit->setFrame(false);
    edit->setReadOnly(true);
    addInplaceButton(edit);
    return edit;
}

void CBWPropertyGridItemFont::OnInplaceButtonDown()
{
    if (!m_pFont)
        return;
    const std::weak_ptr<const void> alive = Guard();
    CBWFontDialog dialog(*m_pFont, DialogParent());
    if (dialog.exec() != QDialog::Accepted || alive.expired())
        return;
    dialog.GetFont(*m_pFont);
    OnValueChanged(pm::fontValueText(*m_pFont));
}
