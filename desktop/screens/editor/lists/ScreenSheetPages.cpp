/*
 * Builds the pages of one screens sheet and copies their results back into the document. `Pages`
 * picks the install or the uninstall half of the project by one flag, hands the two screen lists
 * and the progress data to the pages by reference, and seeds each page with the values it opens
 * on. `WriteBack` picks the same half again, so it belongs after `Pages`. The pages are held by
 * guarded pointers, which read null once a page is destroyed.
 */
#include "desktop/screens/editor/lists/ScreenSheetPages.h"

#include "document/CDesignDoc.h"
#include "desktop/screens/editor/core/gallery/ScreenGallery.h"
#include "desktop/screens/editor/lists/CScreensManagerPage.h"
#include "desktop/screens/editor/lists/CScreensWhileInstallingPage.h"
#include "desktop/screens/editor/themes/CAppearanceThemePage.h"

namespace pm {

ScreenSheetPages::ScreenSheetPages(CDesignDoc &document, bool uninstall, int *beforeRow,
                                   int *afterRow, ScreenPageCallbacks callbacks)
    : m_doc(document), m_uninstall(uninstall), m_beforeRow(beforeRow), m_afterRow(afterRow),
      m_callbacks(std::move(callbacks))
{
}

// Each call makes new pages without a parent and forgets the ones before. Nothing here deletes
// them, so the caller has to take them over.
std::vector<QWidget *> ScreenSheetPages::Pages()
{
    ProjectContent &project = m_doc.m_Content;
    std::vector<QWidget *> pages;
    // The uninstall sheet has no theme page; `ThemePage` gives null there.
    if (!m_uninstall) {
        m_theme = new CAppearanceThemePage(m_doc);
        m_theme->m_strSelectedTheme = project.m_ProjectData.m_ProjectTheme;
        m_theme->SetCallbacks(m_callbacks);
        pages.push_back(m_theme);
    }
    CPMRScreenList &before =
        m_uninstall ? project.m_UninstallData.m_BeforeScreens : project.m_BeforeScreens;
    CPMRScreenList &after =
        m_uninstall ? project.m_UninstallData.m_AfterScreens : project.m_AfterScreens;
    CDuringInstallingScreenData &during = m_uninstall
                                              ? project.m_UninstallData.m_DuringInstScreenData
                                              : project.m_DuringInstScreenData;
    m_before = new CScreensManagerPage(
        m_doc, before, m_uninstall ? kGalleryBeforeUninstalling : kGalleryBeforeInstalling,
        m_uninstall ? "BEFORE_UNINSTALLING" : "BEFORE_INSTALLING");
    m_while = new CScreensWhileInstallingPage(m_doc, during, m_uninstall);
    m_while->m_bShowProgress = during.m_ShowProgress != 0;
    m_after = new CScreensManagerPage(
        m_doc, after, m_uninstall ? kGalleryAfterUninstalling : kGalleryAfterInstalling,
        m_uninstall ? "AFTER_UNINSTALLING" : "AFTER_INSTALLING");
    // -1 stands for no kept row when the caller gave no place to keep one.
    m_before->m_nSelectedRow = m_beforeRow ? *m_beforeRow : -1;
    m_after->m_nSelectedRow = m_afterRow ? *m_afterRow : -1;
    for (CScreensManagerPage *page : {m_before.data(), m_after.data()})
        page->SetCallbacks(m_callbacks);
    m_while->SetCallbacks(m_callbacks);
    pages.push_back(m_before);
    pages.push_back(m_while);
    pages.push_back(m_after);
    return pages;
}

CAppearanceThemePage *ScreenSheetPages::ThemePage() const
{
    return m_theme.data();
}

void ScreenSheetPages::WriteBack()
{
    ProjectContent &project = m_doc.m_Content;
    CDuringInstallingScreenData &during = m_uninstall
                                              ? project.m_UninstallData.m_DuringInstScreenData
                                              : project.m_DuringInstScreenData;
    // A page that is gone or was never initialised is skipped, so the stored value stays as it
    // was.
    if (m_while && m_while->IsInitialised())
        during.m_ShowProgress = m_while->m_bShowProgress ? 1 : 0;
    if (m_before && m_before->IsInitialised() && m_beforeRow)
        *m_beforeRow = m_before->m_nSelectedRow;
    if (m_after && m_after->IsInitialised() && m_afterRow)
        *m_afterRow = m_after->m_nSelectedRow;
}

} // namespace pm
