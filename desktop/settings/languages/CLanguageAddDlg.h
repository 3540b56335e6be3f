#pragma once

#include "project/screens/languages/CPMRLanguageMap.h"

#include <QDialog>

class QListWidget;

// Choosing an installed language to add: a sorted list of the installed
// languages (those the project has already left out unless all are shown),
// a language whose message file exists marked " *".
class CLanguageAddDlg : public QDialog
{
    Q_OBJECT

public:
    static constexpr char kHelpKey[] = "ADD_NEW_LANGUAGE";

    CLanguageAddDlg(const CPMRLanguageMapList &installed, const CPMRLanguageMapList &project,
                    bool showAll, QWidget *parent = nullptr);

    // The language chosen on OK (an installed one, not a copy).
    const CPMRLanguageMap *Chosen() const { return m_chosen; }
    QListWidget *List() const { return m_list; }

    void accept() override;

private:
    QListWidget *m_list;
    const CPMRLanguageMap *m_chosen = nullptr;
};
