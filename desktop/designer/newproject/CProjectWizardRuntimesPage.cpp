/*
 * Lists the dependency module templates as checkable rows and asks whether a Visual Basic project
 * is to be scanned. The constructor loads the templates, the first initializePage turns them into
 * rows, and from then on the list itself remembers the checks. SaveValues gathers the checked
 * names and the scan settings into the answers, which UpdateEnabling and CheckPage then read. The
 * file and version controls can be used only while the scan is on.
 */
#include "desktop/designer/newproject/CProjectWizardRuntimesPage.h"
#include "desktop/common/dialogs/HostFileDialog.h"

#include "document/CDesignDoc.h"
#include "foundation/files/CDirectoryManager.h"
#include "desktop/common/interaction/QtText.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

using pm::toQString;
using pm::toUtf8;

CProjectWizardRuntimesPage::CProjectWizardRuntimesPage(CDesignDoc &document,
                                                       CProjectWizardValues &values,
                                                       QWidget *parent)
    : CProjectWizardPage(document, values, "PROJ_WIZ_DEPENDENCIES",
                         QStringLiteral("Dependencies"), parent),
      m_modules(new QListWidget(this)),
      m_scan(new QCheckBox(QStringLiteral("&Scan a Visual Basic project"), this)),
      m_file(NamedEdit(this, QStringLiteral("VBProjectFile"))),
      m_browse(BrowseButton(this, QStringLiteral("BrowseVBProject"))),
      m_versionLabel(new QLabel(QStringLiteral("Visual Basic version:"), this)),
      m_version(new QButtonGroup(this))
{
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
    for (int version = 0; version < 2; ++version) {
        auto *button = new QRadioButton(names[version], this);
        button->setObjectName(QStringLiteral("VBVersion%1").arg(version));
        // The id is the position in names and the value of m_nVBVersion: 0 stands for 5.0 and 1
        // for 6.0.
        m_version->addButton(button, version);
        versions->addWidget(button);
    }
    versions->addStretch();
    Body()->addLayout(versions);
    // clicked comes from the user only, not from setChecked. With toggled, initializePage would
    // run UpdateEnabling right after setting the box, and its save would put the edit's old text
    // over m_strVBFile before that is shown.
    connect(m_scan, &QCheckBox::clicked, this, &CProjectWizardRuntimesPage::UpdateEnabling);
    connect(m_browse, &QToolButton::clicked, this, &CProjectWizardRuntimesPage::OnBrowse);
}

// The rows are made once, so their checks last when the page is entered again; m_Modules is not
// read back into them. The scan controls are set from the answers each time.
void CProjectWizardRuntimesPage::initializePage()
{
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
    // Must come last: it saves all the controls, so an answer not yet shown would be lost.
    UpdateEnabling();
}

// The list is emptied first so that repeated saves do not double the names. A module is known by
// the text of its row, so nothing may be added to that text for show.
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

// Saves first because the new state is read from m_values, not from the box. Switching the scan
// off greys the controls but keeps the file and version.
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

void CProjectWizardRuntimesPage::OnBrowse()
{
    const pm::HostPath chosen =
        pm::chooseHostPath(this,
                           {.caption = QStringLiteral("Open"),
                            .start = pm::HostPath::fromNative("*.vbp"),
                            .nameFilters = {QStringLiteral("Visual Basic Project (*.vbp)")}});
    // An empty path means nothing was chosen, and the earlier file stays.
    if (chosen.empty())
        return;
    const QString path = toQString(chosen.native());
    m_file->setText(path);
    m_values.m_strVBFile = toUtf8(path);
}

// Reads the answers validatePage has just saved. An empty refusal lets the page go; otherwise the
// focus moves to the file field.
bool CProjectWizardRuntimesPage::CheckPage()
{
    const std::string refusal =
        pm::checkWizardVBProject(m_values.m_bScanVB != 0, m_values.m_strVBFile);
    if (refusal.empty())
        return true;
    Refuse(refusal, m_file);
    return false;
}
