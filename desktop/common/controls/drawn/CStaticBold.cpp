/*
 * Makes a label bold by changing only its font's weight; family and size stay.
 */
#include "desktop/common/controls/drawn/CStaticBold.h"

CStaticBold::CStaticBold(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    MakeBold(*this);
}

void CStaticBold::MakeBold(QLabel &label)
{
    QFont font = label.font();
    font.setWeight(QFont::Bold);
    label.setFont(font);
}
