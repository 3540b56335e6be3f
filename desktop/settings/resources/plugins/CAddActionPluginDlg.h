#pragma once

#include "scripting/plugins/CActionPluginManager.h"

#include <QDialog>

class QListWidget;
class QPlainTextEdit;

// Choosing one of the installed action plugins: their names (sorted) with the
// chosen one's author information.
class CAddActionPluginDlg : public QDialog
{
    Q_OBJECT

public:
    static constexpr char kHelpKey[] = "ADD_ACTION_PLUGIN";
    static constexpr char kNoSelection[] = "Select a plugin to add to your project";

    CAddActionPluginDlg(const CActionPluginManager &plugins, QWidget *parent = nullptr);

    // The installed plugin chosen on OK.
    const CActionPluginInfo *Chosen() const { return m_chosen; }
    QListWidget *List() const { return m_list; }
    QPlainTextEdit *AuthorInfo() const { return m_info; }

    int exec() override;
    void accept() override;

private:
    QListWidget *m_list;
    QPlainTextEdit *m_info;
    const CActionPluginInfo *m_chosen = nullptr;
};
