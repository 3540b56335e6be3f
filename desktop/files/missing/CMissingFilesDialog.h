#pragma once

#include "project/files/MissingFilesRepair.h"

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class QListWidget;
class QPushButton;

// The files a scan added whose sources are not on this machine. The author
// locates one of them, and every listed file found in the same folder is
// repaired; the dialog closes by itself when none is left. Closing it with
// files still listed asks whether they leave the project: the entries that
// stay in `missing` afterwards are the ones the caller removes.
class CMissingFilesDialog : public QDialog
{
    Q_OBJECT

public:
    // The file the author chose in the locate dialog, or an empty text.
    using ChooseFile = std::function<QString(QWidget *parent, const QString &title,
                                             const QString &startFolder, const QString &name)>;

    static constexpr const char *kCaption = "Missing Files";
    static constexpr const char *kInstructions =
        "The source files below could not be found on this computer. Select a file and "
        "click Locate to show where it is; every listed file in the same folder is found "
        "with it. Files still listed when you close this window can be removed from the "
        "project.";

    CMissingFilesDialog(std::vector<CSetupFileData *> &missing,
                        pm::MissingFilesRepair::ReadFileInfo readFileInfo,
                        QWidget *parent = nullptr);

    // Called after entries were repaired (the document's views refresh).
    std::function<void()> m_refreshViews;
    // The locate dialog: by default a file dialog in the home folder that
    // shows only files of the selected name.
    ChooseFile m_chooseFile;

    // Locate for the selected line (Locate button, double click).
    void OnLocate();

    QListWidget *List() const { return m_list; }
    QPushButton *LocateButton() const { return m_locate; }
    QPushButton *CloseButton() const { return m_close; }

public slots:
    // Close, Esc and the window's close box: asks before the entries still
    // listed leave the project.
    void done(int result) override;

private:
    void FillList();
    static QString ChooseInFileDialog(QWidget *parent, const QString &title,
                                      const QString &startFolder, const QString &name);

    pm::MissingFilesRepair m_repair;
    QListWidget *m_list;
    QPushButton *m_locate;
    QPushButton *m_close;
    bool m_closing = false;
};
