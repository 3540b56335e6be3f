/*
 * Offers the platform as two radio buttons in one group. The button ids are the numbers kept in
 * m_nPlatform, 0 for 32-bit and 1 for 64-bit, so loading and saving need no translation.
 */
#include "desktop/designer/newproject/CProjectWizardPlatformPage.h"

#include <QButtonGroup>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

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
    for (int platform = 0; platform < 2; ++platform) {
        auto *button = new QRadioButton(names[platform], this);
        button->setObjectName(platform == 0 ? QStringLiteral("Platform32")
                                            : QStringLiteral("Platform64"));
        m_platform->addButton(button, platform);
        Body()->addWidget(button);
    }
    Body()->addStretch();
}

// The group returns null for a number without a button, so an answer other than 0 or 1 checks
// nothing.
void CProjectWizardPlatformPage::initializePage()
{
    if (QAbstractButton *button = m_platform->button(m_values.m_nPlatform))
        button->setChecked(true);
}

// checkedId() is -1 while no button is checked; the earlier answer is then kept and not replaced
// by -1.
void CProjectWizardPlatformPage::SaveValues()
{
    if (m_platform->checkedId() >= 0)
        m_values.m_nPlatform = m_platform->checkedId();
}
