/*
 * Declares a page that hands out its two edit widgets, so the sheet showing it moves the text in
 * and out by itself.
 */
#pragma once

#include "desktop/common/sheets/CBWPropertyPage.h"

class QLineEdit;
class QPlainTextEdit;

// A dependency module's name and description.
class CDependencyPropsInfo : public CBWPropertyPage
{
    Q_OBJECT

public:
    static constexpr char kHelpKey[] = "DEPENDENCY_INFORMATION";

    explicit CDependencyPropsInfo(QWidget *parent = nullptr);

    QLineEdit *NameEdit() const { return m_name; }
    QPlainTextEdit *DescriptionEdit() const { return m_description; }

private:
    QLineEdit *m_name;
    QPlainTextEdit *m_description;
};
