#pragma once

#include "desktop/common/sheets/CBWResizePropSheet.h"

// A sheet with a white banner across its top (the wizards): the pages and
// buttons sit below the banner. It keeps no placement.
class CBWTopBannerPropSheet : public CBWResizePropSheet
{
    Q_OBJECT

public:
    explicit CBWTopBannerPropSheet(const QString &caption, QWidget *parent = nullptr,
                                   int startPage = 0);

    void SetBannerHeight(int height);
    int BannerHeight() const { return m_nBannerHeight; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_nBannerHeight = 60;
};
