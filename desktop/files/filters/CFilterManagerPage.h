#pragma once

#include <QWidget>

class CFiltersListCtrl;
class CPMRFilterManager;
class QPushButton;

// The page of the "Filters Manager" sheet: the user's filters in an object
// list, with Add, Remove and Properties. It edits the filter list in place;
// the sheet's OK or Cancel decides whether the edits stay. Ctrl+Z and Ctrl+Y
// undo and redo the list's edits.
class CFilterManagerPage : public QWidget
{
    Q_OBJECT

public:
    explicit CFilterManagerPage(CPMRFilterManager &filters, QWidget *parent = nullptr);

    CFiltersListCtrl *List() const { return m_list; }
    QPushButton *AddButton() const { return m_add; }
    QPushButton *RemoveButton() const { return m_remove; }
    QPushButton *PropertiesButton() const { return m_properties; }

    void OnAdd();
    void OnRemove();
    void OnProperties();
    void UpdateButtons();

private:
    CPMRFilterManager &m_filters;
    CFiltersListCtrl *m_list;
    QPushButton *m_add;
    QPushButton *m_remove;
    QPushButton *m_properties;
};
