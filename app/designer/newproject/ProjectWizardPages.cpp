/*
 * Implements the pages of the project wizard, from the product information to the optional
 * features, on a shared base page. Each page fills its widgets from m_values in initializePage and
 * writes them back in SaveValues; validatePage saves and then calls CheckPage, which may keep the
 * user on the page. Pages whose controls depend on each other also save on each click and set the
 * enabling from the saved values. The theme and language pages block or ignore signals while they
 * fill their lists, because their handlers write to m_values.
 */
#include "app/designer/newproject/ProjectWizardPages.h"

#include "document/CDesignDoc.h"
#include "foundation/files/CDirectoryManager.h"
#include "platform/PathNames.h"
#include "platform/UserInteraction.h"
#include "screens/editor/thumbnails/CGetScreenShotInvisible.h"
#include "screens/model/screens/CPMRScreenBase.h"
#include "ui/common/conditions/COSCheckTreeCtrl.h"
#include "ui/common/interaction/QtFolderPicker.h"
#include "ui/common/interaction/QtText.h"
#include "ui/settings/appearance/CBWColorButton.h"
#include "ui/settings/appearance/CImagePreviewFileDlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

using pm::toQString;
using pm::toUtf8;
using pm::userInteraction;

namespace {

// The width of the picture band (92 dialog units of the pages).
constexpr int kBandWidth = 138;

// Tells the user why the page cannot be left and puts the focus on the field to correct. The field
// may be null, as on the language page, where the fault lies in several controls together.
void refuse(std::string_view text, QWidget *field)
{
    userInteraction().showMessage(text, "Notice", pm::MessageIcon::Warning);
    if (field)
        field->setFocus();
}

// The picture on the left of every page: "projw.jpi" of the data folder,
// fitted to the band; without the file the band stays empty.
class ProjectWizardBand final : public QWidget
{
public:
    ProjectWizardBand(const std::string &picturePath, QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("PictureBand"));
        setFixedWidth(kBandWidth);
        QImageReader reader(toQString(picturePath));
        // The format is found from the file's content, since the extension "jpi" does not name a
        // known one. If the file is missing or unreadable, read() gives a null image and nothing
        // is painted.
        reader.setDecideFormatFromContent(true);
        m_picture = reader.read();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_picture.isNull())
            return;
        // Smooth scaling is costly, so its result is kept and made again only when the band's size
        // differs from it. The width is fixed, so in practice this follows changes of the height.
        if (m_scaled.size() != size())
            m_scaled = m_picture.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        QPainter painter(this);
        painter.drawImage(QPoint(0, 0), m_scaled);
    }

private:
    QImage m_picture;
    QImage m_scaled;
};

// The icon comes from the parent's style, so the parent must not be null. The caller connects the
// button itself.
QToolButton *browseButton(QWidget *parent, const QString &name)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(parent->style()->standardIcon(QStyle::SP_DirOpenIcon));
    button->setIconSize(QSize(16, 16));
    button->setToolTip(QStringLiteral("Browse"));
    return button;
}

QLineEdit *namedEdit(QWidget *parent, const QString &name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

} // namespace

// ---- The shared page --------------------------------------------------------

CProjectWizardPage::CProjectWizardPage(CDesignDoc &document, CProjectWizardValues &values,
                                       const char *helpKey, const QString &heading,
                                       QWidget *parent)
    : QWizardPage(parent), m_document(document), m_values(values), m_helpKey(helpKey),
      m_body(new QVBoxLayout)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    const std::string dataFolder =
        pm::withoutTrailingSeparators(document.Folders().GetFolderPath(12), pm::PathStyle::Host);
    // withoutTrailingSeparators has removed any slash at the end of the folder, so the path is
    // joined with exactly one.
    row->addWidget(new ProjectWizardBand(dataFolder + "/projw.jpi", this));
    auto *title = new QLabel(heading, this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    m_body->addWidget(title);
    m_body->addSpacing(6);
    // The body layout was created without a parent in the initializer list; adding it here gives
    // it to the page's layout. It takes all the width that the band leaves, and the pages add
    // their widgets to it through Body().
    row->addLayout(m_body, 1);
}

// Qt calls this when the user presses Next or Finish. The fields are saved first because CheckPage
// looks at m_values, not at the widgets; checking first would judge the answers of an earlier
// visit.
bool CProjectWizardPage::validatePage()
{
    SaveValues();
    return CheckPage();
}

// ---- 1: general information -------------------------------------------------

CProjectWizardSessionVariables::CProjectWizardSessionVariables(CDesignDoc &document,
                                                               CProjectWizardValues &values,
                                                               QWidget *parent)
    : CProjectWizardPage(document, values, "PROJ_WIZ_GENERAL_INFORMATION",
                         QStringLiteral("General Information"), parent),
      m_company(namedEdit(this, QStringLiteral("Company"))),
      m_product(namedEdit(this, QStringLiteral("ProductName"))),
      m_version(namedEdit(this, QStringLiteral("ProductVersion"))),
      m_url(namedEdit(this, QStringLiteral("CompanyURL")))
{
    auto *intro = new QLabel(QStringLiteral("Enter the information about your product. It is "
                                            "stored in the project's session variables."),
                             this);
    intro->setWordWrap(true);
    Body()->addWidget(intro);
    // addRow makes each label the buddy of its field, so the letter marked with & moves the focus
    // there.
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("&Company name:"), m_company);
    form->addRow(QStringLiteral("&Product name:"), m_product);
    form->addRow(QStringLiteral("Product &version:"), m_version);
    form->addRow(QStringLiteral("Company &web site:"), m_url);
    Body()->addLayout(form);
    Body()->addStretch();
}

// Runs when the wizard enters the page, so the fields show what m_values holds at that time and
// not what the constructor saw.
void CProjectWizardSessionVariables::initializePage()
{
    m_company->setText(toQString(m_values.m_strCompany));
    m_product->setText(toQString(m_values.m_strProductName));
    m_version->setText(toQString(m_values.m_strVersion));
    m_url->setText(toQString(m_values.m_strURL));
}

void CProjectWizardSessionVariables::SaveValues()
{
    m_values.m_strCompany = toUtf8(m_company->text());
    m_values.m_strProductName = toUtf8(m_product->text());
    m_values.m_strVersion = toUtf8(m_version->text());
    m_values.m_strURL = toUtf8(m_url->text());
}

// ---- 2: platform ------------------------------------------------------------

CProjectWizardPlatformPage::CProjectWizardPlatformPage(CDesignDoc &document,
                                                       CProjectWizardValues &values,
                                                       QWidget *parent)
    : CProjectWizardPage(document, values, "PROJ_WIZ_PLATFORM", QStringLiteral("Platform"),
                         parent),
      m_platform(new QButtonGroup(this))
{
    auto *intro = new QLabel(QStringLiteral("Choose the platform your setup is built for."), this);
    intro->setWordWrap(true);
    Body()->addWidget(intro);
    const QString names[] = {QStringLiteral("&32-bit"), QStringLiteral("&64-bit")};
    // The button ids are given explicitly because they are the stored values: 0 for 32-bit and 1
    // for 64-bit. Without them the group would hand out negative ids, and neither initializePage
    // nor SaveValues would match m_nPlatform.
    for (int platform = 0; platform < 2; ++platform) {
        auto *button = new QRadioButton(names[platform], this);
        button->setObjectName(platform == 0 ? QStringLiteral("Platform32")
                                            : QStringLiteral("Platform64"));
        m_platform->addButton(button, platform);
        Body()->addWidget(button);
    }
    Body()->addStretch();
}

void CProjectWizardPlatformPage::initializePage()
{
    // button() gives null for a value other than 0 or 1; then no choice is made here and the
    // stored value is kept by SaveValues.
    if (QAbstractButton *button = m_platform->button(m_values.m_nPlatform))
        button->setChecked(true);
}

void CProjectWizardPlatformPage::SaveValues()
{
    // checkedId() is -1 while no button is checked. That must not replace the stored platform.
    if (m_platform->checkedId() >= 0)
        m_values.m_nPlatform = m_platform->checkedId();
}

// ---- 3: source folder -------------------------------------------------------

CProjectWizardSourceDirPage::CProjectWizardSourceDirPage(CDesignDoc &document,
                                                         CProjectWizardValues &values,
                                                         QWidget *parent)
    : CProjectWizardPage(document, values, "PROJ_WIZ_SOURCE_FOLDER",
                         QStringLiteral("Source Folder"), parent),
      m_folder(namedEdit(this, QStringLiteral("SourceFolder"))),
      m_browse(browseButton(this, QStringLiteral("BrowseSourceFolder"))),
      m_subFolders(new QCheckBox(QStringLiteral("&Include subfolders"), this))
{
    auto *intro = new QLabel(QStringLiteral("Choose the folder that holds the files of your "
                                            "product. Its files are added to the project."),
                             this);
    intro->setWordWrap(true);
    Body()->addWidget(intro);
    auto *row = new QHBoxLayout;
    row->addWidget(m_folder, 1);
    row->addWidget(m_browse);
    Body()->addLayout(row);
    m_subFolders->setObjectName(QStringLiteral("IncludeSubfolders"));
    Body()->addWidget(m_subFolders);
    Body()->addStretch();
    connect(m_browse, &QToolButton::clicked, this, &CProjectWizardSourceDirPage::OnBrowse);
}

void CProjectWizardSourceDirPage::initializePage()
{
    m_folder->setText(toQString(m_values.m_strSourceDir));
    m_subFolders->setChecked(m_values.m_bIncludeSubFolders != 0);
}

void CProjectWizardSourceDirPage::SaveValues()
{
    m_values.m_strSourceDir = toUtf8(m_folder->text());
    m_values.m_bIncludeSubFolders = m_subFolders->isChecked() ? 1 : 0;
}

// The typed text is saved first, so the picker is handed what the field shows rather than the
// folder from the last save. A cancelled picker returns an empty folder and leaves the field
// alone.
void CProjectWizardSourceDirPage::OnBrowse()
{
    SaveValues();
    pm::QtFolderPicker picker(this);
    const std::string folder = picker.ChooseFolder("Select Folder", m_values.m_strSourceDir);
    if (folder.empty())
        return;
    m_values.m_strSourceDir = folder;
    m_folder->setText(toQString(folder));
}

// A folder that cannot be used is no hard error: the user is asked, and a yes lets the wizard go
// on without it. Only a no keeps the page open, with the focus back in the folder field.
bool CProjectWizardSourceDirPage::CheckPage()
{
    if (pm::isUsableSourceFolder(m_values.m_strSourceDir))
        return true;
    if (userInteraction().askYesNo(pm::kWizardNoSourceFolder, "Notice", false))
        return true;
    m_folder->setFocus();
    return false;
}

// ---- 4: window style --------------------------------------------------------

CProjectWizardWindowStyle::CProjectWizardWindowStyle(CDesignDoc &document,
                                                     CProjectWizardValues &values,
                                                     QWidget *parent)
    : CProjectWizardPage(document, values, "PROJ_WIZ_WINDOW_SETTINGS",
                         QStringLiteral("Window Style"), parent),
      m_appStyle(new QButtonGroup(this)), m_bgStyle(new QButtonGroup(this)),
      m_appearance(new QGroupBox(QStringLiteral("Background appearance"), this)),
      m_solid(new CBWColorButton(0x808000, m_appearance)),
      m_gradTop(new CBWColorButton(0xB67159, m_appearance)),
      m_gradBottom(new CBWColorButton(0xE3C2B4, m_appearance)),
      m_image(namedEdit(m_appearance, QStringLiteral("BackgroundImage"))),
      m_browse(browseButton(m_appearance, QStringLiteral("BrowseBackgroundImage")))
{
    // The colour buttons, the image field and its browse button are children of m_appearance.
    // Members are initialised in the order of their declaration, so the class must declare the
    // group box before them, whatever the order in the initializer list.
    const QString styles[] = {QStringLiteral("&Wizard only"),
                              QStringLiteral("&Background window with wizard")};
    for (int style = 0; style < 2; ++style) {
        auto *button = new QRadioButton(styles[style], this);
        button->setObjectName(QStringLiteral("AppStyle%1").arg(style));
        m_appStyle->addButton(button, style);
        Body()->addWidget(button);
    }
    m_appearance->setObjectName(QStringLiteral("Appearance"));
    auto *grid = new QGridLayout(m_appearance);
    const QString backgrounds[] = {QStringLiteral("&Solid colour"), QStringLiteral("&Gradient"),
                                   QStringLiteral("I&mage")};
    // The number serves three times: as button id, as the value of m_nBGStyle and as grid row.
    // Style 2, the image, thus stands in row 2 beside the path field and its browse button, so a
    // new style must keep these in step.
    for (int style = 0; style < 3; ++style) {
        auto *button = new QRadioButton(backgrounds[style], m_appearance);
        button->setObjectName(QStringLiteral("BGStyle%1").arg(style));
        m_bgStyle->addButton(button, style);
        grid->addWidget(button, style, 0);
    }
    m_solid->setObjectName(QStringLiteral("SolidColor"));
    m_gradTop->setObjectName(QStringLiteral("GradientTop"));
    m_gradBottom->setObjectName(QStringLiteral("GradientBottom"));
    grid->addWidget(m_solid, 0, 1);
    auto *gradient = new QHBoxLayout;
    gradient->addWidget(m_gradTop);
    gradient->addWidget(m_gradBottom);
    gradient->addStretch();
    grid->addLayout(gradient, 1, 1);
    auto *image = new QHBoxLayout;
    image->addWidget(m_image, 1);
    image->addWidget(m_browse);
    grid->addLayout(image, 2, 1);
    grid->setColumnStretch(1, 1);
    Body()->addWidget(m_appearance);
    Body()->addStretch();
    // idClicked comes from clicks only, not from setChecked, so filling the page does not trigger
    // it. initializePage has to call UpdateEnabling itself.
    connect(m_appStyle, &QButtonGroup::idClicked, this, [this] { UpdateEnabling(); });
    connect(m_bgStyle, &QButtonGroup::idClicked, this, [this] { UpdateEnabling(); });
    connect(m_browse, &QToolButton::clicked, this, &CProjectWizardWindowStyle::OnBrowse);
}

// Copies the stored style, colours and image path into the controls. A style number without a
// button leaves that group's selection as it is.
void CProjectWizardWindowStyle::initializePage()
{
    if (QAbstractButton *button = m_appStyle->button(m_values.m_nAppStyle))
        button->setChecked(true);
    if (QAbstractButton *button = m_bgStyle->button(m_values.m_nBGStyle))
        button->setChecked(true);
    m_solid->SetColor(m_values.m_SolidColor);
    m_gradTop->SetColor(m_values.m_GradTopColor);
    m_gradBottom->SetColor(m_values.m_GradBottomColor);
    m_image->setText(toQString(m_values.m_strBGImagePath));
    // This must stay last. UpdateEnabling begins by saving every control to m_values, so calling
    // it before all controls are filled would overwrite stored colours or the image path with what
    // the controls held before.
    UpdateEnabling();
}

void CProjectWizardWindowStyle::SaveValues()
{
    m_values.m_nAppStyle = m_appStyle->checkedId();
    m_values.m_nBGStyle = m_bgStyle->checkedId();
    m_values.m_SolidColor = m_solid->GetColor();
    m_values.m_GradTopColor = m_gradTop->GetColor();
    m_values.m_GradBottomColor = m_gradBottom->GetColor();
    m_values.m_strBGImagePath = toUtf8(m_image->text());
}

// Saves first, because the rules are worked out from m_nAppStyle and m_nBGStyle, which must match
// the buttons just clicked. pm::windowStyleEnabling holds the rules; this method only carries them
// to the widgets. When the group box is disabled, Qt disables everything inside it too, whatever
// the single settings below say.
void CProjectWizardWindowStyle::UpdateEnabling()
{
    SaveValues();
    const pm::WindowStyleEnabling enabling =
        pm::windowStyleEnabling(m_values.m_nAppStyle, m_values.m_nBGStyle);
    m_appearance->setEnabled(enabling.backgrounds);
    m_solid->setEnabled(enabling.solid);
    m_gradTop->setEnabled(enabling.gradient);
    m_gradBottom->setEnabled(enabling.gradient);
    m_image->setEnabled(enabling.image);
    m_browse->setEnabled(enabling.image);
}

// An empty path means that the dialog was cancelled, and the old image stays. A chosen path is
// written to both the field and m_values, so the two agree before the page is saved.
void CProjectWizardWindowStyle::OnBrowse()
{
    const QString path = CImagePreviewFileDlg::BrowseForImage(this);
    if (path.isEmpty())
        return;
    m_image->setText(path);
    m_values.m_strBGImagePath = toUtf8(path);
}

// ---- 5: theme ---------------------------------------------------------------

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
    // This signal also comes when code changes the index, not just when the user does;
    // initializePage blocks it for that reason.
    connect(m_themes, &QComboBox::currentIndexChanged, this, [this] { RefreshPreview(); });
}

CProjectWizardThemePage::~CProjectWizardThemePage() = default;

// Loads the screen on which the themes are shown. m_screens owns the loaded screens and
// m_previewScreen only points to the first, so the list must not be cleared or changed while the
// pointer is in use.
void CProjectWizardThemePage::LoadPreviewScreen()
{
    // Set before the attempt, so a screen that cannot be loaded is not tried again on each visit.
    // The page then works without a preview.
    m_loaded = true;
    const std::string path =
        pm::withoutTrailingSeparators(m_document.ProgramFolder(), pm::PathStyle::Host)
        + "/Screens/Select Shortcut Folder/Select Shortcut Folder.dat";
    if (!m_document.LoadScreenFile(&m_screens, path, 0) || m_screens.empty())
        return;
    m_previewScreen = m_screens.front().get();
    m_previewScreen->SetOverrideProjTheme(0);
    m_previewScreen->SetBannerStyle(2);
}

void CProjectWizardThemePage::initializePage()
{
    if (!m_loaded)
        LoadPreviewScreen();
    // Adding the first item to an empty combo box makes it current and would call RefreshPreview.
    // That saves the combo's text to m_strTheme, so the remembered theme would be lost before it
    // is looked up below.
    const QSignalBlocker blocker(m_themes);
    m_themes->clear();
    for (const auto &theme : m_document.m_Themes.Themes())
        m_themes->addItem(toQString(theme->m_name));
    // Sorting moves the items, so it has to be done before the index is searched.
    m_themes->model()->sort(0);
    // The match ignores case. A theme that no longer exists gives -1 and the first in the sorted
    // list is taken instead; with no themes at all the index stays -1 and nothing is selected.
    int index = m_themes->findText(toQString(m_values.m_strTheme), Qt::MatchFixedString);
    if (index < 0 && m_themes->count() > 0)
        index = 0;
    m_themes->setCurrentIndex(index);
    // Signals are still blocked here, so the change of index has not drawn the preview and it has
    // to be done by hand.
    RefreshPreview();
}

void CProjectWizardThemePage::SaveValues()
{
    // Without the preview screen the remembered theme stays the answer.
    if (m_previewScreen && m_themes->currentIndex() >= 0)
        m_values.m_strTheme = toUtf8(m_themes->currentText());
}

// Takes a picture of the preview screen in the selected theme. The old picture is cleared first,
// so a theme that is not found, or a missing screen, leaves an empty field rather than the picture
// of another theme.
void CProjectWizardThemePage::RefreshPreview()
{
    m_picture = QImage();
    m_preview->clear();
    const std::string name = toUtf8(m_themes->currentText());
    const CPMRThemeData *theme =
        m_themes->currentIndex() >= 0 ? m_document.m_Themes.FindTheme(name) : nullptr;
    if (!m_previewScreen || !theme)
        return;
    // Stores the selection at once, so m_strTheme follows the combo box without waiting for Next.
    SaveValues();
    // One screen serves for each preview. Its images are freed before the next theme is applied
    // and the preview data is prepared after it, so that the picture shows the new theme.
    m_previewScreen->FreeImages();
    m_document.m_Themes.ApplyTheme(m_previewScreen, theme);
    m_previewScreen->PreparePreviewData();
    // The screen's pictures are looked up in the project's theme: the
    // project wears the chosen one for as long as the picture is taken.
    const std::string projectTheme = m_document.GetProjectTheme();
    m_document.SetProjectTheme(theme->m_name);
    m_picture = CGetScreenShotInvisible::Capture(this, *m_previewScreen, &m_document);
    // Puts the project's own theme back. No return may be added between the two calls of
    // SetProjectTheme, or the project would keep the theme that was only being previewed.
    m_document.SetProjectTheme(projectTheme);
    // The 4 pixels leave room for the frame: the 240 by 180 label gets a picture of at most 236 by
    // 176. The proportions are kept, so one side may be smaller.
    if (!m_picture.isNull())
        m_preview->setPixmap(QPixmap::fromImage(m_picture.scaled(
            m_preview->size() - QSize(4, 4), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

// ---- 6: languages -----------------------------------------------------------

CProjectWizardLanguages::CProjectWizardLanguages(CDesignDoc &document,
                                                 CProjectWizardValues &values, QWidget *parent)
    : CProjectWizardPage(document, values, "PROJ_WIZ_MULTILINGUAL",
                         QStringLiteral("Languages"), parent),
      m_languages(new QListWidget(this)), m_default(new QComboBox(this))
{
    auto *intro = new QLabel(QStringLiteral("Check the languages of your setup. Languages "
                                            "marked with * have a language file installed."),
                             this);
    intro->setWordWrap(true);
    Body()->addWidget(intro);
    m_languages->setObjectName(QStringLiteral("Languages"));
    // The list sorts its rows by text, so a row number says nothing about the position of a
    // language among the installed maps. Each item carries that position in its user data instead.
    m_languages->setSortingEnabled(true);
    Body()->addWidget(m_languages, 1);
    auto *row = new QHBoxLayout;
    auto *label = new QLabel(QStringLiteral("&Default language:"), this);
    label->setBuddy(m_default);
    row->addWidget(label);
    m_default->setObjectName(QStringLiteral("DefaultLanguage"));
    row->addWidget(m_default, 1);
    Body()->addLayout(row);
    // itemChanged reports any change to an item, not only a click on its check box. While
    // initializePage fills the list these reports are ignored, since OnChecksChanged would edit
    // m_Languages from a list that is not complete.
    connect(m_languages, &QListWidget::itemChanged, this, [this] {
        if (!m_filling)
            OnChecksChanged();
    });
    connect(m_default, &QComboBox::currentIndexChanged, this,
            &CProjectWizardLanguages::OnDefaultChosen);
}

// Finds the installed map behind a row through the index stored in the item. The index is only
// good while the installed maps keep their order; one beyond the end gives null, which callers
// have to test.
const CPMRLanguageMap *CProjectWizardLanguages::InstalledMap(const QListWidgetItem *item) const
{
    const auto &maps = m_document.m_LanguageMapManager.GetMaps();
    const auto index = item->data(Qt::UserRole).toULongLong();
    return index < maps.size() ? maps[index].get() : nullptr;
}

// Lists each installed language and checks those that match an entry of m_Languages. A chosen
// language that is not installed gets no row, but it stays in m_Languages and is still offered as
// default language.
void CProjectWizardLanguages::initializePage()
{
    m_filling = true;
    m_languages->clear();
    const auto &maps = m_document.m_LanguageMapManager.GetMaps();
    for (std::size_t i = 0; i < maps.size(); ++i) {
        const CPMRLanguageMap &map = *maps[i];
        QString text = toQString(map.m_name);
        if (pm::hasMessageFile(map))
            text += QStringLiteral(" *");
        // Created without the list as parent, so that text, index and check state are complete
        // before addItem sorts it in.
        auto *item = new QListWidgetItem(text);
        item->setData(Qt::UserRole, static_cast<qulonglong>(i));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        bool chosen = false;
        for (const auto &held : m_values.m_Languages)
            chosen = chosen || LanguageMapsMatch(&map, held.get());
        item->setCheckState(chosen ? Qt::Checked : Qt::Unchecked);
        m_languages->addItem(item);
    }
    m_filling = false;
    FillDefaultCombo();
}

// Brings m_Languages in line with all the check boxes, not just the one that changed. Entries that
// are still checked are left untouched, so they keep their default mark, and a language is added
// only when no match is there, so it cannot be entered twice. Entries without an installed map are
// never removed here.
void CProjectWizardLanguages::OnChecksChanged()
{
    CPMRLanguageMapList &list = m_values.m_Languages;
    for (int row = 0; row < m_languages->count(); ++row) {
        const QListWidgetItem *item = m_languages->item(row);
        const CPMRLanguageMap *map = InstalledMap(item);
        if (!map)
            continue;
        const auto match = std::find_if(list.begin(), list.end(), [map](const auto &held) {
            return LanguageMapsMatch(map, held.get());
        });
        if (item->checkState() == Qt::Checked && match == list.end()) {
            // m_Languages owns its entries, so it gets a copy and the installed map remains with
            // the document.
            auto copy = std::make_unique<CPMRLanguageMap>();
            CopyLanguageMap(map, copy.get());
            list.push_back(std::move(copy));
        } else if (item->checkState() != Qt::Checked && match != list.end()) {
            // This makes iterators into the list invalid, which is harmless because the search
            // starts afresh for the next row.
            list.erase(match);
        }
    }
    // The indexes stored in the default combo no longer fit after an entry was added or removed,
    // so the combo has to be rebuilt each time.
    FillDefaultCombo();
}

// Rebuilds the combo from m_Languages and makes sure that a list with entries has a default. The
// combo is sorted by name, so each item carries its index in m_Languages; code that needs the
// entry must go through itemData and not use the combo's row.
void CProjectWizardLanguages::FillDefaultCombo()
{
    // Without the block, clear() would report index -1 and OnDefaultChosen would wipe all the
    // default marks before they are read below.
    const QSignalBlocker blocker(m_default);
    m_default->clear();
    std::string defaultName;
    for (std::size_t i = 0; i < m_values.m_Languages.size(); ++i) {
        const CPMRLanguageMap &map = *m_values.m_Languages[i];
        m_default->addItem(toQString(map.m_name), static_cast<qulonglong>(i));
        // If several entries are marked, the last one read is shown as the default.
        if (map.m_default != 0)
            defaultName = map.m_name;
    }
    m_default->model()->sort(0);
    if (m_default->count() == 0)
        return;
    if (!defaultName.empty()) {
        const int index = m_default->findText(toQString(defaultName), Qt::MatchFixedString);
        m_default->setCurrentIndex(index < 0 ? 0 : index);
        return;
    }
    // No entry is marked, for example because the default was just unchecked, so the first by name
    // takes over. With German at 0 and English at 1, the sorted combo starts with English, whose
    // data is 1, and m_Languages[1] becomes the default.
    m_values.m_Languages[m_default->itemData(0).toULongLong()]->m_default = 1;
    m_default->setCurrentIndex(0);
}

// Marks the chosen entry and clears the mark of the others, so at most one default remains. For
// index -1 the value ~0 is used, which equals no position in the list, so all marks are cleared.
void CProjectWizardLanguages::OnDefaultChosen(int index)
{
    const qulonglong chosen = index >= 0 ? m_default->itemData(index).toULongLong() : ~0ULL;
    for (std::size_t i = 0; i < m_values.m_Languages.size(); ++i)
        m_values.m_Languages[i]->m_default = i == chosen ? 1 : 0;
}

// Gathers the facts and leaves the judgement to pm::checkWizardLanguages: how many languages are
// checked, how many of them have a message file, whether a default is chosen and whether that one
// has a file. An empty answer means that the page may be left; otherwise it is the text to show.
bool CProjectWizardLanguages::CheckPage()
{
    int checked = 0;
    int withFile = 0;
    for (int row = 0; row < m_languages->count(); ++row) {
        const QListWidgetItem *item = m_languages->item(row);
        if (item->checkState() != Qt::Checked)
            continue;
        ++checked;
        if (const CPMRLanguageMap *map = InstalledMap(item); map && pm::hasMessageFile(*map))
            ++withFile;
    }
    const int index = m_default->currentIndex();
    // The index in the item data is valid because each change of m_Languages by the check boxes is
    // followed by FillDefaultCombo.
    const CPMRLanguageMap *chosen =
        index >= 0 ? m_values.m_Languages[m_default->itemData(index).toULongLong()].get()
                   : nullptr;
    const std::string refusal = pm::checkWizardLanguages(checked, withFile, chosen != nullptr,
                                                         chosen && pm::hasMessageFile(*chosen));
    if (refusal.empty())
        return true;
    refuse(refusal, nullptr);
    return false;
}

// ---- 7: dependencies --------------------------------------------------------

CProjectWizardRuntimesPage::CProjectWizardRuntimesPage(CDesignDoc &document,
                                                       CProjectWizardValues &values,
                                                       QWidget *parent)
    : CProjectWizardPage(document, values, "PROJ_WIZ_DEPENDENCIES",
                         QStringLiteral("Dependencies"), parent),
      m_modules(new QListWidget(this)),
      m_scan(new QCheckBox(QStringLiteral("&Scan a Visual Basic project"), this)),
      m_file(namedEdit(this, QStringLiteral("VBProjectFile"))),
      m_browse(browseButton(this, QStringLiteral("BrowseVBProject"))),
      m_versionLabel(new QLabel(QStringLiteral("Visual Basic version:"), this)),
      m_version(new QButtonGroup(this))
{
    // The modules are read once, when the page is built; initializePage later turns them into
    // rows.
    m_templates.LoadTemplatesFrom(document.Folders().GetFolderPath(9));
    auto *intro = new QLabel(QStringLiteral("Check the dependency modules your product needs."),
                             this);
    intro->setWordWrap(true);
    Body()->addWidget(intro);
    m_modules->setObjectName(QStringLiteral("Modules"));
    m_modules->setSortingEnabled(true);
    Body()->addWidget(m_modules, 1);
    m_scan->setObjectName(QStringLiteral("ScanVB"));
    Body()->addWidget(m_scan);
    auto *file = new QHBoxLayout;
    file->addSpacing(20);
    file->addWidget(m_file, 1);
    file->addWidget(m_browse);
    Body()->addLayout(file);
    auto *versions = new QHBoxLayout;
    versions->addSpacing(20);
    versions->addWidget(m_versionLabel);
    const QString names[] = {QStringLiteral("&5.0"), QStringLiteral("&6.0")};
    // The ids are the stored values of m_nVBVersion: 0 stands for 5.0 and 1 for 6.0.
    for (int version = 0; version < 2; ++version) {
        auto *button = new QRadioButton(names[version], this);
        button->setObjectName(QStringLiteral("VBVersion%1").arg(version));
        m_version->addButton(button, version);
        versions->addWidget(button);
    }
    versions->addStretch();
    Body()->addLayout(versions);
    connect(m_scan, &QCheckBox::clicked, this, &CProjectWizardRuntimesPage::UpdateEnabling);
    connect(m_browse, &QToolButton::clicked, this, &CProjectWizardRuntimesPage::OnBrowse);
}

void CProjectWizardRuntimesPage::initializePage()
{
    // The rows are made on the first visit only. The check marks live in the list and are not
    // restored from m_Modules, so filling it again would lose the user's choice when the page is
    // entered a second time.
    if (!m_filled) {
        m_filled = true;
        for (const auto &module : m_templates.Templates()) {
            auto *item = new QListWidgetItem(toQString(module->m_Name));
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
            m_modules->addItem(item);
        }
    }
    m_scan->setChecked(m_values.m_bScanVB != 0);
    m_file->setText(toQString(m_values.m_strVBFile));
    if (QAbstractButton *button = m_version->button(m_values.m_nVBVersion))
        button->setChecked(true);
    // Comes after all the fields are set, because it first saves them to m_values and would
    // otherwise store their former contents.
    UpdateEnabling();
}

// The module list is built anew from the checked rows. It has to be cleared first, since this also
// runs on each click of the scan box and the names would pile up. The names follow the sorted
// order of the rows.
void CProjectWizardRuntimesPage::SaveValues()
{
    m_values.m_Modules.clear();
    for (int row = 0; row < m_modules->count(); ++row)
        if (m_modules->item(row)->checkState() == Qt::Checked)
            m_values.m_Modules.push_back(toUtf8(m_modules->item(row)->text()));
    m_values.m_bScanVB = m_scan->isChecked() ? 1 : 0;
    m_values.m_strVBFile = toUtf8(m_file->text());
    m_values.m_nVBVersion = m_version->checkedId();
}

// The file field, its browse button and the version choice only matter for a scan, so they follow
// the check box. Saving first makes m_bScanVB current, and text typed in the field is kept when
// scanning is switched off.
void CProjectWizardRuntimesPage::UpdateEnabling()
{
    SaveValues();
    const bool scan = m_values.m_bScanVB != 0;
    m_file->setEnabled(scan);
    m_browse->setEnabled(scan);
    m_versionLabel->setEnabled(scan);
    for (QAbstractButton *button : m_version->buttons())
        button->setEnabled(scan);
}

// A cancelled dialog gives an empty path and changes nothing. Otherwise the field and m_values are
// set together.
void CProjectWizardRuntimesPage::OnBrowse()
{
    const QString path = QFileDialog::getOpenFileName(
        this, QStringLiteral("Open"), QStringLiteral("*.vbp"),
        QStringLiteral("Visual Basic Project (*.vbp)"));
    if (path.isEmpty())
        return;
    m_file->setText(path);
    m_values.m_strVBFile = toUtf8(path);
}

// pm::checkWizardVBProject gets both the scan flag and the file, and returns the reason for a
// refusal or an empty text. On a refusal the focus goes to the file field.
bool CProjectWizardRuntimesPage::CheckPage()
{
    const std::string refusal =
        pm::checkWizardVBProject(m_values.m_bScanVB != 0, m_values.m_strVBFile);
    if (refusal.empty())
        return true;
    refuse(refusal, m_file);
    return false;
}

// ---- 8: optional features ---------------------------------------------------

CProjectWizardOptionsPage::CProjectWizardOptionsPage(CDesignDoc &document,
                                                     CProjectWizardValues &values,
                                                     QWidget *parent)
    : CProjectWizardPage(document, values, "PROJ_WIZ_OPTIONAL_FEATURES",
                         QStringLiteral("Optional Features"), parent),
      m_admin(new QCheckBox(QStringLiteral("&Warn when the user is not an administrator"), this)),
      m_uninstall(new QCheckBox(QStringLiteral("Support &uninstall"), this)),
      m_logs(new QCheckBox(QStringLiteral("Create install and uninstall &log files"), this)),
      m_systems(new COSCheckTreeCtrl(this))
{
    m_admin->setObjectName(QStringLiteral("AdminWarning"));
    m_uninstall->setObjectName(QStringLiteral("Uninstall"));
    m_logs->setObjectName(QStringLiteral("LogFiles"));
    m_systems->setObjectName(QStringLiteral("OperatingSystems"));
    Body()->addWidget(m_uninstall);
    Body()->addWidget(m_logs);
    Body()->addWidget(m_admin);
    Body()->addWidget(new QLabel(QStringLiteral("Supported operating systems:"), this));
    Body()->addWidget(m_systems, 1);
}

// The flags are kept as integers, and any value other than 0 checks its box. The operating system
// tree is loaded from m_OSCond as a whole.
void CProjectWizardOptionsPage::initializePage()
{
    m_admin->setChecked(m_values.m_bAdmin != 0);
    m_uninstall->setChecked(m_values.m_bUninstall != 0);
    m_logs->setChecked(m_values.m_bLogs != 0);
    m_systems->SetCondition(m_values.m_OSCond);
}

void CProjectWizardOptionsPage::SaveValues()
{
    m_values.m_bAdmin = m_admin->isChecked() ? 1 : 0;
    m_values.m_bUninstall = m_uninstall->isChecked() ? 1 : 0;
    m_values.m_bLogs = m_logs->isChecked() ? 1 : 0;
    // The tree writes its state into m_OSCond directly, so the condition is updated in place, the
    // counterpart of SetCondition in initializePage.
    m_systems->GetCondition(m_values.m_OSCond);
}
