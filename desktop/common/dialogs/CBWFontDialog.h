#pragma once

#include <QFontDialog>

class CBWFont;
class QCheckBox;

// The font chooser for a screen's or a control's font: the font dialog with
// scalable fonts only, its effects, and an anti-aliasing check box below
// Underline. A face the system has under another name (Arial on a system
// with its substitute) is shown as the substitute and kept under its own name
// unless the author picks another.
class CBWFontDialog : public QFontDialog
{
    Q_OBJECT

public:
    explicit CBWFontDialog(const CBWFont &font, QWidget *parent = nullptr);

    // The check box's state: set before exec(), taken back on OK only.
    bool m_bAntiAlias = true;
    // Whether the check box is shown.
    bool m_bShowAntiAlias = true;

    int exec() override;
    // The chosen face, size, weight, italic, underline and strike-out, and
    // the anti-alias state, written into `font` (its character set stays).
    void GetFont(CBWFont &font) const;

    QCheckBox *AntiAliasCheck() const { return m_antiAlias; }

    // A description as the dialog shows it, in points at 96 dots per inch.
    static QFont FontOf(const CBWFont &font);

public slots:
    void done(int result) override;

private:
    QCheckBox *m_antiAlias;
    QString m_faceName;
    QString m_shownFamily;
};
