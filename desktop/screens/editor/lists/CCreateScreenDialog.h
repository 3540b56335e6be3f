#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QComboBox;
class QLineEdit;

// Asks for the type and the Name of a new, empty screen: the fourteen
// standard types (sorted by their text; "Buttons" first) and a Name that is
// neither empty nor one of the used names (compared exactly).
class CCreateScreenDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CCreateScreenDialog(QWidget *parent = nullptr);

    // Set before the dialog runs.
    std::string m_strName;
    std::vector<std::string> m_UsedNames;
    // The type chosen, once the dialog ended with OK; 0 until then.
    int m_nType = 0;

    int exec() override;
    QComboBox *TypeCombo() const { return m_types; }
    QLineEdit *NameEdit() const { return m_name; }

public slots:
    void accept() override;

private:
    QComboBox *m_types;
    QLineEdit *m_name;
};
