/*
 * Builds the frame the wizard's pages share: a picture band beside a column with a bold heading,
 * below which a derived page adds its controls through Body(). It also fixes the order in which a
 * page is left, saving first and checking second. Small helpers give the pages their notices,
 * browse buttons and named edits.
 */
#include "desktop/designer/newproject/CProjectWizardPage.h"

#include "desktop/common/controls/drawn/CStaticImage.h"
#include "document/CDesignDoc.h"
#include "foundation/files/CDirectoryManager.h"
#include "platform/PathNames.h"
#include "platform/UserInteraction.h"
#include "desktop/common/interaction/QtText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

using pm::toQString;

// The document and the answers are kept by reference and the help key as a bare pointer, so all
// three must outlive the page.
CProjectWizardPage::CProjectWizardPage(CDesignDoc &document, CProjectWizardValues &values,
                                       const char *helpKey, const QString &heading,
                                       QWidget *parent)
    : QWizardPage(parent), m_document(document), m_values(values), m_helpKey(helpKey),
      m_body(new QVBoxLayout)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    const pm::HostPath dataFolder = pm::HostPath::fromNative(document.Folders().GetFolderPath(12));
    row->addWidget(pm::newPictureBand((dataFolder.normalised() / "projw.jpi").native(), this));
    auto *title = new QLabel(heading, this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    m_body->addWidget(title);
    m_body->addSpacing(6);
    row->addLayout(m_body, 1);
}

// The order matters, because CheckPage overrides read m_values and not the controls. A refused
// page has therefore already changed the answers.
bool CProjectWizardPage::validatePage()
{
    SaveValues();
    return CheckPage();
}

// A null field leaves the focus alone, for a refusal that no single control explains.
void CProjectWizardPage::Refuse(std::string_view text, QWidget *field)
{
    pm::userInteraction().showMessage(text, "Notice", pm::MessageIcon::Warning);
    if (field)
        field->setFocus();
}

QToolButton *CProjectWizardPage::BrowseButton(QWidget *parent, const QString &name)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(parent->style()->standardIcon(QStyle::SP_DirOpenIcon));
    button->setIconSize(QSize(16, 16));
    button->setToolTip(QStringLiteral("Browse"));
    return button;
}

QLineEdit *CProjectWizardPage::NamedEdit(QWidget *parent, const QString &name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}
