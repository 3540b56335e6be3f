/*
 * Keeps three things in step: the page's controls, its two public members and the project theme in
 * the document. Changes flow through UpdatePreview, which reads the controls into the members and
 * the document, applies the theme to the sample screen and has it pictured. In the other direction
 * membersToControls sets the controls from the members, so code that changes a member must call it
 * before UpdatePreview, or the old control state wins. The list holds plain pointers to the
 * workspace's themes, so adding or deleting a theme is followed by FillThemeList,
 * membersToControls and UpdatePreview, in that order.
 */
#include "desktop/screens/editor/themes/CAppearanceThemePage.h"

#include "document/CDesignDoc.h"
#include "foundation/files/CDirectoryManager.h"
#include "platform/Archive.h"
#include "platform/HostFile.h"
#include "platform/MemoryFile.h"
#include "desktop/screens/editor/core/gallery/ScreenGallery.h"
#include "desktop/screens/editor/thumbnails/CScreenPreviewWindow.h"
#include "project/screens/screens/CPMRScreenBase.h"
#include "desktop/common/interaction/MessageBoxes.h"
#include "desktop/common/interaction/QtText.h"
#include "desktop/common/interaction/WaitCursor.h"
#include "desktop/common/interaction/WindowProfile.h"
#include "desktop/settings/project/NamingDialogs.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The banner choice to the sample screen's banner style: top, side, none.
constexpr int kBannerStyles[3] = {2, 1, 0};

void failure(QWidget *parent, const std::string &text)
{
    pm::showMessageBox(parent, pm::toQString(text), QStringLiteral("Error"),
                       pm::MessageIcon::Error);
}

} // namespace

CAppearanceThemePage::CAppearanceThemePage(CDesignDoc &document, QWidget *parent)
    : CBWPropertyPage(parent), m_doc(document), m_preview(new CScreenPreviewWindow(this)),
      m_themes(new QComboBox(this)),
      m_banner{new QRadioButton(QStringLiteral("&Top banner"), this),
               new QRadioButton(QStringLiteral("&Side banner"), this),
               new QRadioButton(QStringLiteral("&No banner"), this)},
      m_saveAs(new QPushButton(QStringLiteral("Save &As..."), this)),
      m_edit(new QPushButton(QStringLiteral("&Edit..."), this)),
      m_remove(new QPushButton(QStringLiteral("&Remove"), this))
{
    setObjectName(QStringLiteral("AppearanceThemePage"));
    // The preview takes the constants and language for its pictures from this document, so it is
    // set before the first ShowScreen.
    m_preview->SetDocument(&document);
    m_themes->setObjectName(QStringLiteral("ThemeList"));
    m_saveAs->setObjectName(QStringLiteral("SaveAs"));
    m_edit->setObjectName(QStringLiteral("Edit"));
    m_remove->setObjectName(QStringLiteral("Remove"));
    m_saveAs->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    m_edit->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    m_remove->setIcon(style()->standardIcon(QStyle::SP_DialogDiscardButton));
    m_saveAs->setToolTip(QStringLiteral("Create a new theme based on the current theme"));
    m_edit->setToolTip(QStringLiteral("Edit the current theme"));
    m_remove->setToolTip(QStringLiteral("Remove the current theme"));
    // The group keeps the radios exclusive: checking one in membersToControls unchecks the other
    // two.
    auto *group = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        m_banner[i]->setObjectName(QStringLiteral("Banner%1").arg(i));
        group->addButton(m_banner[i], i);
    }

    auto *previewGroup = new QGroupBox(QStringLiteral("Preview"), this);
    (new QVBoxLayout(previewGroup))->addWidget(m_preview);
    auto *banners = new QHBoxLayout;
    banners->addWidget(new QLabel(QStringLiteral("Preview banner style:"), this));
    for (QRadioButton *radio : m_banner)
        banners->addWidget(radio);
    banners->addStretch();
    auto *themes = new QHBoxLayout;
    auto *themeLabel = new QLabel(QStringLiteral("&Project theme:"), this);
    themeLabel->setBuddy(m_themes);
    themes->addWidget(themeLabel);
    themes->addWidget(m_themes, 1);
    themes->addWidget(m_saveAs);
    themes->addWidget(m_edit);
    themes->addWidget(m_remove);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(previewGroup, 1);
    layout->addLayout(banners);
    layout->addLayout(themes);

    // This signal also fires for index changes made in code. The check keeps them from starting a
    // capture and writing to the document before the page is initialised.
    connect(m_themes, &QComboBox::currentIndexChanged, this, [this] {
        if (IsInitialised())
            UpdatePreview();
    });
    // Checking a radio with setChecked does not raise idClicked, so membersToControls can set the
    // banner without starting a preview.
    connect(group, &QButtonGroup::idClicked, this, [this] { UpdatePreview(); });
    connect(m_saveAs, &QPushButton::clicked, this, [this] { OnSaveThemeAs(); });
    connect(m_edit, &QPushButton::clicked, this, [this] { OnEditTheme(); });
    connect(m_remove, &QPushButton::clicked, this, [this] { OnRemoveTheme(); });
}

CAppearanceThemePage::~CAppearanceThemePage() = default;

void CAppearanceThemePage::OnInitDialog()
{
    const pm::WaitCursor wait;
    // The choice indexes both m_banner and kBannerStyles, so a stored value out of range must be
    // clamped: 7 becomes 2, the "No banner" radio, with banner style 0. With nothing stored it is
    // 1, the side banner.
    m_nBannerChoice = std::clamp(
        pm::windowProfile().GetProfileInt(kProfileSection, kBannerKey, 1), 0, 2);
    FillThemeList();
    LoadSampleScreen();
    membersToControls();
    UpdatePreview();
}

void CAppearanceThemePage::FillThemeList()
{
    // Clearing the list and adding its first item both change the current index. Unblocked, each
    // change would run UpdatePreview and could make the first theme in the list the project's.
    // Callers set the real selection afterwards through membersToControls.
    const QSignalBlocker quiet(m_themes);
    m_themes->clear();
    std::vector<CPMRThemeData *> themes;
    for (const auto &theme : m_doc.Workspace().m_Themes.Themes())
        themes.push_back(theme.get());
    // Names are compared without regard to case; the stable sort leaves names that differ only in
    // case in the workspace's order.
    std::stable_sort(themes.begin(), themes.end(), [](const auto *a, const auto *b) {
        return pm::toQString(a->m_name).compare(pm::toQString(b->m_name), Qt::CaseInsensitive)
               < 0;
    });
    // Each item carries its theme's address for SelectedTheme. The workspace keeps ownership, so
    // an item is valid only until its theme is deleted.
    for (CPMRThemeData *theme : themes)
        m_themes->addItem(pm::toQString(theme->m_name),
                          QVariant::fromValue(static_cast<void *>(theme)));
}

void CAppearanceThemePage::LoadSampleScreen()
{
    // Dropping the old sample first means any early return below leaves none. UpdatePreview then
    // shows an empty preview and OnEditTheme does nothing.
    m_sample.reset();
    const std::string path = CDirectoryManager::GetFolder(3)
                             + "/Select Shortcut Folder/Select Shortcut Folder.dat";
    pm::GalleryEntry entry;
    if (!pm::ReadGalleryEntry(path, entry) || entry.name.empty())
        return;
    CPMRScreenList loaded;
    if (!m_doc.LoadScreenFile(&loaded, path, 0) || loaded.empty())
        return;
    // Only the file's first screen is kept; any others go with the local list.
    m_sample = std::move(loaded.front());
    m_sample->SetOverrideProjTheme(0);
}

CPMRThemeData *CAppearanceThemePage::SelectedTheme() const
{
    if (m_themes->currentIndex() < 0)
        return nullptr;
    return static_cast<CPMRThemeData *>(m_themes->currentData().value<void *>());
}

void CAppearanceThemePage::controlsToMembers()
{
    for (int i = 0; i < 3; ++i) {
        if (m_banner[i]->isChecked())
            m_nBannerChoice = i;
    }
    // With nothing selected, both the member and the project keep the theme name they had.
    if (const CPMRThemeData *theme = SelectedTheme()) {
        m_strSelectedTheme = theme->m_name;
        m_doc.m_Content.m_ProjectData.m_ProjectTheme = theme->m_name;
    }
}

void CAppearanceThemePage::membersToControls()
{
    m_banner[m_nBannerChoice]->setChecked(true);
    const QSignalBlocker quiet(m_themes);
    // Clearing the selection first means a name the workspace does not know leaves the list
    // without a current item, not with a wrong one. SelectedTheme then returns null.
    m_themes->setCurrentIndex(-1);
    if (m_doc.Workspace().m_Themes.FindTheme(m_strSelectedTheme) != nullptr)
        m_themes->setCurrentIndex(
            m_themes->findText(pm::toQString(m_strSelectedTheme), Qt::MatchFixedString));
}

void CAppearanceThemePage::UpdatePreview()
{
    // The controls are read first, so this call also stores the selected theme in the project, not
    // just in the picture.
    controlsToMembers();
    pm::windowProfile().WriteProfileInt(kProfileSection, kBannerKey, m_nBannerChoice);
    // Pictures taken under the previous theme are dropped before any return below, so both the
    // empty and the themed case start from an empty cache.
    m_preview->ClearPreviews();
    if (!m_sample) {
        m_preview->ShowScreen(nullptr);
        return;
    }
    const CPMRThemeData *theme = SelectedTheme();
    if (theme == nullptr) {
        m_preview->ShowScreen(nullptr);
        return;
    }
    // The same sample is themed again on each call. The banner style is set after the theme, so
    // the radio's choice has the last word, and both must be in place before ShowScreen captures
    // the screen.
    m_doc.Workspace().m_Themes.ApplyTheme(m_sample.get(), theme);
    m_sample->SetBannerStyle(kBannerStyles[m_nBannerChoice]);
    m_sample->FreeImages();
    m_preview->ShowScreen(m_sample.get());
}

void CAppearanceThemePage::OnSaveThemeAs()
{
    const CPMRThemeData *theme = SelectedTheme();
    if (theme == nullptr)
        return;
    CNewThemeName dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const std::string name = pm::toUtf8(dialog.m_strName);
    if (!m_doc.Workspace().m_Themes.CreateThemeFromTheme(theme, name)) {
        failure(this, "Failed to save theme: " + m_doc.Workspace().m_Themes.GetLastError());
        return;
    }
    // The new theme becomes the selection by name, as the list does not hold it until it is
    // refilled. UpdatePreview then passes it on to the project.
    m_strSelectedTheme = name;
    FillThemeList();
    membersToControls();
    UpdatePreview();
}

void CAppearanceThemePage::OnEditTheme()
{
    CPMRThemeData *theme = SelectedTheme();
    if (!m_sample || theme == nullptr)
        return;
    // A default theme is never edited in place. Answering yes leads to OnSaveThemeAs, and editing
    // the copy takes another press of Edit.
    if (theme->m_isDefault != 0) {
        if (pm::askYesNoBox(this,
                            QStringLiteral("The current theme is Pellmoor's default setup theme "
                                           "and cannot be edited.\nWould you like to create a "
                                           "new theme based on %1.")
                                .arg(pm::toQString(theme->m_name)),
                            QStringLiteral("Cannot Edit Theme"), true))
            OnSaveThemeAs();
        return;
    }
    if (!m_callbacks.themeProperties)
        return;
    // The sheet is handed the theme itself, not a copy, so its style is stored here first to undo
    // a Cancel. The inner scope ends the storing archive before the memory file is read back.
    pm::MemoryFile kept(32768);
    {
        pm::Archive store(kept, pm::Archive::Store);
        theme->m_style.Serialize(store);
    }
    if (m_callbacks.themeProperties(this, *theme, *m_sample)) {
        if (m_doc.Workspace().m_Themes.SaveThemeFile(theme))
            UpdatePreview();
        else
            failure(this, "Failed to update theme: " + m_doc.Workspace().m_Themes.GetLastError());
        return;
    }
    // Cancelled: the style goes back to its defaults and is then loaded from the start of the kept
    // data, so the load does not begin from edited values.
    theme->m_style.SetDefaults();
    kept.seekToBegin();
    pm::Archive load(kept, pm::Archive::Load);
    theme->m_style.Serialize(load);
}

void CAppearanceThemePage::OnRemoveTheme()
{
    CPMRThemeData *theme = SelectedTheme();
    if (theme == nullptr)
        return;
    if (theme->m_isDefault != 0) {
        pm::showMessageBox(this, QStringLiteral("The default theme cannot be removed."),
                           QStringLiteral("Cannot Delete Theme"), pm::MessageIcon::Warning);
        return;
    }
    QMessageBox box(QMessageBox::Information, QStringLiteral("Confirm"),
                    QStringLiteral("Deleting the selected theme will be permanent and cannot be "
                                   "undone.\nThe deleted theme will no longer be available to "
                                   "any setups\nthat you create or edit."),
                    QMessageBox::Ok | QMessageBox::Cancel, this);
    pm::readyMessageBox(box);
    if (box.exec() != QMessageBox::Ok)
        return;
    // Only a theme of the author's own or the common folder loses its files,
    // and only its own folder; a folder that is still there afterwards is
    // reported.
    const std::string folder = theme->m_folder;
    // The folder and this answer are taken while the theme still exists; after DeleteTheme the
    // pointer must not be used.
    const bool deletesFiles = m_doc.Workspace().m_Themes.RemovesFilesOf(*theme);
    // The selection and the project both leave the theme before it is deleted, so neither still
    // names it when the list is rebuilt.
    m_strSelectedTheme = "Default";
    m_doc.m_Content.m_ProjectData.m_ProjectTheme = "Default";
    m_doc.Workspace().m_Themes.DeleteTheme(theme);
    if (deletesFiles && pm::pathExists(pm::HostPath::fromNative(folder)))
        failure(this, "Failed to remove theme: " + folder);
    FillThemeList();
    membersToControls();
    UpdatePreview();
}

bool CAppearanceThemePage::OnKillActive()
{
    controlsToMembers();
    // With an item selected this repeats what controlsToMembers did. With none, it gives the
    // project the name still held in the member.
    m_doc.m_Content.m_ProjectData.m_ProjectTheme = m_strSelectedTheme;
    m_doc.Workspace().m_Themes.UpdateScreenThemes(false, "");
    return true;
}
