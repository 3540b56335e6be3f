#pragma once

#include "desktop/common/sheets/CBWResizePropSheet.h"

#include <functional>

class CPMRScreenBase;
class QPushButton;

// The "Screen Properties" sheet: the pages of one screen, with a Preview
// button at the left of the button row, level with OK. Preview first asks the
// active page to check and store its fields (a page that refuses keeps the
// author on it and nothing runs), then runs the screen, with the edits made
// so far, in the preview window; a second click while that preview runs does
// nothing. Its placement is kept under "ScreenProperties".
class CScreenPropsPropertySheet : public CBWResizePropSheet
{
    Q_OBJECT

public:
    CScreenPropsPropertySheet(const QString &caption, QWidget *parent, int startPage);

    // The screen Preview shows (none: Preview does nothing) and how it is run.
    void SetScreen(CPMRScreenBase *screen) { m_pScreen = screen; }
    void SetPreviewRunner(std::function<void(CPMRScreenBase &)> run)
    {
        m_previewRunner = std::move(run);
    }

    QPushButton *PreviewButton() const { return m_preview; }
    bool IsPreviewRunning() const { return m_bBusy; }
    void OnPreview();

private:
    QPushButton *m_preview;
    CPMRScreenBase *m_pScreen = nullptr;
    std::function<void(CPMRScreenBase &)> m_previewRunner;
    bool m_bBusy = false;
};
