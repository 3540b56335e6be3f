#pragma once

#include <QDialog>

#include <functional>
#include <string>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

// Asks for the name, description and lists of a screen the author saves to the
// gallery, and checks the name: not empty, no \ / : * ? " < > |, not "." or
// "..", not ending in a dot or a blank; the name of an entry the gallery holds
// already asks before it is overwritten.
class CExportScreenDlg : public QDialog
{
    Q_OBJECT

public:
    // `galleryFolder`: the common screens folder, where saved entries go.
    CExportScreenDlg(std::string galleryFolder, QWidget *parent = nullptr);
    ~CExportScreenDlg() override;

    std::string m_strScreenName;
    std::string m_strDescription;
    // The progress-screen pages: only the two while lists can be ticked.
    bool m_WhileScreens = false;
    // Ticked after OK, as the visibility bits (1, 2, 4, 8, 16, 32).
    int m_Visibility = 0;

    int exec() override;
    QLineEdit *NameEdit() const { return m_name; }
    QPlainTextEdit *DescriptionEdit() const { return m_description; }
    // In the order before, while, after installing, before, while, after
    // uninstalling.
    QCheckBox *ListBox(int index) const { return m_lists[index]; }

public slots:
    void accept() override;

private:
    std::string m_gallery;
    QLineEdit *m_name;
    QPlainTextEdit *m_description;
    QCheckBox *m_lists[6];
};
