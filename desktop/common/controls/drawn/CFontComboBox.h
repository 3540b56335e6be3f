#pragma once

#include <QComboBox>
#include <QFont>

// A list of the desktop's scalable outline fonts (no bitmap and no symbol
// fonts), each shown by its name in its own face at 10 points.
class CFontComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit CFontComboBox(QWidget *parent = nullptr);

    // Empties the list and fills it again.
    void FillFonts();
    // The selected entry's font (10 points); its index, -1 when none is selected.
    int GetSelectedFont(QFont &font) const;
    // Whether a family belongs in the list.
    static bool IsListedFamily(const QString &family);
};
