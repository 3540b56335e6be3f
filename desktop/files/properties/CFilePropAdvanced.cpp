/*
 * Runs the Advanced pages of a file and of a folder reference on one shared base. The public
 * members are the exchange area: the owner fills them, OnInitDialog copies them into the widgets,
 * and OnKillActive checks the input and copies it back. Flags and check boxes share one index, the
 * Flag enum, so a new option has to fit the enum, the caption table and the name table alike. The
 * file page adds a font name and two scans that read the file and put their finding into the
 * widgets; the folder page changes only how compression is handled.
 */
#include "desktop/files/properties/CFilePropAdvanced.h"

#include "document/CDesignDoc.h"
#include "foundation/executables/SelfRegisteringFile.h"
#include "foundation/fonts/FontFileName.h"
#include "desktop/common/controls/CPMREdit.h"
#include "desktop/common/interaction/MessageBoxes.h"
#include "desktop/common/interaction/WaitCursor.h"
#include "desktop/common/sheets/CBWResizePropSheet.h"
#include "desktop/files/CDesignView.h"
#include "desktop/files/core/properties/EntryChecks.h"
#include "desktop/files/properties/CFilePropInfo.h"
#include "desktop/common/interaction/QtText.h"
#include "desktop/files/properties/PageParts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

using namespace pm::pages;

namespace {

// In the order of ReadOnly, Archive, Hidden and System, so entry i belongs to flag ReadOnly + i.
// Reordering either side alone would tie boxes to the wrong bits.
constexpr std::uint32_t kAttributeBits[4] = {0x01, 0x20, 0x02, 0x04};

// The open project's constants and the preferences' ignored libraries for the
// self-registration test.
class ProjectLibraries final : public pm::SelfRegistrationSettings
{
public:
    // The document is borrowed and may be null; both answers below have a fallback for that.
    explicit ProjectLibraries(CDesignDoc *doc) : m_doc(doc) {}
    pm::HostPath expandDesignTimeConstants(std::string_view path) override
    {
        // Without a document there are no constants to expand, so the path is taken as it is
        // stored.
        return m_doc ? m_doc->HostPathOf(path) : pm::HostPath::fromStoredText(path);
    }
    std::vector<std::string> ignoredLibraries() override
    {
        return m_doc ? m_doc->Workspace().m_Preferences.m_IgnoreDLLs : std::vector<std::string>();
    }

private:
    CDesignDoc *m_doc;
};

} // namespace

CEntryAdvancedPage::CEntryAdvancedPage(bool folderReference, QWidget *parent)
    : CBWPropertyPage(parent)
{
    setObjectName(QStringLiteral("Advanced"));
    // Both tables are read by Flag value: the text at index 12 is the caption of RegOCX, and the
    // name at 12 is its object name.
    const char *texts[FlagCount] = {
        "Co&mpress file",          "&Suppress in-use message",  "Fail-safe &copy",
        "Create &backup",          "Disable CRC c&heck",        "&Use original attributes",
        "&Read-only",              "&Archive",                  "H&idden",
        "S&ystem",                 "&Never remove",             "Sh&ared / system file",
        "Register COM &interfaces", "Register &type library",
        folderReference ? "Register TrueType &fonts" : "Register as TrueType &font"};
    const char *names[FlagCount] = {"Compress", "SupInUse", "Protect", "Backup", "NoCRC",
                                    "UseOrigAttr", "ReadOnly", "ArchiveBit", "Hidden", "System",
                                    "NoRemove", "Shared", "RegOCX", "RegTLB", "RegTTF"};
    for (int i = 0; i < FlagCount; ++i) {
        m_boxes[i] = new QCheckBox(QString::fromLatin1(texts[i]), this);
        m_boxes[i]->setObjectName(QString::fromLatin1(names[i]));
    }
    // Starting values only: what the owner assigns before OnInitDialog replaces them. The boxes
    // themselves are not ticked until then.
    if (folderReference)
        m_bFlags[RegOCX] = m_bFlags[RegTLB] = m_bFlags[RegTTF] = true;

    auto *layout = new QVBoxLayout(this);
    auto *copying = new QGroupBox(QStringLiteral("Installation"), this);
    auto *copyGrid = new QGridLayout(copying);
    copyGrid->addWidget(m_boxes[Compress], 0, 0);
    copyGrid->addWidget(m_boxes[SupInUse], 1, 0);
    copyGrid->addWidget(m_boxes[Protect], 2, 0);
    copyGrid->addWidget(m_boxes[Backup], 3, 0);
    copyGrid->addWidget(m_boxes[NoCRC], 4, 0);
    copyGrid->addWidget(m_boxes[UseOrigAttr], 0, 1);
    // Puts the four attributes under the box that governs them: ReadOnly in row 1, Archive in 2,
    // Hidden in 3 and System in 4.
    for (int i = ReadOnly; i <= System; ++i)
        copyGrid->addWidget(m_boxes[i], 1 + i - ReadOnly, 1);
    layout->addWidget(copying);

    auto *uninstall = new QGroupBox(QStringLiteral("Uninstall"), this);
    auto *uninstallRow = new QHBoxLayout(uninstall);
    uninstallRow->addWidget(m_boxes[NoRemove]);
    uninstallRow->addWidget(m_boxes[Shared]);
    layout->addWidget(uninstall);

    // Kept as a member because the file page adds to this grid: rows 0 to 2 are taken here, row 3
    // and column 1 stay free.
    m_registration = new QGroupBox(QStringLiteral("Registration"), this);
    auto *registrationGrid = new QGridLayout(m_registration);
    registrationGrid->addWidget(m_boxes[RegOCX], 0, 0);
    registrationGrid->addWidget(m_boxes[RegTLB], 1, 0);
    registrationGrid->addWidget(m_boxes[RegTTF], 2, 0);
    registrationGrid->setColumnStretch(2, 1);
    layout->addWidget(m_registration);

    auto *order = new QGroupBox(QStringLiteral("Install order"), this);
    auto *orderRow = new QHBoxLayout(order);
    m_installOrder = makeEdit(order, "InstallOrder", 0);
    auto *orderLabel = new QLabel(QStringLiteral("Install &order:"), order);
    orderLabel->setBuddy(m_installOrder);
    orderRow->addWidget(orderLabel);
    orderRow->addWidget(m_installOrder, 1);
    layout->addWidget(order);
    layout->addStretch(1);

    // clicked comes only from the user, not from setChecked, which is why OnInitDialog calls
    // UpdateAttributeState itself.
    connect(m_boxes[UseOrigAttr], &QCheckBox::clicked, this,
            &CEntryAdvancedPage::UpdateAttributeState);
}

// Reads the stored flags, not the boxes, so the user's ticks count only after OnKillActive has
// succeeded. ReadOnly and Hidden together give 0x01 | 0x02 = 0x03.
std::uint32_t CEntryAdvancedPage::AttributeBits() const
{
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) {
        if (m_bFlags[ReadOnly + i])
            bits |= kAttributeBits[i];
    }
    return bits;
}

// Bits outside the four are ignored: 0x24 sets Archive and System and clears the other two. Call
// it before OnInitDialog, since it does not touch the boxes.
void CEntryAdvancedPage::SetAttributeBits(std::uint32_t attributes)
{
    for (int i = 0; i < 4; ++i)
        m_bFlags[ReadOnly + i] = (attributes & kAttributeBits[i]) != 0;
}

void CEntryAdvancedPage::UpdateAttributeState()
{
    // The boxes are only greyed, not cleared, so their ticks come back into use when the original
    // attributes are switched off again.
    const bool own = m_boxes[UseOrigAttr]->isChecked();
    for (int i = ReadOnly; i <= System; ++i)
        m_boxes[i]->setEnabled(!own);
}

void CEntryAdvancedPage::OnInitDialog()
{
    for (int i = 0; i < FlagCount; ++i)
        m_boxes[i]->setChecked(m_bFlags[i]);
    m_installOrder->setText(QString::number(m_nInstallOrder));
    UpdateAttributeState();
    // Here the tick is kept and only locked; the folder page also clears it.
    if (m_bExternal)
        m_boxes[Compress]->setEnabled(false);
}

// Validates before storing: the flags and the install order change only after both the font check
// and the order check have passed. Returning false reports that the page's input was refused.
bool CEntryAdvancedPage::OnKillActive()
{
    if (!CheckFont())
        return false;
    // The check writes into a copy, so a refused text leaves m_nInstallOrder alone.
    std::int32_t order = m_nInstallOrder;
    const pm::EntryCheck check = pm::CheckInstallOrder(pm::toUtf8(m_installOrder->text()), order);
    if (!check)
        return Refuse(m_installOrder, pm::toQString(check.text), pm::toQString(check.caption));
    m_nInstallOrder = order;
    for (int i = 0; i < FlagCount; ++i)
        m_bFlags[i] = m_boxes[i]->isChecked();
    return true;
}

// --- The file's page

CFilePropAdvanced::CFilePropAdvanced(QWidget *parent) : CEntryAdvancedPage(false, parent)
{
    // Called from here because a virtual call in the base constructor would not reach this class.
    // The cast holds as long as the base gives the registration group a QGridLayout; row 3 is the
    // first one below its boxes.
    AddFontRow(static_cast<QGridLayout *>(m_registration->layout()), 3);
    m_registrationScan = makeToolButton(m_registration, "RegistrationScan", "system-search",
                                        QStringLiteral("Scan file for DLLRegisterServer support"));
    m_registrationScan->setText(QStringLiteral("Test"));
    m_registrationScan->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Row 0 is the row of the COM interfaces box, which this test ticks or clears.
    static_cast<QGridLayout *>(m_registration->layout())->addWidget(m_registrationScan, 0, 1);
    connect(m_fontScan, &QToolButton::clicked, this, &CFilePropAdvanced::OnScanFont);
    connect(m_registrationScan, &QToolButton::clicked, this,
            &CFilePropAdvanced::OnScanSelfRegistration);
    connect(m_boxes[RegTTF], &QCheckBox::clicked, this, &CFilePropAdvanced::UpdateFontState);
}

void CFilePropAdvanced::AddFontRow(QGridLayout *grid, int row)
{
    m_fontName = makeEdit(m_registration, "FontName", Variable | SpellCheck);
    m_fontName->setMaxLength(255);
    m_fontLabel = new QLabel(QStringLiteral("Font &name:"), m_registration);
    m_fontLabel->setBuddy(m_fontName);
    m_fontScan = makeToolButton(m_registration, "FontScan", "edit-find",
                                QStringLiteral("Scan file for TTF font name"));
    m_fontScan->setText(QStringLiteral("Auto-Name"));
    m_fontScan->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    auto *fontRow = new QHBoxLayout;
    fontRow->addWidget(m_fontLabel);
    fontRow->addWidget(m_fontName, 1);
    fontRow->addWidget(m_fontScan);
    // Spans all three columns, so the name field can use the column that the base lets stretch.
    grid->addLayout(fontRow, row, 0, 1, 3);
}

void CFilePropAdvanced::OnInitDialog()
{
    // The base goes first because UpdateFontState reads the font box, which is ticked from the
    // flags there.
    CEntryAdvancedPage::OnInitDialog();
    m_fontName->setText(pm::toQString(m_strFontName));
    UpdateFontState();
}

void CFilePropAdvanced::UpdateFontState()
{
    const bool font = m_boxes[RegTTF]->isChecked();
    m_fontLabel->setEnabled(font);
    m_fontName->setEnabled(font);
    m_fontScan->setEnabled(font);
}

bool CFilePropAdvanced::CheckFont()
{
    // A name is required only while the font box is ticked. With the box off, the text is still
    // stored, empty or not.
    if (m_boxes[RegTTF]->isChecked() && m_fontName->text().isEmpty()) {
        return Refuse(m_fontName, QStringLiteral("You must enter a Font name. You can click the "
                                                 "Auto-Name\nbutton to automatically detect the "
                                                 "font's name."));
    }
    m_strFontName = pm::toUtf8(m_fontName->text());
    return true;
}

void CFilePropAdvanced::OnScanFont()
{
    // Without a full path there is no file to scan, and the click does nothing.
    if (m_strFullName.empty())
        return;
    std::string name;
    {
        // The block ends the wait cursor before a notice can open and wait for the user.
        pm::WaitCursor wait;
        std::string path = m_strFullName;
        if (CDesignDoc *doc = m_pView ? m_pView->GetDocument() : nullptr) {
            // The constants are loaded before the path is expanded with them; without a view or
            // document the path is used as it stands.
            doc->LoadDesignTimeConstants(nullptr);
            path = doc->m_Constants.ExpandVariables(path);
        }
        name = GetFontNameFromFile(path);
    }
    // This text is the scan's answer for a file without a usable font name. The field is emptied,
    // so with the font box ticked the page cannot be left until a name is given.
    if (name == "Unknown") {
        pm::showNotice(this, QStringLiteral("Not a font file!"));
        m_fontName->clear();
        return;
    }
    // Only the field changes here; m_strFontName follows when CheckFont accepts it.
    m_fontName->setText(pm::toQString(name));
}

void CFilePropAdvanced::OnScanSelfRegistration()
{
    bool supported = false;
    {
        pm::WaitCursor wait;
        CDesignDoc *doc = m_pView ? m_pView->GetDocument() : nullptr;
        // Folder and name come from the members of the sheet's general page, not from
        // m_strFullName, which only the font scan uses.
        auto *general = Sheet() ? Sheet()->findChild<CFilePropInfo *>() : nullptr;
        std::string folder = general ? general->m_strLocalFolder : std::string();
        const std::string name = general ? general->m_strFileName : std::string();
        if (doc) {
            doc->LoadDesignTimeConstants(nullptr);
            folder = doc->m_Constants.ExpandVariables(folder);
        }
        const std::string path = pm::RemoveTrailingBackslashes(folder) + "/" + name;
        // The override must be in place while the file is examined. Declared after libraries, it
        // is destroyed first, so it does not outlive the object it refers to.
        ProjectLibraries libraries(doc);
        const pm::ScopedOverride<pm::SelfRegistrationSettings> scope(libraries);
        unsigned error = 0;
        supported = IsSelfRegisteringFile(path, error);
    }
    // The result sets the box both ways: a file without support loses a tick the user had made.
    m_boxes[RegOCX]->setChecked(supported);
    pm::showMessageBox(this,
                       supported ? QStringLiteral("This file supports DLLRegisterServer (ActiveX "
                                                  "self-registration)")
                                 : QStringLiteral("This file does not support DLLRegisterServer "
                                                  "(ActiveX self-registration)"),
                       QStringLiteral("Notice"), pm::MessageIcon::None);
}

// --- The folder reference's page

CFolderPropAdvanced::CFolderPropAdvanced(QWidget *parent) : CEntryAdvancedPage(true, parent) {}

// Runs after the base has set the boxes from the flags, since otherwise the cleared tick would be
// overwritten. For an external folder, OnKillActive then stores Compress as false.
void CFolderPropAdvanced::OnInitDialog()
{
    CEntryAdvancedPage::OnInitDialog();
    if (m_bExternal) {
        m_boxes[Compress]->setChecked(false);
        m_boxes[Compress]->setEnabled(false);
    }
}
