#pragma once

#include <QCheckBox>

class CMultiPropCheckbox;

// A three-state check box over a flag of several entries: checked, cleared,
// or mixed (each entry keeps its own). A click goes from cleared to checked
// to mixed and back to cleared, as three-state buttons do.
class CMultiPropTriStateBox : public QCheckBox
{
    Q_OBJECT

public:
    CMultiPropTriStateBox(const QString &text, CMultiPropCheckbox *holder, QWidget *parent = nullptr);

    // The holder's state shown, and the shown state stored in the holder.
    void Load();
    void Store();
    CMultiPropCheckbox *Holder() const { return m_holder; }

protected:
    void nextCheckState() override;

private:
    CMultiPropCheckbox *m_holder;
};
