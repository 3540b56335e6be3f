#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

#include <string>

// A picture file shown in an area (the error report's header, the wizards'
// side pictures): loaded on the first paint and fitted to the area, again
// when its size changes, outlined with a one-pixel black
// border unless that is switched off. The file is read as every file the
// program reads (another user's link on its way is refused). A file that
// does not exist leaves only the border; one that cannot be read or holds no
// picture says why in the area (and its tool tip).
class CStaticImage : public QWidget
{
    Q_OBJECT

public:
    explicit CStaticImage(QWidget *parent = nullptr);
    ~CStaticImage() override;

    // The owner sets the file before the control is first painted.
    void SetFileName(const QString &fileName)
    {
        m_strFileName = fileName;
        FreeImage();
    }
    const QString &GetFileName() const { return m_strFileName; }
    void SetBorder(bool border) { m_bBorder = border; }
    // Loads the file, resampled to the client size when its size differs.
    void LoadImage();
    void FreeImage();
    bool IsLoaded() const { return m_bLoaded; }
    const QImage &Image() const { return m_image; }
    // Why the file is not shown ("Cannot show <file>: <reason>"); empty while
    // it is, and when there is no file to show.
    const QString &Problem() const { return m_problem; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void setProblem(const QString &reason);

    QString m_strFileName;
    bool m_bBorder = true;
    QImage m_image;
    bool m_bLoaded = false;
    QString m_problem;
};

namespace pm {

// The band on the left of a wizard's pages: the data folder's picture at the
// wizards' width, fitted to the band's height, without a border; without the
// file the band stays empty.
CStaticImage *newPictureBand(const std::string &picturePath, QWidget *parent);

} // namespace pm
