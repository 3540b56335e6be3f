#pragma once

#include "project/build/CBuildConfigManager.h"

#include <QDialog>

#include <functional>
#include <string>

class CBuildConfigCheckTreeCtrl;
class QLineEdit;
class QVBoxLayout;

// The properties of one file of a Resources list: its path with Browse, the
// build configurations that take it, and the check of OK. Subclasses add
// their own fields and their check.
class CFileConfigsDlg : public QDialog
{
    Q_OBJECT

public:
    // Asks for a file ("" when the author cancelled); tests replace it.
    using FileChooser = std::function<std::string(QWidget *parent, const std::string &folder)>;

    std::string m_Path;
    ConfigNameList m_BuildConfigs{"All"};
    const CBuildConfigManager *m_pConfigManager = nullptr;

    QLineEdit *PathEdit() const { return m_path; }
    CBuildConfigCheckTreeCtrl *ConfigTree() const { return m_tree; }
    void SetFileChooser(FileChooser chooser) { m_choose = std::move(chooser); }

    int exec() override;
    void accept() override;

protected:
    CFileConfigsDlg(const char *placement, const char *helpKey, QWidget *parent);
    // Where the fields above the tree go.
    QVBoxLayout *FieldsLayout() const { return m_fields; }
    // Reads the subclass's fields and checks; false keeps the dialog open.
    virtual bool CheckAndRead() = 0;
    virtual void ShowFields() {}
    virtual std::string BrowseFolder() const { return {}; }
    virtual void Browsed(const std::string &path) { (void)path; }
    // Gives the path edit the focus with its whole text selected.
    void FocusPath();

private:
    void browse();

    QLineEdit *m_path;
    CBuildConfigCheckTreeCtrl *m_tree;
    QVBoxLayout *m_fields;
    const char *m_placement;
    FileChooser m_choose;
};
