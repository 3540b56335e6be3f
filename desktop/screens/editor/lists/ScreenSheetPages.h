#pragma once

#include "desktop/screens/editor/lists/ScreenPageCallbacks.h"

#include <QPointer>

#include <vector>

class CAppearanceThemePage;
class CDesignDoc;
class CScreensManagerPage;
class CScreensWhileInstallingPage;
class QWidget;

namespace pm {

// The pages of the Screens sheet (Theme, Before, While and After Installing)
// or of the Uninstall Screens sheet (Before, While and After Uninstalling),
// made once the sheet has kept the project for Cancel. The lists are edited
// in place; after OK `WriteBack` puts the progress pages' show flag and the
// rows selected back. The sheet marks the document; the pages never do.
class ScreenSheetPages
{
public:
    // The rows the two list pages open on, kept from the last OK.
    ScreenSheetPages(CDesignDoc &document, bool uninstall, int *beforeRow, int *afterRow,
                     ScreenPageCallbacks callbacks);
    std::vector<QWidget *> Pages();
    void WriteBack();

    CAppearanceThemePage *ThemePage() const;

private:
    CDesignDoc &m_doc;
    bool m_uninstall;
    int *m_beforeRow;
    int *m_afterRow;
    ScreenPageCallbacks m_callbacks;
    QPointer<CAppearanceThemePage> m_theme;
    QPointer<CScreensManagerPage> m_before;
    QPointer<CScreensWhileInstallingPage> m_while;
    QPointer<CScreensManagerPage> m_after;
};

} // namespace pm
