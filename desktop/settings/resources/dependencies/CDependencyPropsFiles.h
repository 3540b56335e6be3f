#pragma once

#include "desktop/common/sheets/CBWPropertyPage.h"

#include <string>
#include <vector>

class QLineEdit;
class QListWidget;

// A dependency module's temporary folder at run time and its support files,
// one path a line, edited in place.
class CDependencyPropsFiles : public CBWPropertyPage
{
    Q_OBJECT

public:
    static constexpr char kHelpKey[] = "DEPENDENCY_FILES";

    explicit CDependencyPropsFiles(QWidget *parent = nullptr);

    void SetFiles(const std::vector<std::string> &files);
    // The non-empty lines, in order.
    std::vector<std::string> Files() const;
    void OnNew();
    void OnDelete();

    QLineEdit *TempFolderEdit() const { return m_folder; }
    QListWidget *FilesList() const { return m_files; }

private:
    QLineEdit *m_folder;
    QListWidget *m_files;
};
