#pragma once

#include <QLabel>

// A static text shown in the bold version of its font.
class CStaticBold : public QLabel
{
    Q_OBJECT

public:
    explicit CStaticBold(const QString &text = {}, QWidget *parent = nullptr);

    // Gives any label the bold version of its current font.
    static void MakeBold(QLabel &label);
};
