#pragma once

#include <QAbstractButton>
#include <QImage>

// A button drawn from images (the start-up dialog's): one image for each of
// normal, hover, pressed and disabled, over the part of the parent's
// background it covers. A state without an image shows only the background.
class CBWISImageButton : public QAbstractButton
{
    Q_OBJECT

public:
    enum State { Normal = 0, Hover = 1, Pressed = 2, Disabled = 3 };

    explicit CBWISImageButton(QWidget *parent = nullptr);

    // The images, loaded by the owner; the normal one gives the button its size.
    void SetImages(const QImage &normal, const QImage &hover, const QImage &pressed,
                   const QImage &disabled);
    // The parent's background image (not owned; may be none): the button draws
    // its part of it under the state image. Without one the parent shows through.
    void SetBackground(const QImage *background);
    // The owner sets Disabled to disable the button: it ignores clicks and
    // keeps the arrow cursor.
    void SetState(int state);
    int GetState() const { return m_nState; }

    QSize sizeHint() const override;

    QImage m_imgNormal;
    QImage m_imgHover;
    QImage m_imgPressed;
    QImage m_imgDisabled;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    void setVisualState(int state);

    const QImage *m_pBackground = nullptr;
    QImage m_backgroundCopy;
    int m_nState = Normal;
};
