/*
 * Fills a combo box with the families that pass IsListedFamily(), private ones left out, and keeps
 * each one's QFont as item data for GetSelectedFont() to return.
 */
#include "desktop/common/controls/drawn/CFontComboBox.h"

#include <QFontDatabase>

CFontComboBox::CFontComboBox(QWidget *parent) : QComboBox(parent)
{
    FillFonts();
}

bool CFontComboBox::IsListedFamily(const QString &family)
{
    // isScalable() is also true for bitmap fonts that can be scaled, so those are refused
    // separately.
    if (!QFontDatabase::isScalable(family) || QFontDatabase::isBitmapScalable(family))
        return false;
    const QList<QFontDatabase::WritingSystem> systems = QFontDatabase::writingSystems(family);
    return !systems.contains(QFontDatabase::Symbol);
}

void CFontComboBox::FillFonts()
{
    clear();
    for (const QString &family : QFontDatabase::families()) {
        if (!IsListedFamily(family) || QFontDatabase::isPrivateFamily(family))
            continue;
        QFont face(family, 10);
        addItem(family, face);
        setItemData(count() - 1, face, Qt::FontRole);
    }
}

int CFontComboBox::GetSelectedFont(QFont &font) const
{
    const int index = currentIndex();
    // With nothing selected the caller's font is left as it was.
    if (index < 0)
        return -1;
    font = itemData(index).value<QFont>();
    return index;
}
