#pragma once

#include "desktop/files/multiple/CMultiPropPage.h"

class CPMR7MultipleFilePropsEditButton;

// The Advanced page of several files (and, with the folder-reference flag,
// of several folder references): fifteen three-state flags and the install
// order, edited with the install-order dialog. The four attribute boxes are
// off while every entry uses its original attributes; compression is off in
// the "External" list.
class CMultiFilePropAdvanced : public CMultiPropPage
{
    Q_OBJECT

public:
    explicit CMultiFilePropAdvanced(const MultiPropContext &context, QWidget *parent = nullptr);

    CMultiPropTriStateBox *Box(const QString &name) const;
    QLineEdit *InstallOrderEdit() const { return m_installOrder; }
    CPMR7MultipleFilePropsEditButton *InstallOrderButton() const { return m_installOrderButton; }
    void EditInstallOrder();

protected:
    void LoadControls() override;

private:
    void UpdateAttributeBoxes();

    CMultiPropTriStateBox *m_useOriginal = nullptr;
    std::vector<CMultiPropTriStateBox *> m_attributes;
    QLineEdit *m_installOrder;
    CPMR7MultipleFilePropsEditButton *m_installOrderButton;
};
