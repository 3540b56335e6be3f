/*
 * Shows a style as an editable property grid beside a preview, either for one screen or for a
 * theme. SetScreenMode or SetThemeMode has to choose the style first; OnInitDialog then builds the
 * grid from the style item table, and OnSetActive starts the preview. Grid items are bound to
 * fields of the style behind m_pStyle, so after an edit onValueChanged only has to hand that style
 * to the screen through pushStyle and redraw through refreshPreview. For a screen the style is the
 * page's own copy, while for a theme it is the theme's data itself and the screen is just a
 * sample.
 */
#include "desktop/screens/properties/CScreenPropsStyle.h"

#include "document/Project.h"
#include "project/resources/CPMRThemeManager.h"
#include "foundation/files/PathFunctions.h"
#include "platform/FileCopy.h"
#include "platform/HostFile.h"
#include "platform/PathNames.h"
#include "project/screens/screens/CPMRScreenBase.h"
#include "desktop/screens/properties/StyleGridItems.h"
#include "desktop/screens/properties/StylePreviewWidget.h"
#include "desktop/screens/properties/core/ScreenPageRules.h"
#include "desktop/screens/properties/core/StyleItemTable.h"
#include "desktop/common/grid/CBWPropertyGridItemColor.h"
#include "desktop/common/grid/CBWPropertyGridItemFont.h"
#include "desktop/common/grid/CPMRXTPPropertyGridItemNumberSpin.h"
#include "desktop/common/grid/PropertyGrid.h"
#include "desktop/common/interaction/MessageBoxes.h"
#include "desktop/common/interaction/PlainText.h"
#include "desktop/common/interaction/QtText.h"
#include "desktop/settings/appearance/CImagePreviewFileDlg.h"
#include "desktop/settings/project/NamingDialogs.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QVBoxLayout>

#include <climits>
#include <utility>

using namespace pm;
namespace items = pm::style_items;

namespace {

// The items whose file names are rebased when a screen stops following its theme.
constexpr int kImageItems[] = {items::kTopBannerImage, items::kSideBannerImage,
                               items::kBodyImage};

// A folder of the same name does not count as a file. rebaseImageName receives this function as
// its test for existing files.
bool fileExists(const HostPath &path)
{
    return pathExists(path) && !isFolder(path.native());
}

} // namespace

CScreenPropsStyle::CScreenPropsStyle(QWidget *parent)
    : CBWPropertyPage(parent),
      m_override(new QCheckBox(QStringLiteral("&Override project theme"), this)),
      m_heading(pm::newPlainLabel(QString(), this)),
      m_grid(new PropertyGrid(this)),
      m_preview(new StylePreviewWidget(this)),
      m_bannerLabel(new QLabel(QStringLiteral("Preview banner style:"), this))
{
    m_grid->setObjectName(QStringLiteral("StyleGrid"));
    m_grid->ShowHelp(false);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_override);
    layout->addWidget(m_heading);
    auto *body = new QHBoxLayout;
    body->addWidget(m_grid, 1);
    auto *right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("Preview:"), this));
    right->addWidget(m_preview, 1);
    auto *radios = new QHBoxLayout;
    radios->addWidget(m_bannerLabel);
    const QString captions[] = {QStringLiteral("&Top"), QStringLiteral("&Side"),
                                QStringLiteral("&None")};
    for (int i = 0; i < 3; ++i) {
        m_banner[static_cast<std::size_t>(i)] = new QRadioButton(captions[i], this);
        radios->addWidget(m_banner[static_cast<std::size_t>(i)]);
        connect(m_banner[static_cast<std::size_t>(i)], &QRadioButton::clicked, this,
                [this] { onBannerChoice(); });
    }
    radios->addStretch(1);
    right->addLayout(radios);
    body->addLayout(right, 1);
    layout->addLayout(body, 1);
    // The clicked signal fires for the user's clicks and not for setChecked, so filling in the
    // check box in OnInitDialog does not run the theme switch.
    connect(m_override, &QCheckBox::clicked, this, [this] { OnOverrideProjectTheme(); });
    connect(m_grid, &PropertyGrid::ValueChanged, this,
            [this](PropertyGridItem *item) { onValueChanged(item); });
}

CScreenPropsStyle::~CScreenPropsStyle() = default;

void CScreenPropsStyle::SetScreenMode(CPMRThemeManager &themes, const pm::Project &project,
                                      CPMRScreenBase &screen)
{
    m_bThemeMode = false;
    m_themes = &themes;
    m_project = &project;
    m_pScreen = &screen;
    // The grid edits this copy, and the screen sees a change only when pushStyle hands the copy
    // over.
    m_screenStyle = screen.GetStyle();
    m_pStyle = &m_screenStyle;
}

void CScreenPropsStyle::SetThemeMode(CPMRThemeManager &themes, CPMRThemeData &theme,
                                     CPMRScreenBase *sample)
{
    m_bThemeMode = true;
    m_themes = &themes;
    m_project = nullptr;
    m_strThemeName = theme.m_name;
    m_strThemeFolder = theme.m_folder;
    // The grid writes straight into the theme's style, so the theme has to outlive the page's use
    // of it. The name and folder are copies, and the sample screen may be null.
    m_pStyle = &theme.m_style;
    m_pScreen = sample;
}

// Returns null for a number outside the table and also for an item the grid has not built, so
// callers can look items up before buildGrid has run.
PropertyGridItem *CScreenPropsStyle::Item(int number) const
{
    if (number < 0 || number >= kStyleItemCount)
        return nullptr;
    return m_items[static_cast<std::size_t>(number)];
}

QRadioButton *CScreenPropsStyle::BannerRadio(int choice) const
{
    return choice >= 0 && choice < 3 ? m_banner[static_cast<std::size_t>(choice)] : nullptr;
}

void CScreenPropsStyle::OnInitDialog()
{
    if (m_bThemeMode) {
        m_override->hide();
        m_heading->setText(QStringLiteral("Style Settings for Theme \"%1\"")
                               .arg(toQString(m_strThemeName)));
        // A theme has nothing to override, but the hidden box is still checked because the grid's
        // enabled state and the read-only rules depend on it.
        m_override->setChecked(true);
    } else {
        m_heading->hide();
        m_override->setChecked(m_pScreen != nullptr && m_pScreen->GetOverrideProjTheme() != 0);
    }
    // Without a screen, banner style 2 decides which radio starts checked.
    int bannerStyle = 2;
    if (m_pScreen != nullptr)
        bannerStyle = m_pScreen->GetBannerStyle();
    m_nBannerChoice = bannerChoiceOfStyle(bannerStyle);
    if (QRadioButton *radio = BannerRadio(m_nBannerChoice))
        radio->setChecked(true);
    // The grid comes first, because applyOverrideState goes on to set the read-only state of its
    // items.
    buildGrid();
    // The screen follows the theme or keeps its own style from the start;
    // opening the page changes nothing of it.
    applyOverrideState(false);
}

void CScreenPropsStyle::OnSetActive()
{
    // From here on refreshPreview does its work; calls made while the page was being set up
    // returned at once.
    m_bActive = true;
    // Another page may have changed the screen (its size, its banner).
    if (!m_bThemeMode && m_pScreen != nullptr && m_override->isChecked()) {
        const CStyleData &current = m_pScreen->GetStyle();
        // Only width and height are taken over from the screen. The cast holds as long as the
        // style table lists both as Number items.
        for (int number : {items::kScreenWidth, items::kScreenHeight}) {
            auto *spin = static_cast<CPMRXTPPropertyGridItemNumberSpin *>(Item(number));
            const std::int32_t value =
                number == items::kScreenWidth ? current.m_ScreenW : current.m_ScreenH;
            if (spin != nullptr)
                spin->SetNumber(value);
        }
    }
    refreshPreview();
}

void CScreenPropsStyle::buildGrid()
{
    m_grid->ResetContent();
    // The grid owns the items and m_items keeps only plain pointers to them, so both are emptied
    // together.
    m_items.fill(nullptr);
    if (m_pStyle == nullptr)
        return;
    for (const StyleItemRow &row : styleItemTable()) {
        // The binding points at the field inside *m_pStyle that the row edits. Which of its
        // members is used depends on the row's kind.
        const StyleItemBinding bound = bindStyleItem(*m_pStyle, row.number);
        std::unique_ptr<PropertyGridItem> made;
        switch (row.kind) {
        case StyleItemKind::Category:
            m_items[static_cast<std::size_t>(row.number)] = m_grid->AddCategory(row.caption);
            m_items[static_cast<std::size_t>(row.number)]->SetID(row.number);
            // AddCategory has already put the category into the grid, so the shared code below,
            // which attaches an item to its parent, must not run for it.
            continue;
        case StyleItemKind::YesNo:
            made = std::make_unique<CStyleYesNoItem>(row.caption, bound.number);
            break;
        case StyleItemKind::Colour:
            made = std::make_unique<CBWPropertyGridItemColor>(row.caption, *bound.colour,
                                                              bound.colour);
            break;
        case StyleItemKind::Font:
            made = std::make_unique<CBWPropertyGridItemFont>(row.caption, bound.font);
            break;
        case StyleItemKind::Image: {
            auto image = std::make_unique<CStyleImageItem>(row.caption, bound.text);
            // The item leaves the choice of file to the page, which knows whether a theme folder
            // is involved.
            image->m_onBrowse = [this](CStyleImageItem &) { return BrowseImageFile(); };
            made = std::move(image);
            break;
        }
        case StyleItemKind::Summary:
            made = std::make_unique<PropertyGridItem>(row.caption,
                                                      offsetsSummary(*bound.offsets));
            break;
        case StyleItemKind::Number: {
            auto spin = std::make_unique<CPMRXTPPropertyGridItemNumberSpin>(
                row.caption, *bound.number, bound.number);
            // Rows marked nonNegative accept 0 to INT_MAX; the others keep the spin item's own
            // limits.
            if (row.nonNegative) {
                spin->m_nMin = 0;
                spin->m_nMax = INT_MAX;
            }
            made = std::move(spin);
            break;
        }
        }
        made->SetID(row.number);
        // The parent is looked up among the items made so far and used without a null test, so the
        // style table must list a parent before its children.
        PropertyGridItem *parent = Item(row.parent);
        m_items[static_cast<std::size_t>(row.number)] =
            parent->AddChildItem(std::move(made));
    }
    // Categories are expanded in a second pass, once their children have been added.
    for (const StyleItemRow &row : styleItemTable()) {
        if (row.kind == StyleItemKind::Category)
            Item(row.number)->Expand();
    }
    showSwitchedOnItems();
    applyReadOnlyRules();
}

void CScreenPropsStyle::showSwitchedOnItems()
{
    // The colours and fonts fold under their switch: a switch that is on
    // shows them at once.
    if (m_pStyle == nullptr)
        return;
    const std::pair<int, bool> switches[] = {
        {items::kUseCustomColors, m_pStyle->m_CstClrs != 0},
        {items::kUseCustomFonts, m_pStyle->m_CstFnts != 0},
    };
    // This only unfolds. A switch that is off is left as it is, so turning one off does not fold
    // its items here.
    for (const auto &[number, on] : switches) {
        if (PropertyGridItem *item = Item(number); item != nullptr && on)
            item->Expand();
    }
}

void CScreenPropsStyle::applyReadOnlyRules()
{
    if (m_pStyle == nullptr)
        return;
    const bool on = m_override->isChecked();
    // Whether an item can be edited depends on the style's own values as well as the override box,
    // so the rules have to be applied again after either changes.
    for (const StyleItemRow &row : styleItemTable()) {
        if (PropertyGridItem *item = Item(row.number); item && row.kind != StyleItemKind::Category)
            item->SetReadOnly(isStyleItemReadOnly(*m_pStyle, row.number, on));
    }
}

void CScreenPropsStyle::OnOverrideProjectTheme()
{
    applyOverrideState(true);
}

// With rebase true, after a click, the screen's override flag and style follow the check box. With
// false, when the page opens, only the widgets are brought into line and the screen keeps what it
// has.
void CScreenPropsStyle::applyOverrideState(bool rebase)
{
    const bool on = m_override->isChecked();
    m_grid->setEnabled(on);
    m_bannerLabel->setEnabled(on);
    if (!m_bThemeMode) {
        // The preview shows the screen's own banner.
        for (QRadioButton *radio : m_banner)
            radio->setEnabled(false);
        // The theme is null without a theme manager or project, or when the project's theme is not
        // found. The override flag is still stored then, but images and style stay untouched.
        const CPMRThemeData *theme =
            m_themes != nullptr && m_project != nullptr
                ? m_themes->FindTheme(m_project->content().m_ProjectData.m_ProjectTheme)
                : nullptr;
        if (m_pScreen != nullptr && rebase)
            m_pScreen->SetOverrideProjTheme(on ? 1 : 0);
        if (on && rebase && theme != nullptr) {
            // The theme's images were named by bare file names; they stay valid
            // as the screen's own. The current folder stays as it is.
            const HostPath base = GetModuleFolder();
            for (int number : kImageItems) {
                PropertyGridItem *item = Item(number);
                const std::string rebased = rebaseImageName(
                    item->GetValue(), HostPath::fromNative(theme->m_folder), base, fileExists);
                // Only names that rebasing altered are set, so an image that keeps its name causes
                // no change in the grid.
                if (rebased != item->GetValue())
                    item->SetValue(rebased);
            }
            pushStyle();
        } else if (!on && rebase && theme != nullptr) {
            // Following the theme again replaces the whole copy, so the screen's own settings are
            // dropped. The grid has to be rebuilt because its items were made from the old values.
            m_screenStyle = theme->m_style;
            buildGrid();
            pushStyle();
        }
    }
    applyReadOnlyRules();
    refreshPreview();
}

void CScreenPropsStyle::updateSummary(int summaryNumber)
{
    PropertyGridItem *summary = Item(summaryNumber);
    const StyleItemBinding bound = bindStyleItem(*m_pStyle, summaryNumber);
    // The summary is a text made from the offsets and does not follow them by itself, so it is
    // made again after one of them changes.
    if (summary != nullptr && bound.offsets != nullptr)
        summary->SetValue(offsetsSummary(*bound.offsets));
}

void CScreenPropsStyle::onValueChanged(PropertyGridItem *item)
{
    if (item == nullptr || m_pStyle == nullptr)
        return;
    const int number = item->GetID();
    // These two switches decide which other items can be edited, so the rules are applied again
    // and the items under a switch that is now on are unfolded. The grid is not rebuilt, which
    // would replace the item that is reporting.
    if (number == items::kUseCustomColors || number == items::kUseCustomFonts) {
        applyReadOnlyRules();
        showSwitchedOnItems();
    }
    // A negative number means the changed item belongs to no offsets summary.
    if (const int summary = offsetsSummaryOf(number); summary >= 0)
        updateSummary(summary);
    pushStyle();
    refreshPreview();
}

void CScreenPropsStyle::onBannerChoice()
{
    // The choice is kept in a member because pushStyle applies it to the sample screen. For a real
    // screen the radios are disabled, so the choice made here concerns only a theme's preview.
    for (int i = 0; i < 3; ++i) {
        if (m_banner[static_cast<std::size_t>(i)]->isChecked())
            m_nBannerChoice = i;
    }
    pushStyle();
    refreshPreview();
}

void CScreenPropsStyle::pushStyle()
{
    if (m_pScreen == nullptr || m_pStyle == nullptr)
        return;
    if (!m_bThemeMode) {
        // Following the theme, the copy is the theme's style: the preview
        // shows it.
        if (m_pScreen->GetStyle() != m_screenStyle)
            m_pScreen->SetStyle(m_screenStyle);
        // A real screen gets nothing but its style here; its override flag and banner are left
        // alone.
        return;
    }
    m_pScreen->SetStyle(*m_pStyle);
    // The sample must not count as overriding the theme, since the style it shows is the theme's.
    // A negative banner style leaves its banner unchanged.
    m_pScreen->SetOverrideProjTheme(0);
    if (const int style = bannerStyleOfChoice(m_nBannerChoice); style >= 0)
        m_pScreen->SetBannerStyle(style);
}

void CScreenPropsStyle::refreshPreview()
{
    if (!m_bActive)
        return;
    // The sample is brought up to date before each redraw, so it shows the theme even before the
    // first edit.
    if (m_bThemeMode)
        pushStyle();
    m_preview->ShowScreen(m_pScreen);
}

// Returns the text to store for the image, or an empty string when the dialog is cancelled. A
// screen gets the full path. A theme gets the bare name if the file lies in its folder or is
// copied there: logo.png picked from the theme's folder is stored as logo.png, but with its full
// path if it lies elsewhere and the author answers No.
std::string CScreenPropsStyle::BrowseImageFile()
{
    const QString chosen = CImagePreviewFileDlg::BrowseForImage(
        this, m_bThemeMode ? toQString(m_strThemeFolder) : QString());
    if (chosen.isEmpty())
        return {};
    const HostPath picked = HostPath::fromNative(toUtf8(chosen));
    const std::string &path = picked.native();
    if (!m_bThemeMode)
        return path;
    const HostPath themeFolder = HostPath::fromNative(m_strThemeFolder);
    const std::string name(picked.fileName());
    if (isDirectlyInFolder(picked, themeFolder))
        return name;
    if (!askYesNoBox(this,
                     QStringLiteral("The selected image file is not located in the theme's "
                                    "folder. Would you like to copy it to and reference it "
                                    "from the theme's folder? Select No to reference it from "
                                    "its current location."),
                     QStringLiteral("Confirm File Copy"), true))
        return path;
    // The copy keeps its file name, so the bare name returned below refers to it within the
    // theme's folder.
    const HostPath target = themeFolder.normalised() / name;
    const Status copied = copyFileReplacing(path, target.native());
    if (!copied.ok()) {
        // The image stays where it is and is referenced from there.
        showMessageBox(this,
                       QStringLiteral("Could not copy the image file to the theme's folder:\n%1")
                           .arg(toQString(copied.message())),
                       QStringLiteral("Error"), MessageIcon::Error);
        return path;
    }
    return name;
}

bool CScreenPropsStyle::OffersContextMenu(const QPoint &pagePoint) const
{
    // A theme is already a theme, and a screen that follows one has no style of its own to save,
    // so the menu is offered only for a screen that overrides.
    if (m_bThemeMode || !m_override->isChecked())
        return false;
    // The preview is a direct child of the page, so its geometry is in page coordinates and the
    // point needs no mapping.
    return m_preview->geometry().contains(pagePoint);
}

void CScreenPropsStyle::contextMenuEvent(QContextMenuEvent *event)
{
    if (!OffersContextMenu(event->pos())) {
        CBWPropertyPage::contextMenuEvent(event);
        return;
    }
    QMenu menu(this);
    QAction *save = menu.addAction(QStringLiteral("Save as theme..."));
    // Closing the menu without a choice makes exec return null, which does not match the action.
    if (menu.exec(event->globalPos()) == save)
        OnSaveAsTheme();
}

void CScreenPropsStyle::OnSaveAsTheme()
{
    if (m_themes == nullptr || m_pStyle == nullptr)
        return;
    CNewThemeName dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The theme is made from the style as it stands in the grid, including edits made since the
    // page opened. On failure the reason is read from the theme manager right away.
    if (m_themes->CreateThemeFromStyle(*m_pStyle, toUtf8(dialog.m_strName))) {
        showMessageBox(this, QStringLiteral("Theme added successfully."),
                       QStringLiteral("Status"), MessageIcon::Information);
        return;
    }
    showMessageBox(this,
                   QStringLiteral("Failed to save theme: %1")
                       .arg(toQString(m_themes->GetLastError())),
                   QStringLiteral("Error"), MessageIcon::Error);
}
