/*
 * Runs the modal property sheets for a screen and for a theme's style. Both work on live data: the
 * pages edit the screen or the theme in place, and a backup taken first undoes the edits when the
 * sheet is not accepted. The service methods turn away null arguments, choose the owner window and
 * pass on to the two run functions. The theme's file is written by the service, after the sheet
 * has returned true.
 */
#include "desktop/screens/properties/ScreenPropertiesDisplayer.h"

#include "document/CDesignDoc.h"
#include "project/shell/ScreenController.h"
#include "project/screens/screens/CPMRScreenBase.h"
#include "desktop/screens/properties/CScreenPropsAttributesProgress.h"
#include "desktop/screens/properties/CScreenPropsPropertySheet.h"
#include "desktop/screens/properties/CScreenPropsStyle.h"
#include "desktop/screens/properties/core/ScreenBackup.h"
#include "desktop/screens/properties/core/ScreenPageRules.h"
#include "desktop/screens/properties/core/StyleItemTable.h"
#include "desktop/common/interaction/MessageBoxes.h"
#include "desktop/common/interaction/QtText.h"

#include <QApplication>

template <>
pm::ScreenPropertyPages &pm::defaultService<pm::ScreenPropertyPages>()
{
    // Static, because callers get a reference to it; with no factories inside, sheets have neither
    // a Settings nor an Actions tab.
    static ScreenPropertyPages none;
    return none;
}

namespace pm {

ScreenPropertyPages &screenPropertyPages()
{
    return Replaceable<ScreenPropertyPages>::current();
}

bool runScreenProperties(QWidget *parent, CDesignDoc &doc, CPMRScreenBase &screen,
                         const std::vector<std::string> &screenNames)
{
    // Must be made before the pages, which change the screen itself: Restore can only bring back
    // what the screen held at this point.
    ScreenBackup backup(screen);
    const ScreenTypePages types = screenTypePages(screen.m_Type);
    const ScreenPropertyPages &installed = screenPropertyPages();

    CScreenPropsPropertySheet sheet(QStringLiteral("Screen Properties"), parent,
                                    screen.m_LastPropertyPage);
    sheet.SetScreen(&screen);
    sheet.SetPreviewRunner(
        [&doc](CPMRScreenBase &shown) { doc.PreviewScreen(&shown, screenController()); });

    // The tab is left out when the type is not in the map, when its entry is an empty function,
    // and when the factory returns null.
    if (const auto factory = installed.settings.find(screen.m_Type);
        factory != installed.settings.end() && factory->second) {
        if (CBWPropertyPage *page = factory->second(doc, screen))
            sheet.AddPage(page, QStringLiteral("Settings"), types.settingsTopic);
    }
    const LanguageChoice languages{doc.m_Content.m_Languages,
                                   doc.Workspace().m_CurrentDesignLanguage};
    // A type whose kind is neither of these two gets no Attributes tab.
    if (types.attributes == AttributesKind::NavigationButtons)
        sheet.AddPage(new CScreenPropsAttributesNavBtns(languages, screen, screenNames),
                      QStringLiteral("Attributes"), types.attributesTopic);
    else if (types.attributes == AttributesKind::Progress)
        sheet.AddPage(new CScreenPropsAttributesProgress(languages, screen, screenNames),
                      QStringLiteral("Attributes"), types.attributesTopic);
    auto *style = new CScreenPropsStyle;
    style->SetScreenMode(doc.Workspace().m_Themes, doc.Project(), screen);
    sheet.AddPage(style, QStringLiteral("Style"), styleHelpTopic(screen.m_Type, false));
    // The page writes its tab to this local variable and not to the screen, so that Restore cannot
    // undo it; the screen takes the value once the sheet has closed.
    int actionsTab = screen.m_LastEventsTab;
    if (installed.actions) {
        if (CBWPropertyPage *page = installed.actions(doc, screen, &actionsTab))
            sheet.AddPage(page, QStringLiteral("Actions"), types.actionsTopic);
    }

    // After OK there is nothing to copy, as the edits are already in the screen. The two
    // remembered positions are stored after the if, since Restore would otherwise put back the old
    // ones.
    const bool accepted = sheet.exec() == QDialog::Accepted;
    if (accepted)
        doc.Workspace().m_Themes.UpdateScreenThemes(false, {});
    else
        backup.Restore();
    // Where the author was, also after Cancel.
    screen.m_LastPropertyPage = sheet.m_nLastActivePage;
    screen.m_LastEventsTab = actionsTab;
    return accepted;
}

bool runThemeProperties(QWidget *parent, CDesignDoc &doc, CPMRThemeData &theme,
                        CPMRScreenBase *sample)
{
    // Holds the style alone, so Cancel leaves the theme's other members as they are.
    StyleBackup backup(theme.m_style);
    CBWResizePropSheet sheet(QStringLiteral("Theme Properties"), parent);
    sheet.SetPlacementName("ThemeProps");
    auto *style = new CScreenPropsStyle;
    style->SetThemeMode(doc.Workspace().m_Themes, theme, sample);
    // No single screen type applies to a theme, so 0 is passed and the flag selects the theme
    // topic.
    sheet.AddPage(style, QStringLiteral("Style"), styleHelpTopic(0, true));
    if (sheet.exec() != QDialog::Accepted) {
        backup.RestoreInto(theme.m_style);
        return false;
    }
    return true;
}

namespace {
// The window the author works in: a modal dialog, else the active window.
QWidget *workingWindow()
{
    // The modal dialog goes first because it blocks the other windows. The result is null when no
    // window of the program is active, and the sheet then has no parent.
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}
} // namespace

bool QtScreenPropertiesService::DisplayProperties(CPMRScreenBase *screen,
                                                  const std::vector<std::string> &screenNames)
{
    // A null screen gives the same result as Cancel.
    if (screen == nullptr)
        return false;
    return runScreenProperties(workingWindow(), m_doc, *screen, screenNames);
}

bool QtScreenPropertiesService::DisplayThemeProperties(CPMRThemeData *theme,
                                                       CPMRScreenBase *sample)
{
    if (theme == nullptr)
        return false;
    // Looked up once, before the sheet opens, so that the error box below gets the same owner as
    // the sheet.
    QWidget *parent = workingWindow();
    if (!runThemeProperties(parent, m_doc, *theme, sample))
        return false;
    // A failed write is only reported: the theme in memory already has its new style, so the
    // result is still true.
    if (!m_doc.Workspace().m_Themes.SaveThemeFile(theme))
        showMessageBox(parent,
                       QStringLiteral("Failed to update theme: %1")
                           .arg(toQString(m_doc.Workspace().m_Themes.GetLastError())),
                       QStringLiteral("Error"), MessageIcon::Error);
    return true;
}

} // namespace pm
