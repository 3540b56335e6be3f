#pragma once

#include "desktop/files/core/multiple/CMultiPropInstallOrder.h"
#include "desktop/files/core/multiple/InstallOrderChecks.h"
#include "desktop/files/multiple/CEditMultipleDlgBase.h"

// Chooses how the install order changes in every selected entry: kept, set,
// raised or lowered by an amount, or renumbered. Numbers that would leave
// the 32-bit range are refused (caption "Invalid Parameters"), as they are
// typed while the preview shows and again on OK.
class CEditMultipleInstallOrdersDlg : public CEditMultipleDlgBase
{
    Q_OBJECT

public:
    explicit CEditMultipleInstallOrdersDlg(QWidget *parent = nullptr);

    CMultiPropInstallOrder m_Holder;

    // Checks the fields; a refused one is told, selected and given the focus.
    bool Validate();

public slots:
    void accept() override;

protected:
    void ReadControls() override;
    void WriteControls() override;
    void UpdateControlsForMode() override;
    void RefreshPreview() override;
    void InitModeTexts() override;
    void OnFieldChanged(QLineEdit *field) override;

private:
    pm::InstallOrderField m_lastEdited = pm::InstallOrderField::First;
};
