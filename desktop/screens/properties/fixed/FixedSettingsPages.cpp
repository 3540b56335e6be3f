/*
 * Registers one page factory per screen type in the map of settings pages: plain types get the
 * table-driven page, text file types the one with Browse and Import. A factory runs later, when it
 * is called with a document and a screen.
 */
#include "desktop/screens/properties/fixed/FixedSettingsPages.h"

#include "desktop/screens/properties/ScreenPropertiesDisplayer.h"
#include "desktop/screens/properties/fixed/CScreenPropsScrollingText.h"

#include "document/CDesignDoc.h"

namespace pm {

namespace {

// The document's languages, its files' destination folders and its
// design-time constants (those of the current configuration, loaded afresh).
CScreenPropsFixedPage::ProjectSources sourcesOf(CDesignDoc &doc)
{
    // The two functions hold the document by reference, so it has to outlive the page that keeps
    // them.
    return {LanguageChoice{doc.m_Content.m_Languages, doc.Workspace().m_CurrentDesignLanguage},
            [&doc](std::vector<std::string> &folders) { doc.GetDestinationFolderList(folders); },
            [&doc](const std::string &path) {
                doc.LoadDesignTimeConstants(nullptr);
                return doc.PathResolver().resolve(
                    StoredPath(doc.m_Constants.ExpandVariables(path)));
            }};
}

} // namespace

void addFixedSettingsPages(ScreenPropertyPages &pages)
{
    for (int type : simpleFixedScreenTypes()) {
        // The type is captured by value because the factory outlives the loop. Its table is
        // dereferenced unchecked, so each listed type needs one.
        pages.settings[type] = [type](CDesignDoc &doc, CPMRScreenBase &screen) {
            return new CScreenPropsFixedPage(sourcesOf(doc), screen, *fixedPageTable(type));
        };
    }
    for (int type : textFileScreenTypes()) {
        pages.settings[type] = [type](CDesignDoc &doc, CPMRScreenBase &screen) {
            return new CScreenPropsScrollingText(sourcesOf(doc), screen, *fixedPageTable(type));
        };
    }
}

} // namespace pm
