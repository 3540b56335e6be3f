#pragma once

#include <QDialog>
#include <QString>

#include <string>

class QLineEdit;
class QListWidget;
class QRadioButton;
class QToolButton;

namespace pm {
class FileReferenceProject;
}

// Lets the author pick a file of the project and gives the text by which a
// script or setting refers to it at install time: the destination path of an
// archive or external file, or the temporary path of a primer file. A file
// can be added to the project on the spot. The dialog keeps its size and
// place ("InsertFileRef").
class CInsertFileReferenceDlg : public QDialog
{
    Q_OBJECT

public:
    CInsertFileReferenceDlg(pm::FileReferenceProject &project, QWidget *parent = nullptr);

    // Set before exec(), read after OK.
    int m_nSource = 0; // 0 archive, 1 external, 2 primer files
    std::string m_strFilter = "*.*";
    bool m_bArchiveAllowed = true;
    bool m_bExternalAllowed = true;
    bool m_bPrimerAllowed = true;
    std::string m_strResult;

    int exec() override;
    // Refills the list from the selected source and the filter.
    void FillList();
    // The file dialog, then the file joins the project and is selected.
    void AddFile();

    QListWidget *List() const { return m_list; }
    QRadioButton *SourceButton(int source) const { return m_sources[source]; }
    QLineEdit *FilterEdit() const { return m_filter; }
    QToolButton *AddFileButton() const { return m_add; }

public slots:
    void accept() override;
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void takeData();
    void selectReference(const std::string &reference);

    pm::FileReferenceProject &m_project;
    QRadioButton *m_sources[3];
    QListWidget *m_list;
    QLineEdit *m_filter;
    QToolButton *m_refresh;
    QToolButton *m_add;
    bool m_placed = false;
};
