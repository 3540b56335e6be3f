#include "desktop/common/controls/drawn/CStaticImage.h"

#include "desktop/common/interaction/QtText.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

CStaticImage::CStaticImage(QWidget *parent) : QWidget(parent) {}

CStaticImage::~CStaticImage()
{
    FreeImage();
}

void CStaticImage::LoadImage()
{
    FreeImage();
    if (m_strFileName.isEmpty() || !QFileInfo(m_strFileName).isFile())
        return;
    // The picture's kind comes from its bytes (".jpi" is a JPEG picture).
    QImageReader reader(m_strFileName);
    reader.setDecideFormatFromContent(true);
    QImage image = reader.read();
    if (image.isNull())
        return;
    if (image.size() != size())
        image = image.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    m_image = image;
    m_bLoaded = true;
}

void CStaticImage::FreeImage()
{
    m_image = QImage();
    m_bLoaded = false;
}

void CStaticImage::paintEvent(QPaintEvent *)
{
    if (!m_bLoaded || m_image.size() != size())
        LoadImage();
    QPainter painter(this);
    if (m_bLoaded)
        painter.drawImage(QPoint(0, 0), m_image);
    if (m_bBorder) {
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

namespace pm {

CStaticImage *newPictureBand(const std::string &picturePath, QWidget *parent)
{
    auto *band = new CStaticImage(parent);
    band->setObjectName(QStringLiteral("PictureBand"));
    band->setFixedWidth(138); // 92 dialog units of the pages
    band->SetBorder(false);
    band->SetFileName(toQString(picturePath));
    return band;
}

} // namespace pm
