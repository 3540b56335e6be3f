#pragma once

#include "project/screens/drawing/CStyleData.h"
#include "desktop/common/sheets/CBWPropertyPage.h"

#include <array>
#include <string>

class CPMRScreenBase;
class CPMRThemeData;
class CPMRThemeManager;
class QCheckBox;
class QLabel;
class QRadioButton;

namespace pm {
class Project;
class PropertyGrid;
class PropertyGridItem;
class StylePreviewWidget;
}

// The Style page: one style (colours, fonts, images, separators, offsets,
// banner text position, screen size) in a property grid beside a live
// preview. In screen mode it is a page of a screen's Screen Properties sheet:
// the check box decides whether the screen keeps a style of its own or
// follows the project theme, and each edit reaches the screen at once. In
// theme mode it is the only page of "Theme Properties": it edits the theme's
// style, shown on a sample screen with the banner the radios choose; it never
// saves the theme itself.
class CScreenPropsStyle : public CBWPropertyPage
{
    Q_OBJECT

public:
    explicit CScreenPropsStyle(QWidget *parent = nullptr);
    ~CScreenPropsStyle() override;

    // Screen mode: the screen's own style.
    void SetScreenMode(CPMRThemeManager &themes, const pm::Project &project,
                       CPMRScreenBase &screen);
    // Theme mode: the theme's style, shown on `sample` (may be null).
    void SetThemeMode(CPMRThemeManager &themes, CPMRThemeData &theme, CPMRScreenBase *sample);

    void OnInitDialog() override;
    void OnSetActive() override;

    bool IsThemeMode() const { return m_bThemeMode; }
    // The style the grid edits (screen mode: the page's copy of the screen's).
    CStyleData *Style() const { return m_pStyle; }
    // The grid's item of a number (0 to 52), null before the grid is built.
    pm::PropertyGridItem *Item(int number) const;
    pm::PropertyGrid *Grid() const { return m_grid; }
    QCheckBox *OverrideCheck() const { return m_override; }
    QLabel *Heading() const { return m_heading; }
    QRadioButton *BannerRadio(int choice) const;
    pm::StylePreviewWidget *Preview() const { return m_preview; }

    // The override check box clicked.
    void OnOverrideProjectTheme();
    // The browse button of an image item: the value to store, "" for none.
    std::string BrowseImageFile();
    // "Save as theme" of the preview's context menu.
    void OnSaveAsTheme();
    // Whether the context menu is offered at a point of the page.
    bool OffersContextMenu(const QPoint &pagePoint) const;

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void buildGrid();
    void applyReadOnlyRules();
    void showSwitchedOnItems();
    void applyOverrideState(bool rebase);
    void updateSummary(int summaryNumber);
    void onValueChanged(pm::PropertyGridItem *item);
    void onBannerChoice();
    // The edited style reaches the screen (screen mode) or the sample.
    void pushStyle();
    void refreshPreview();

    bool m_bThemeMode = false;
    std::string m_strThemeName;
    std::string m_strThemeFolder;
    CPMRThemeManager *m_themes = nullptr;
    // Screen mode: the project whose theme the screen may leave.
    const pm::Project *m_project = nullptr;
    CStyleData *m_pStyle = nullptr;
    CPMRScreenBase *m_pScreen = nullptr;
    // Screen mode: the style being edited, given to the screen at each change.
    CStyleData m_screenStyle;
    int m_nBannerChoice = -1;
    bool m_bActive = false;
    std::array<pm::PropertyGridItem *, 53> m_items{};

    QCheckBox *m_override;
    QLabel *m_heading;
    pm::PropertyGrid *m_grid;
    pm::StylePreviewWidget *m_preview;
    QLabel *m_bannerLabel;
    std::array<QRadioButton *, 3> m_banner{};
};
