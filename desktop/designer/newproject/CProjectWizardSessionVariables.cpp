/*
 * Asks for the company, product, version and web address in four edits. initializePage shows the
 * answers and SaveValues takes the text back, converting between the answers' UTF-8 and Qt's
 * strings. Typing alone changes no answer; the base page saves when the page is left.
 */
#include "desktop/designer/newproject/CProjectWizardSessionVariables.h"

#include "desktop/common/interaction/QtText.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using pm::toQString;
using pm::toUtf8;

// The edits are made in the initialiser list in the order of the form, and Qt's default Tab order
// follows the order of creation.
CProjectWizardSessionVariables::CProjectWizardSessionVariables(CDesignDoc &document,
                                                               CProjectWizardValues &values,
                                                               QWidget *parent)
    : CProjectWizardPage(document, values, "PROJ_WIZ_GENERAL_INFORMATION",
                         QStringLiteral("General Information"), parent),
      m_company(NamedEdit(this, QStringLiteral("Company"))),
      m_product(NamedEdit(this, QStringLiteral("ProductName"))),
      m_version(NamedEdit(this, QStringLiteral("ProductVersion"))),
      m_url(NamedEdit(this, QStringLiteral("CompanyURL")))
{
    auto *intro = new QLabel(QStringLiteral("Enter the information about your product. It is "
                                            "stored in the project's session variables."),
                             this);
    intro->setWordWrap(true);
    Body()->addWidget(intro);
    auto *form = new QFormLayout;
    // addRow makes each label the buddy of its edit, so the letter after & moves the focus there;
    // C, P, V and W must stay distinct.
    form->addRow(QStringLiteral("&Company name:"), m_company);
    form->addRow(QStringLiteral("&Product name:"), m_product);
    form->addRow(QStringLiteral("Product &version:"), m_version);
    form->addRow(QStringLiteral("Company &web site:"), m_url);
    Body()->addLayout(form);
    Body()->addStretch();
}

void CProjectWizardSessionVariables::initializePage()
{
    m_company->setText(toQString(m_values.m_strCompany));
    m_product->setText(toQString(m_values.m_strProductName));
    m_version->setText(toQString(m_values.m_strVersion));
    m_url->setText(toQString(m_values.m_strURL));
}

// The text is stored as typed, neither trimmed nor checked, so an empty field gives an empty
// answer and does not stop the wizard.
void CProjectWizardSessionVariables::SaveValues()
{
    m_values.m_strCompany = toUtf8(m_company->text());
    m_values.m_strProductName = toUtf8(m_product->text());
    m_values.m_strVersion = toUtf8(m_version->text());
    m_values.m_strURL = toUtf8(m_url->text());
}
