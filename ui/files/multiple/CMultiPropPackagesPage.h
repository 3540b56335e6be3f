#pragma once

#include "ui/files/multiple/CMultiPropPage.h"

class QListWidget;
class QPushButton;

// The Packages page of several entries: one row per package of the project,
// ticked when every entry belongs to it, indeterminate when only some do.
class CMultiPropPackagesPage : public CMultiPropPage
{
    Q_OBJECT

public:
    explicit CMultiPropPackagesPage(const MultiPropContext &context, QWidget *parent = nullptr);

    QListWidget *List() const { return m_list; }
    QPushButton *CheckAllButton() const { return m_checkAll; }
    QPushButton *UncheckAllButton() const { return m_uncheckAll; }

protected:
    void LoadControls() override;
    void StoreControls() override;

private:
    void setAll(Qt::CheckState state);
    void updateButtons();

    QListWidget *m_list;
    QPushButton *m_checkAll;
    QPushButton *m_uncheckAll;
};
