#pragma once

#include "desktop/settings/build/CBuildSettingsPage.h"

class CPMREdit;
class QCheckBox;
class QToolButton;

// The Pre/Post Build page of Build Settings: a program run before the build
// and one run after it, each with its arguments and whether the build waits
// for it.
class CBuildSettingsPrePostBuild : public CBuildSettingsPage
{
    Q_OBJECT

public:
    static constexpr char kHelpKey[] = "PRE_POST_BUILD";

    explicit CBuildSettingsPrePostBuild(BuildSettingsShared &shared, QWidget *parent = nullptr);

    // Picks the program run before (true) or after the build.
    void OnBrowse(bool before);

    CPMREdit *ProgramEdit(bool before) const { return before ? m_preProgram : m_postProgram; }
    QToolButton *BrowseButton(bool before) const { return before ? m_preBrowse : m_postBrowse; }
    CPMREdit *ArgumentsEdit(bool before) const { return before ? m_preArgs : m_postArgs; }
    QCheckBox *WaitCheck(bool before) const { return before ? m_preWait : m_postWait; }

protected:
    void LoadPage(const CBuildConfig &config) override;
    void StorePage(CBuildConfig &config) override;

private:
    CPMREdit *m_preProgram;
    QToolButton *m_preBrowse;
    CPMREdit *m_preArgs;
    QCheckBox *m_preWait;
    CPMREdit *m_postProgram;
    QToolButton *m_postBrowse;
    CPMREdit *m_postArgs;
    QCheckBox *m_postWait;
};
