#pragma once

#include <QLabel>

// A text drawn underlined, as a link; its owner answers the click.
class CBWStaticHyperlink : public QLabel
{
    Q_OBJECT

public:
    explicit CBWStaticHyperlink(const QString &text = {}, QWidget *parent = nullptr);

signals:
    void clicked();

protected:
    void changeEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void underline();
};
