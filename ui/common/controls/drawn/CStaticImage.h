#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

// A picture file shown in a fixed area (the error report's header): loaded on
// the first paint and fitted to the area once, outlined with a one-pixel black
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
