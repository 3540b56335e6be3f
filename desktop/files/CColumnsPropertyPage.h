#pragma once

#include <QString>
#include <QWidget>

class CDesignViewColumnsManager;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QToolButton;

// The page on which the author chooses and orders the columns of one file
// list: a check mark per column for whether it is shown, buttons to check or
// uncheck all, to move the selected column, and to go back to the product's
// default columns. It changes the manager's definitions directly.
class CColumnsPropertyPage : public QWidget
{
    Q_OBJECT

public:
    explicit CColumnsPropertyPage(QWidget *parent = nullptr);
    ~CColumnsPropertyPage() override;

    // The manager whose definitions the page edits; the page is filled from it.
    void SetColumns(CDesignViewColumnsManager *columns);
    void SetHelpKey(const QString &key) { m_helpKey = key; }
    const QString &GetHelpKey() const { return m_helpKey; }

    // The buttons' commands.
    void OnCheckAll() { SetAllChecked(true); }
    void OnUncheckAll() { SetAllChecked(false); }
    void OnMoveUp() { MoveSelected(-1); }
    void OnMoveDown() { MoveSelected(1); }
    // Asks first; on Yes the user column file goes and the defaults return.
    void OnRevert();

    QListWidget *GetCheckList() const { return m_list; }
    QToolButton *GetCheckAllButton() const { return m_checkAll; }
    QToolButton *GetUncheckAllButton() const { return m_uncheckAll; }
    QToolButton *GetMoveUpButton() const { return m_moveUp; }
    QToolButton *GetMoveDownButton() const { return m_moveDown; }
    QPushButton *GetRevertButton() const { return m_revert; }

    // Room for every column's row, so the sheet opens showing them all.
    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FillCheckList();
    // Every definition's Visible from its row's check mark.
    void ReadCheckMarks();
    void UpdateButtons();
    void SetAllChecked(bool checked);
    void MoveSelected(int step);

    QString m_helpKey;
    CDesignViewColumnsManager *m_columns = nullptr;
    QListWidget *m_list = nullptr;
    QToolButton *m_checkAll = nullptr;
    QToolButton *m_uncheckAll = nullptr;
    QToolButton *m_moveUp = nullptr;
    QToolButton *m_moveDown = nullptr;
    QPushButton *m_revert = nullptr;
    bool m_filling = false;
};
