#pragma once

#include "desktop/files/core/multiple/CMultiPropString.h"
#include "desktop/files/multiple/CEditMultipleDlgBase.h"

// Chooses how a text field changes in every selected entry: kept, changed
// to one text, appended to, prepended to, or searched and replaced in. The
// caller puts its holder into `m_Holder`, runs the dialog and takes the
// holder back after OK.
class CEditMultipleValuesDlg : public CEditMultipleDlgBase
{
    Q_OBJECT

public:
    explicit CEditMultipleValuesDlg(QWidget *parent = nullptr);

    CMultiPropString m_Holder;

public slots:
    void accept() override;

protected:
    void ReadControls() override;
    void WriteControls() override;
    void UpdateControlsForMode() override;
    void RefreshPreview() override;
    void InitModeTexts() override;
};
