#pragma once

#include "desktop/files/multiple/CMultiPropPage.h"

class QToolButton;

// The General page of several files: file name, local folder (with Browse),
// description, runtime folder ("Archive" and off in the "Archive" list),
// destination and overwrite choice.
class CMultiFilePropInfo : public CMultiPropPage
{
    Q_OBJECT

public:
    explicit CMultiFilePropInfo(const MultiPropContext &context, QWidget *parent = nullptr);

    QToolButton *BrowseButton() const { return m_browse; }
    QComboBox *OverwriteList() const { return m_overwrite; }
    // The local-folder Browse.
    void OnBrowse();
    // Refuses a destination, runtime folder or mask change that would give an
    // entry a value its own sheet refuses.
    bool OnKillActive() override;

protected:
    void LoadControls() override;

private:
    QToolButton *m_browse;
    QComboBox *m_overwrite;
};
