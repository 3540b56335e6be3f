#pragma once

#include "desktop/files/multiple/CMultiPropPage.h"

class QRadioButton;
class QToolButton;

// The General page of several folder references: local folder (with
// Browse), subfolders, which files the masks take, the masks, description,
// runtime folder, destination and overwrite choice.
class CMultiFolderPropInfo : public CMultiPropPage
{
    Q_OBJECT

public:
    explicit CMultiFolderPropInfo(const MultiPropContext &context, QWidget *parent = nullptr);

    QToolButton *BrowseButton() const { return m_browse; }
    // 0 matching files, 1 files not matching, 2 each keeps its rule.
    QRadioButton *RuleRadio(int rule) const;
    void OnBrowse();
    // Refuses a destination, runtime folder or mask change that would give an
    // entry a value its own sheet refuses.
    bool OnKillActive() override;

protected:
    void LoadControls() override;
    void StoreControls() override;

private:
    QToolButton *m_browse;
    QRadioButton *m_rules[3];
};
