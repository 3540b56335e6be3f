#pragma once

#include "desktop/files/multiple/CMultiPropPage.h"

class CBuildConfigCheckTreeCtrl;
class COSCheckTreeCtrl;

// The Conditions page of several entries: the build configurations and the
// operating systems as three-state trees (mixed where only some entries have
// an item) and the script condition.
class CMultiPropConditions : public CMultiPropPage
{
    Q_OBJECT

public:
    explicit CMultiPropConditions(const MultiPropContext &context, QWidget *parent = nullptr);
    ~CMultiPropConditions() override;

    CBuildConfigCheckTreeCtrl *BuildConfigTree() const { return m_configs; }
    COSCheckTreeCtrl *OSTree() const { return m_os; }

protected:
    void LoadControls() override;
    void StoreControls() override;

private:
    CBuildConfigCheckTreeCtrl *m_configs;
    COSCheckTreeCtrl *m_os;
};
