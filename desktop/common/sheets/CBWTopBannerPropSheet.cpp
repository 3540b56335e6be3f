/*
 * Reserves a strip above the sheet's layout and paints it white.
 */
#include "desktop/common/sheets/CBWTopBannerPropSheet.h"

#include <QPainter>
#include <QVBoxLayout>

CBWTopBannerPropSheet::CBWTopBannerPropSheet(const QString &caption, QWidget *parent,
                                             int startPage)
    : CBWResizePropSheet(caption, parent, startPage)
{
    // The base reads this when the sheet is shown and closed, so setting it here is early enough.
    m_bKeepPlacement = false;
    SetBannerHeight(m_nBannerHeight);
}

void CBWTopBannerPropSheet::SetBannerHeight(int height)
{
    m_nBannerHeight = height;
    QMargins margins = SheetLayout()->contentsMargins();
    // The default banner of 60 gives a top margin of 66.
    margins.setTop(height + 6);
    SheetLayout()->setContentsMargins(margins);
    update();
}

void CBWTopBannerPropSheet::paintEvent(QPaintEvent *event)
{
    CBWResizePropSheet::paintEvent(event);
    QPainter painter(this);
    painter.fillRect(QRect(0, 0, width(), m_nBannerHeight), Qt::white);
}
