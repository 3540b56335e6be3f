/*
 * Lets the user choose a theme by name and shows a sample screen drawn in it. The sample screen is
 * loaded at the first initializePage and reused for each theme. Every change of the box goes
 * through RefreshPreview, which saves the choice, dresses the screen and takes its picture.
 * Without the sample screen the box still lists the themes, but neither the preview nor the answer
 * changes.
 */
#include "desktop/designer/newproject/CProjectWizardThemePage.h"

#include "document/CDesignDoc.h"
#include "platform/PathNames.h"
#include "desktop/screens/editor/thumbnails/CGetScreenShotInvisible.h"
#include "project/screens/screens/CPMRScreenBase.h"
#include "desktop/common/interaction/QtText.h"

#include <QComboBox>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

using pm::toQString;
using pm::toUtf8;

CProjectWizardThemePage::CProjectWizardThemePage(CDesignDoc &document,
                                                 CProjectWizardValues &values, QWidget *parent)
    : CProjectWizardPage(document, values, "PROJ_WIZ_THEME", QStringLiteral("Theme"), parent),
      m_themes(new QComboBox(this)), m_preview(new QLabel(this))
{
    auto *intro = new QLabel(QStringLiteral("Choose the theme of your setup's screens."), this);
    intro->setWordWrap(true);
    Body()->addWidget(intro);
    m_themes->setObjectName(QStringLiteral("Theme"));
    Body()->addWidget(m_themes);
    m_preview->setObjectName(QStringLiteral("ThemePreview"));
    m_preview->setFixedSize(240, 180);
    m_preview->setAlignment(Qt::AlignCenter);
    m_preview->setFrameShape(QFrame::StyledPanel);
    Body()->addWidget(m_preview, 0, Qt::AlignHCenter);
    Body()->addStretch();
    connect(m_themes, &QComboBox::currentIndexChanged, this, [this] { RefreshPreview(); });
}

CProjectWizardThemePage::~CProjectWizardThemePage() = default;

// m_loaded is set before the attempt, so a failed load is not tried again and m_previewScreen is
// left unset.
void CProjectWizardThemePage::LoadPreviewScreen()
{
    m_loaded = true;
    const pm::HostPath path = pm::HostPath::fromNative(m_document.ProgramFolder()).normalised()
        / "Screens/Select Shortcut Folder/Select Shortcut Folder.dat";
    if (!m_document.LoadScreenFile(&m_screens, path.native(), 0) || m_screens.empty())
        return;
    // Only borrowed: m_screens owns the screen and must keep it for as long as the preview uses
    // it.
    m_previewScreen = m_screens.front().get();
    m_previewScreen->SetOverrideProjTheme(0);
    m_previewScreen->SetBannerStyle(2);
}

void CProjectWizardThemePage::initializePage()
{
    if (!m_loaded)
        LoadPreviewScreen();
    // Unblocked, the first added name would become current and RefreshPreview would save it over
    // m_strTheme before findText looks for that.
    const QSignalBlocker blocker(m_themes);
    m_themes->clear();
    for (const auto &theme : m_document.Workspace().m_Themes.Themes())
        m_themes->addItem(toQString(theme->m_name));
    m_themes->model()->sort(0);
    // The match ignores case. An unknown theme falls back to the first by name, and an empty list
    // leaves the index at -1.
    int index = m_themes->findText(toQString(m_values.m_strTheme), Qt::MatchFixedString);
    if (index < 0 && m_themes->count() > 0)
        index = 0;
    m_themes->setCurrentIndex(index);
    // Called by hand, since the blocked signals did not start it.
    RefreshPreview();
}

void CProjectWizardThemePage::SaveValues()
{
    // Without the preview screen the remembered theme stays the answer.
    if (m_previewScreen && m_themes->currentIndex() >= 0)
        m_values.m_strTheme = toUtf8(m_themes->currentText());
}

// The old picture goes first, so an early return leaves the preview empty instead of showing
// another theme.
void CProjectWizardThemePage::RefreshPreview()
{
    m_picture = QImage();
    m_preview->clear();
    const std::string name = toUtf8(m_themes->currentText());
    const CPMRThemeData *theme =
        m_themes->currentIndex() >= 0 ? m_document.Workspace().m_Themes.FindTheme(name) : nullptr;
    if (!m_previewScreen || !theme)
        return;
    SaveValues();
    // One screen object serves each theme in turn, so its images are freed before the next theme
    // is applied, and the preview data are prepared after that.
    m_previewScreen->FreeImages();
    m_document.Workspace().m_Themes.ApplyTheme(m_previewScreen, theme);
    m_previewScreen->PreparePreviewData();
    // The screen's pictures are looked up in the project's theme: the
    // project wears the chosen one for as long as the picture is taken.
    const std::string projectTheme = m_document.GetProjectTheme();
    m_document.SetProjectTheme(theme->m_name);
    m_picture = CGetScreenShotInvisible::Capture(this, *m_previewScreen, &m_document);
    // Every way out after the first SetProjectTheme must pass here; a return in between would
    // leave the project with the previewed theme.
    m_document.SetProjectTheme(projectTheme);
    // The picture must fit into 236 by 176, the label less 4 each way. One of 800 by 400 is
    // limited by its width and becomes 236 by 118.
    if (!m_picture.isNull())
        m_preview->setPixmap(QPixmap::fromImage(m_picture.scaled(
            m_preview->size() - QSize(4, 4), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}
