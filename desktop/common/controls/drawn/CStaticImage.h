#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

#include <string>

// A picture file shown in an area (the error report's header, the wizards'
// side pictures): loaded on the first paint and fitted to the area, again
// when its size changes, outlined with a one-pixel black
// border unless that is switched off. A file that does not exist or cannot be
// read leaves only the border.
class CStaticImage : public QWidget
{
    Q_OBJECT

public:
    explicit CStaticImage(QWidget *parent = nullptr);
    ~CStaticImage() override;

    // The owner sets the file before the control is first painted.
    void SetFileName(const QString &fileName) { m_strFileName = fileName; }
    const QString &GetFileName() const { return m_strFileName; }
    void SetBorder(bool border) { m_bBorder = border; }
    // Loads the file, resampled to the client size when its size differs.
    void LoadImage();
    void FreeImage();
    bool IsLoaded() const { return m_bLoaded; }
    const QImage &Image() const { return m_image; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_strFileName;
    bool m_bBorder = true;
    QImage m_image;
    bool m_bLoaded = false;
};

namespace pm {

// The band on the left of a wizard's pages: the data folder's picture at the
// wizards' width, fitted to the band's height, without a border; without the
// file the band stays empty.
CStaticImage *newPictureBand(const std::string &picturePath, QWidget *parent);

} // namespace pm
