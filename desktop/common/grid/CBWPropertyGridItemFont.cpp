#include "desktop/common/grid/CBWPropertyGridItemFont.h"

#include "desktop/common/core/grid/PropertyGridText.h"
#include "desktop/common/dialogs/CBWFontDialog.h"

#include "foundation/records/BWFont.h"

#include <QLineEdit>

#include <optional>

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
    // The dialog changes a copy: the font edited belongs to the row's owner,
    // which may have let it go with the row while the dialog ran.
    RunRowDialog(
        [font = *m_pFont](QWidget *parent) mutable -> std::optional<CBWFont> {
            CBWFontDialog dialog(font, parent);
            if (dialog.exec() != QDialog::Accepted)
                return std::nullopt;
            dialog.GetFont(font);
            return font;
        },
        [this](const CBWFont &chosen) {
            *m_pFont = chosen;
            return pm::fontValueText(*m_pFont);
        });
}
