/*
 * Edits three values on the page's own copies, namely whether a skin is applied, its file and its
 * sub-style, and hands them to the project data together on OK. readControls fetches the switch
 * and the file name from the controls, whereas the sub-style follows the combo box's signal and
 * FillSubStyles, which rebuilds the list from the skin file. Wherever the values are replaced as a
 * whole, the controls are loaded and enabled first and the list is filled last. Browsing also
 * remembers the last folder and extension in the profile.
 */
#include "desktop/settings/appearance/CProjectSkinsPage.h"
#include "desktop/common/dialogs/HostFileDialog.h"

#include "project/content/CProjectData.h"
#include "foundation/files/CDirectoryManager.h"
#include "foundation/text/CaseFold.h"
#include "platform/HostFile.h"
#include "desktop/common/interaction/MessageBoxes.h"
#include "desktop/common/interaction/QtText.h"
#include "desktop/common/interaction/WindowProfile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <sys/stat.h>

namespace {

constexpr const char *kSkinSection = "ProjPropSkinPage";
// The program's own skins: "Skins" inside "Includes".
constexpr int kSkinsFolder = 21;

const char *const kSkinFiltersFirst =
    "All Supported Skins (*.cjstyles;*.msstyles)|*.cjstyles;*.msstyles|"
    "Codejock Skin (*.cjstyles)|*.cjstyles|Microsoft Skin (*.msstyles)|*.msstyles|"
    "All files (*.*)|*.*||";
const char *const kAllFilesFirst =
    "All files (*.*)|*.*|All Supported Skins (*.cjstyles;*.msstyles)|*.cjstyles;*.msstyles|"
    "Codejock Skin (*.cjstyles)|*.cjstyles|Microsoft Skin (*.msstyles)|*.msstyles||";

} // namespace

CProjectSkinsPage::CProjectSkinsPage(CProjectData &data, QWidget *parent)
    : CBWPropertyPage(parent), m_data(data), m_use(data.m_UseSkinFile != 0),
      m_file(data.m_SkinFilename), m_subStyle(data.m_SkinSubStyle)
{
    setObjectName(QStringLiteral("SkinPage"));
    auto *page = new QVBoxLayout(this);
    m_useCheck = new QCheckBox(QStringLiteral("Apply a skin to the setup's windows"), this);
    page->addWidget(m_useCheck);
    auto *grid = new QGridLayout;
    page->addLayout(grid);
    m_fileLabel = new QLabel(QStringLiteral("Skin file:"), this);
    m_fileEdit = new QLineEdit(this);
    m_fileLabel->setBuddy(m_fileEdit);
    m_browse = new QToolButton(this);
    m_browse->setText(QStringLiteral("..."));
    m_browse->setToolTip(QStringLiteral("Browse your system for a skin file"));
    grid->addWidget(m_fileLabel, 0, 0);
    grid->addWidget(m_fileEdit, 0, 1);
    grid->addWidget(m_browse, 0, 2);
    m_subStyleLabel = new QLabel(QStringLiteral("Sub-style:"), this);
    m_subStyles = new QComboBox(this);
    m_subStyleLabel->setBuddy(m_subStyles);
    grid->addWidget(m_subStyleLabel, 1, 0);
    grid->addWidget(m_subStyles, 1, 1);
    grid->setColumnStretch(1, 1);
    page->addStretch(1);

    connect(m_useCheck, &QCheckBox::clicked, this, [this] {
        // Reading first also takes in a file name typed since the last fill, so the list is built
        // for the file now in the field. Switching off leaves the list and the stored sub-style
        // alone.
        readControls();
        updateStates();
        if (m_use)
            FillSubStyles(m_subStyle);
    });
    // This fires for changes made by code too. Clearing the list would store an empty style
    // through it, which is why FillSubStyles blocks the signal.
    connect(m_subStyles, &QComboBox::currentIndexChanged, this,
            [this] { m_subStyle = pm::toUtf8(m_subStyles->currentText()); });
    connect(m_browse, &QToolButton::clicked, this, &CProjectSkinsPage::OnBrowseSkin);
}

void CProjectSkinsPage::OnInitDialog()
{
    loadControls();
    updateStates();
    FillSubStyles(m_subStyle);
}

void CProjectSkinsPage::OnSetActive()
{
    updateStates();
}

bool CProjectSkinsPage::OnKillActive()
{
    readControls();
    // A name made only of spaces is refused too, because readControls trims it. Whether the file
    // exists is not tested here, and with the switch off an empty name passes.
    if (m_use && m_file.empty())
        return Refuse(m_fileEdit, QStringLiteral("To apply a skin to the runtime, you must "
                                                 "specify a skin filename."));
    return true;
}

void CProjectSkinsPage::OnOK()
{
    readControls();
    m_data.SetSkin(m_use, m_file, m_subStyle);
}

void CProjectSkinsPage::loadControls()
{
    m_useCheck->setChecked(m_use);
    m_fileEdit->setText(pm::toQString(m_file));
}

void CProjectSkinsPage::readControls()
{
    // Until the page is initialised its controls do not hold the values yet. Reading them would
    // replace what the constructor copied, and OnOK would then write the blanks to the project.
    if (!IsInitialised())
        return;
    m_use = m_useCheck->isChecked();
    m_file = pm::toUtf8(m_fileEdit->text().trimmed());
}

void CProjectSkinsPage::updateStates()
{
    for (QWidget *widget : {static_cast<QWidget *>(m_fileLabel),
                            static_cast<QWidget *>(m_fileEdit), static_cast<QWidget *>(m_browse),
                            static_cast<QWidget *>(m_subStyleLabel),
                            static_cast<QWidget *>(m_subStyles)})
        widget->setEnabled(m_use);
}

void CProjectSkinsPage::FillSubStyles(const std::string &select)
{
    // The list's own changes while it is filled are not the author's choice.
    const QSignalBlocker quiet(m_subStyles);
    m_subStyles->clear();
    // Entry 0 stands for no sub-style and is there even without a file. When the return below is
    // taken m_subStyle is untouched, so the stored style survives while the skin is off.
    m_subStyles->addItem(QString());
    if (!m_use || m_file.empty())
        return;
    // Only this lookup uses the located path; m_file keeps the name as it was entered.
    const pm::HostPath file = m_locate ? m_locate(m_file) : pm::HostPath::fromNative(m_file);
    if (!pm::pathExists(file)) {
        // A file that is gone keeps the stored style: it may come back.
        m_subStyles->setCurrentIndex(-1);
        return;
    }
    std::vector<std::string> names;
    CProjectData::ReadThemesIni(file.native(), names);
    // The order matters beyond display: the search below stops at the first match, so among
    // several names with the same beginning the one sorted first wins.
    std::sort(names.begin(), names.end(), [](const std::string &a, const std::string &b) {
        return QString::localeAwareCompare(pm::toQString(a), pm::toQString(b)) < 0;
    });
    for (const std::string &name : names)
        m_subStyles->addItem(pm::toQString(name));
    // The first entry that begins with the style (the empty entry begins
    // nothing but the empty style).
    int found = -1;
    // `select` may be a reference to m_subStyle itself, as it is for the callers here. This copy
    // is taken before the branches below write to m_subStyle.
    const QString wanted = pm::toQString(select);
    // With the entries "", "Aero" and "NormalBlue", a stored "normal" selects index 2, and
    // m_subStyle becomes the full "NormalBlue".
    for (int i = 0; i < m_subStyles->count() && found < 0; ++i) {
        const QString entry = m_subStyles->itemText(i);
        if (i == 0 ? wanted.isEmpty() : entry.startsWith(wanted, Qt::CaseInsensitive))
            found = i;
    }
    // A style the file does not offer is given up for the empty entry. m_subStyle is assigned by
    // hand in both branches because the combo box's signal is blocked.
    if (found < 0) {
        m_subStyle.clear();
        found = 0;
    } else {
        m_subStyle = pm::toUtf8(m_subStyles->itemText(found));
    }
    m_subStyles->setCurrentIndex(found);
}

void CProjectSkinsPage::OnBrowseSkin()
{
    readControls();
    pm::SettingsProfile &profile = pm::windowProfile();
    const std::string folder = profile.GetProfileString(
        kSkinSection, "LastSkinFolder", CDirectoryManager::GetFolder(kSkinsFolder));
    const std::string lastExt = profile.GetProfileString(kSkinSection, "LastExt", "cjstyles");
    // The last extension decides the order of the filters: "cjstyles" or "msstyles" in any case
    // puts the skin patterns first, anything else puts all files first. With nothing stored, the
    // skins lead.
    const bool skinFirst =
        pm::equalsNoCase(lastExt, "cjstyles") || pm::equalsNoCase(lastExt, "msstyles");

    const pm::HostPath picked = pm::chooseHostPath(
        this,
        {.caption = QStringLiteral("Select Skin File"),
         .start = pm::HostPath::fromNative(folder),
         .nameFilters = pm::fileTypeFilters(skinFirst ? kSkinFiltersFirst : kAllFilesFirst),
         .defaultSuffix = QStringLiteral("cjstyles"),
         .objectName = QStringLiteral("SelectSkinFile")});
    if (picked.empty())
        return;
    // A skin behind another user's link is not taken: the author is told.
    struct stat info {};
    // Only a refused link ends the browsing here. Any other failure goes on, and FillSubStyles
    // then copes with a file that is not there.
    if (const pm::Status looked = pm::lookAtFile(picked, info); pm::isRefusedLink(looked)) {
        pm::showMessageBox(this, pm::toQString(looked.message()), QStringLiteral("Error"),
                           pm::MessageIcon::Warning);
        return;
    }
    const QString chosen = pm::toQString(picked.native());
    // m_file is set before the calls below, since loadControls and FillSubStyles work from it. The
    // previous skin's sub-style is tried on the new file and dropped if no entry begins with it.
    m_file = pm::toUtf8(QDir::toNativeSeparators(chosen));
    loadControls();
    updateStates();
    FillSubStyles(m_subStyle);
    // The profile is written only after a skin was taken, so cancelling or a refused link leaves
    // the remembered folder and extension as they were.
    profile.WriteProfileString(kSkinSection, "LastSkinFolder",
                               pm::toUtf8(QDir::toNativeSeparators(pm::folderOfPath(chosen))));
    const std::string_view extension = picked.extension();
    // The leading dot is cut off, so ".msstyles" is stored as "msstyles", the form compared when
    // the filters are chosen. The empty case is tested first because substr(1) throws on an empty
    // view.
    profile.WriteProfileString(kSkinSection, "LastExt",
                               std::string(extension.empty() ? extension : extension.substr(1)));
}
