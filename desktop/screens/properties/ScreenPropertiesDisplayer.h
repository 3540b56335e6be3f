#pragma once

#include "platform/Replaceable.h"
#include "desktop/screens/properties/core/ScreenPropertiesService.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class CBWPropertyPage;
class CDesignDoc;
class CPMRScreenBase;
class CPMRThemeData;
class QWidget;

namespace pm {

// The pages a screen type adds to its Screen Properties sheet besides
// Attributes and Style: its Settings page (first) and the Actions page
// (last). The program installs its pages for the run; a type without a
// Settings factory gets no Settings tab, and without an Actions factory no
// sheet has an Actions tab. A factory makes the page (the sheet owns it) for
// the screen; the Actions factory also gets where the page keeps its selected
// tab, which the screen remembers when the sheet closes.
struct ScreenPropertyPages
{
    using SettingsFactory = std::function<CBWPropertyPage *(CDesignDoc &, CPMRScreenBase &)>;
    using ActionsFactory =
        std::function<CBWPropertyPage *(CDesignDoc &, CPMRScreenBase &, int *selectedTab)>;

    // By screen type code.
    std::map<int, SettingsFactory> settings;
    ActionsFactory actions;
};

template <>
ScreenPropertyPages &defaultService<ScreenPropertyPages>();
ScreenPropertyPages &screenPropertyPages();
using ScopedScreenPropertyPages = ScopedOverride<ScreenPropertyPages>;

// The Screen Properties sheet on one screen: Settings (when its type has
// one), Attributes, Style and Actions (when installed), starting on the page
// the screen was last left on. The screen is edited in place. OK re-applies
// the project's theme to every screen of the project and returns true;
// Cancel (or closing the window) puts the screen back exactly as it was and
// returns false. Either way the screen remembers the page and the actions tab
// it was left on. `screenNames` holds the IDs of the screens of its phase,
// its own among them (empty: any ID but an empty one is accepted). No undo
// checkpoint is taken and the document is not marked: that is the caller's.
bool runScreenProperties(QWidget *parent, CDesignDoc &doc, CPMRScreenBase &screen,
                         const std::vector<std::string> &screenNames);

// The "Theme Properties" sheet: the Style page in theme mode on the theme's
// style, previewed on `sample` (may be null). OK keeps the new style and
// returns true; writing the theme's file is the caller's, once (the theme
// page does it). Cancel gives the theme its style back and returns false.
bool runThemeProperties(QWidget *parent, CDesignDoc &doc, CPMRThemeData &theme,
                        CPMRScreenBase *sample);

// The sheets above over one document, as the program installs them for the
// run (ScopedScreenPropertiesService); they open over the window the author
// works in.
class QtScreenPropertiesService : public ScreenPropertiesService
{
public:
    explicit QtScreenPropertiesService(CDesignDoc &doc) : m_doc(doc) {}

    bool DisplayProperties(CPMRScreenBase *screen,
                           const std::vector<std::string> &screenNames) override;
    bool DisplayThemeProperties(CPMRThemeData *theme, CPMRScreenBase *sample) override;

private:
    CDesignDoc &m_doc;
};

} // namespace pm
