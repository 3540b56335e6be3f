#pragma once

#include <QDialog>

#include <cstdint>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;

// Edits one filter: its name, the property it tests, the rule and the
// criteria. The caller copies the filter into the four members, runs the
// dialog and, on OK, copies them back. The criteria are off while the rule is
// "Is Empty" or "Is Not Empty". The dialog keeps its placement under
// "FilterProps".
class CFilterPropertiesDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CFilterPropertiesDialog(QWidget *parent = nullptr);

    std::string m_strName;
    std::string m_strCriteria;
    // The combos' codes; -1 for none. A code the combo does not list stays
    // as it was unless the author chooses one.
    std::int32_t m_nProperty = -1;
    std::int32_t m_nRule = -1;

    QLineEdit *NameEdit() const { return m_name; }
    QLineEdit *CriteriaEdit() const { return m_criteria; }
    QLabel *CriteriaLabel() const { return m_criteriaLabel; }
    QComboBox *PropertyCombo() const { return m_property; }
    QComboBox *RuleCombo() const { return m_rule; }

public slots:
    void accept() override;
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void updateCriteriaState();

    QLineEdit *m_name;
    QComboBox *m_property;
    QComboBox *m_rule;
    QLabel *m_criteriaLabel;
    QLineEdit *m_criteria;
    bool m_placed = false;
};
