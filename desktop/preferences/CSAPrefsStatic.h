#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

// The caption bar above the Preferences dialog's pages: the button face
// darkening to black towards the left, the page's caption at its left end in
// the caption's font and colour, an optional text at its right end.
class CSAPrefsStatic : public QWidget
{
    Q_OBJECT

public:
    explicit CSAPrefsStatic(QWidget *parent = nullptr);

    void SetFontName(const QString &face) { m_fontName = face; }
    void SetFontHeight(int height) { m_fontHeight = height; }
    void SetFontWeight(int weight) { m_fontWeight = weight; }
    void SetTextColor(const QColor &colour) { m_textColour = colour; }
    void SetConstantText(const QString &text);
    // The caption; the bar is drawn again.
    void SetText(const QString &text);
    QString Text() const { return m_text; }
    QString ConstantText() const { return m_constantText; }
    // The caption's font (the parent's when no face is set).
    QFont CaptionFont() const;

    QSize sizeHint() const override { return {200, 26}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_fontName;
    int m_fontHeight = 12;
    int m_fontWeight = 400;
    QColor m_textColour;
    QString m_text;
    QString m_constantText;
};
