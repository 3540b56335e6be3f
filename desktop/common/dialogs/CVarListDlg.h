#pragma once

#include <QDialog>
#include <QString>

#include <string>
#include <vector>

class QListWidget;

// Lets the author pick one text of a list, as a rule a variable name to
// insert: the standard edit, the property grid's in-place editor and the
// script editor each give it their names and a title ("Insert Variable").
// The list is sorted; the first entry is selected; a double click is OK.
class CVarListDlg : public QDialog
{
    Q_OBJECT

public:
    explicit CVarListDlg(QWidget *parent = nullptr);

    // Set before exec().
    std::vector<std::string> m_List;
    QString m_strTitle = QStringLiteral("Insert Value");
    // The chosen entry after OK.
    std::string m_strSelected;

    int exec() override;
    QListWidget *List() const { return m_list; }

public slots:
    void accept() override;

private:
    QListWidget *m_list;
};
