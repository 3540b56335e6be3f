/*
 * Runs the sheet page for the one progress screen shown during installing or uninstalling. The
 * screen itself stays in the list held by the document's data object, and the handlers fetch it
 * afresh through GetScreen, whereas the show flag is a page member that the checkbox is loaded
 * from and written back to. User actions arrive through the Qt connections made in the
 * constructor, change the screen or the flag, and then refresh whichever of the name field,
 * enabled states and thumbnail they affect. Callbacks have to be set before OnInitDialog runs,
 * because the Edit button's state is worked out there.
 */
#include "desktop/screens/editor/lists/CScreensWhileInstallingPage.h"

#include "document/CDesignDoc.h"
#include "project/storage/ScreenFiles.h"
#include "desktop/screens/editor/core/gallery/ScreenGallery.h"
#include "desktop/screens/editor/gallery/CAddScreenGallery.h"
#include "desktop/screens/editor/gallery/ScreenGalleryCommands.h"
#include "desktop/screens/editor/lists/CScreensManagerPage.h"
#include "desktop/screens/editor/thumbnails/CScreenPreviewWindow.h"
#include "project/screens/screens/CDuringInstallingScreenData.h"
#include "project/screens/screens/CPMRScreenBase.h"
#include "desktop/common/interaction/MessageBoxes.h"
#include "desktop/common/interaction/QtText.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Returns true only for OK; Cancel, Escape and closing the box all count as a refusal.
bool askOkCancel(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Confirm"), text,
                    QMessageBox::Ok | QMessageBox::Cancel, parent);
    // Enter therefore confirms, although the box is a warning.
    box.setDefaultButton(QMessageBox::Ok);
    pm::readyMessageBox(box);
    return box.exec() == QMessageBox::Ok;
}

} // namespace

// Members are initialised in the header's declaration order, so m_group has to stay declared ahead
// of the name field and the three buttons that take it as their parent. The preview and its label
// belong to the page instead, so disabling the group does not reach them.
CScreensWhileInstallingPage::CScreensWhileInstallingPage(CDesignDoc &document,
                                                         CDuringInstallingScreenData &data,
                                                         bool uninstall, QWidget *parent)
    : CBWPropertyPage(parent), m_doc(document), m_data(data), m_uninstall(uninstall),
      m_phase(pm::progressPageMask(uninstall)),
      m_show(new QCheckBox(uninstall ? QStringLiteral("&Show progress screen during uninstall")
                                     : QStringLiteral("&Show progress screen during install"),
                           this)),
      m_group(new QGroupBox(QStringLiteral("Progress screen"), this)),
      m_name(new QLineEdit(m_group)),
      m_change(new QPushButton(QStringLiteral("&Change..."), m_group)),
      m_edit(new QPushButton(QStringLiteral("&Edit..."), m_group)),
      m_advancedButton(new QPushButton(QStringLiteral("Ad&vanced"), m_group)),
      m_previewLabel(new QLabel(QStringLiteral("Preview:"), this)),
      m_preview(new CScreenPreviewWindow(this)),
      m_advanced(new QMenu(QStringLiteral("Advanced"), this)),
      m_exportMenu(new QMenu(QStringLiteral("&Export Language"), this))
{
    setObjectName(QStringLiteral("ScreensWhileInstallingPage"));
    m_show->setObjectName(QStringLiteral("ShowProgress"));
    m_name->setObjectName(QStringLiteral("ScreenName"));
    m_name->setReadOnly(true);
    m_change->setObjectName(QStringLiteral("Change"));
    m_edit->setObjectName(QStringLiteral("Edit"));
    m_advancedButton->setObjectName(QStringLiteral("Advanced"));
    m_change->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    m_edit->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    m_advancedButton->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    m_change->setToolTip(QStringLiteral("Select a different screen from the Screen Gallery"));
    m_edit->setToolTip(QStringLiteral("Edit the current screen"));
    m_advancedButton->setToolTip(QStringLiteral("Advanced options"));
    m_preview->SetDocument(&document);

    auto *grid = new QGridLayout(m_group);
    grid->addWidget(new QLabel(QStringLiteral("Screen:"), m_group), 0, 0);
    grid->addWidget(m_name, 0, 1);
    grid->addWidget(m_change, 0, 2);
    grid->addWidget(m_edit, 0, 3);
    grid->addWidget(m_advancedButton, 0, 4);
    grid->setColumnStretch(1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_show);
    layout->addWidget(m_group);
    layout->addWidget(m_previewLabel);
    layout->addWidget(m_preview, 1);

    QAction *save = m_advanced->addAction(QStringLiteral("&Add to Gallery..."));
    // The ids are those of CScreensManagerPage, so an entry carries the same commandId on both
    // pages, for example 32944 for adding to the gallery.
    save->setProperty("commandId", CScreensManagerPage::CmdAddToGallery);
    m_advanced->addMenu(m_exportMenu);
    // A submenu is represented in its parent menu by its menuAction, so the id goes there.
    m_exportMenu->menuAction()->setProperty("commandId", CScreensManagerPage::CmdExportLanguage);
    QAction *import = m_advanced->addAction(QStringLiteral("&Import Language..."));
    import->setProperty("commandId", CScreensManagerPage::CmdImportLanguage);
    connect(save, &QAction::triggered, this, [this] { OnSaveToGallery(); });
    connect(import, &QAction::triggered, this, [this] { OnImportStrings(); });

    connect(m_show, &QCheckBox::toggled, this, [this] { OnShowProgress(); });
    connect(m_change, &QPushButton::clicked, this, [this] { OnChange(); });
    connect(m_edit, &QPushButton::clicked, this, [this] { OnEdit(); });
    connect(m_advancedButton, &QPushButton::clicked, this, [this] { OnAdvanced(); });
}

CScreensWhileInstallingPage::~CScreensWhileInstallingPage() = default;

// The list keeps ownership. A pointer obtained here must not be held across OnChange, which can
// destroy the screen behind it.
CPMRScreenBase *CScreensWhileInstallingPage::GetScreen() const
{
    return m_data.m_Screens.empty() ? nullptr : m_data.m_Screens.front().get();
}

void CScreensWhileInstallingPage::OnInitDialog()
{
    // Without the blocker, setChecked would emit toggled and run OnShowProgress whenever the flag
    // differs from the box's initial unchecked state. The three refreshes below are called
    // directly, so they also happen when the state does not change.
    const QSignalBlocker quiet(m_show);
    m_show->setChecked(m_bShowProgress);
    enableGroup();
    showName();
    showPreview();
}

void CScreensWhileInstallingPage::OnSetActive()
{
    // Clearing has to come before showing; the other way round would discard the thumbnail just
    // requested.
    m_preview->ClearPreviews();
    showPreview();
}

bool CScreensWhileInstallingPage::OnKillActive()
{
    m_bShowProgress = m_show->isChecked();
    return true;
}

void CScreensWhileInstallingPage::enableGroup()
{
    const bool on = m_show->isChecked();
    m_group->setEnabled(on);
    m_previewLabel->setEnabled(on);
    // Edit needs its own condition besides the group's: with the box checked but no
    // screenProperties callback set, the rest of the group is usable and Edit stays grey.
    m_edit->setEnabled(on && static_cast<bool>(m_callbacks.screenProperties));
}

void CScreensWhileInstallingPage::showName()
{
    const CPMRScreenBase *screen = GetScreen();
    m_name->setText(screen ? pm::toQString(screen->m_Name)
                           : QStringLiteral("No screen has been configured"));
}

void CScreensWhileInstallingPage::showPreview()
{
    // Unchecking only passes null to the preview. The screen remains in the data, so checking the
    // box again brings it back.
    m_preview->ShowScreen(m_show->isChecked() ? GetScreen() : nullptr);
}

void CScreensWhileInstallingPage::OnShowProgress()
{
    m_bShowProgress = m_show->isChecked();
    enableGroup();
    showPreview();
}

// Cancelling the gallery leaves everything untouched. Refusing the warning, or accepting with
// anything other than exactly one file, keeps the current screen but still refreshes the preview.
void CScreensWhileInstallingPage::OnChange()
{
    CAddScreenGallery gallery(m_doc, true, this);
    gallery.m_VisibilityMask = m_phase;
    gallery.m_SingleSelection = true;
    if (gallery.exec() != QDialog::Accepted)
        return;
    if (gallery.m_ChosenFiles.size() == 1) {
        if (askOkCancel(this, QStringLiteral("Warning: Selecting a different screen from the "
                                             "gallery will overwrite your current screen with "
                                             "its settings."))) {
            KeepFirstItemOnly(&m_data.m_Screens);
            // The old screen is moved out before the list is cleared, so it survives until the
            // load has succeeded. The list must be empty for the load because GetScreen takes the
            // front element.
            std::unique_ptr<CPMRScreenBase> old;
            if (!m_data.m_Screens.empty()) {
                old = std::move(m_data.m_Screens.front());
                m_data.m_Screens.clear();
            }
            if (!m_doc.LoadScreenFile(&m_data.m_Screens, gallery.m_ChosenFiles.front(), 1)) {
                pm::showMessageBox(this, QStringLiteral("Failed to add screen."),
                                   QStringLiteral("Error"), pm::MessageIcon::Error);
                // Drops whatever a failed load may have left behind, so that the old screen
                // becomes the front again. If there was none, the list stays empty and showName
                // reports that no screen is configured.
                m_data.m_Screens.clear();
                if (old)
                    m_data.m_Screens.push_back(std::move(old));
            }
            showName();
            m_doc.Workspace().m_Themes.UpdateScreenThemes(false, "");
        }
    }
    m_preview->ClearPreviews();
    showPreview();
}

void CScreensWhileInstallingPage::OnEdit()
{
    CPMRScreenBase *screen = GetScreen();
    // Repeats the condition behind the button, since OnEdit is public and can be called while Edit
    // is disabled.
    if (screen == nullptr || !m_callbacks.screenProperties)
        return;
    m_callbacks.screenProperties(this, *screen, {});
    showName();
    m_preview->ClearPreviews();
    showPreview();
}

void CScreensWhileInstallingPage::PrepareMenu()
{
    CPMRScreenBase *screen = GetScreen();
    pm::FillExportLanguageMenu(*m_exportMenu, screen,
                               [this](std::size_t i) { OnExportStrings(i); });
    // The export entry is greyed when filling produced no languages to choose from.
    m_exportMenu->menuAction()->setEnabled(!m_exportMenu->isEmpty());
}

void CScreensWhileInstallingPage::OnAdvanced()
{
    if (GetScreen() == nullptr)
        return;
    // The export entries depend on the current screen, so they are rebuilt before each popup.
    PrepareMenu();
    // Opens at the button's top right corner. popup returns at once and the chosen command runs
    // later, which is why each handler looks the screen up and checks it for null again.
    m_advanced->popup(m_advancedButton->mapToGlobal(QPoint(m_advancedButton->width(), 0)));
}

void CScreensWhileInstallingPage::OnSaveToGallery()
{
    CPMRScreenBase *screen = GetScreen();
    if (screen != nullptr && pm::SaveScreenToGallery(this, *screen, true))
        showName();
}

void CScreensWhileInstallingPage::OnExportStrings(std::size_t index)
{
    if (CPMRScreenBase *screen = GetScreen())
        pm::ExportScreenLanguage(this, *screen, index, m_doc.Workspace().m_Preferences);
}

void CScreensWhileInstallingPage::OnImportStrings()
{
    CPMRScreenBase *screen = GetScreen();
    if (screen != nullptr
        && pm::ImportScreenLanguage(this, *screen, m_doc.Workspace().m_Preferences)) {
        // Imported strings can alter how the same screen looks, so its current thumbnail is
        // dropped before it is shown again. A failed or cancelled import skips both steps.
        m_preview->DropCurrent();
        showPreview();
    }
}
