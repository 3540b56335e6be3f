#include "desktop/common/controls/drawn/CStaticImage.h"

#include "desktop/common/interaction/PlainText.h"
#include "desktop/common/interaction/QtText.h"
#include "platform/HostFile.h"

#include <QPainter>

#include <cerrno>

CStaticImage::CStaticImage(QWidget *parent) : QWidget(parent) {}

CStaticImage::~CStaticImage()
{
    FreeImage();
}

void CStaticImage::LoadImage()
{
    FreeImage();
    if (m_strFileName.isEmpty())
        return;
    // Read as every file the program reads: another user's link on the
    // picture's way is refused, and the area says so.
    std::string bytes;
    const pm::Status read = pm::readWholeFile(pm::HostPath::fromNative(pm::toUtf8(m_strFileName)),
                                              bytes, pm::kImageFileLimit);
    if (!read.ok()) {
        if (read.code() != ENOENT)
            setProblem(pm::toQString(read.message()));
        return;
    }
    // The picture's kind comes from its bytes (".jpi" is a JPEG picture).
    QImage image = QImage::fromData(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    if (image.isNull()) {
        setProblem(QStringLiteral("The file holds no picture this program can show."));
        return;
    }
    if (image.size() != size())
        image = image.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    m_image = image;
    m_bLoaded = true;
}

void CStaticImage::FreeImage()
{
    m_image = QImage();
    m_bLoaded = false;
    if (!m_problem.isEmpty()) {
        m_problem.clear();
        setToolTip({});
    }
}

void CStaticImage::setProblem(const QString &reason)
{
    m_problem = QStringLiteral("Cannot show %1: %2").arg(m_strFileName, reason);
    setToolTip(pm::plainToolTip(m_problem));
}

void CStaticImage::paintEvent(QPaintEvent *)
{
    // A file that could not be read is not read again at every paint; its
    // reason stays shown until the file name is set again.
    if (m_problem.isEmpty() && (!m_bLoaded || m_image.size() != size()))
        LoadImage();
    QPainter painter(this);
    if (m_bLoaded)
        painter.drawImage(QPoint(0, 0), m_image);
    else if (!m_problem.isEmpty())
        painter.drawText(rect().adjusted(4, 4, -4, -4),
                         Qt::AlignCenter | Qt::TextWordWrap, m_problem);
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
