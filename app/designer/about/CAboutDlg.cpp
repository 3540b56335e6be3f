/*
 * Builds the About box: icon, title, version text, a line on the program and a link to its web
 * site. The children are placed by fixed coordinates without a layout, and the single OK button
 * closes the box. The version label can be selected with the mouse, so users can copy the text.
 */
#include "app/designer/about/CAboutDlg.h"

#include "app/core/WebLinks.h"
#include "ui/common/controls/CBWStaticHyperlink.h"
#include "ui/common/controls/drawn/CStaticBold.h"
#include "ui/common/interaction/ProgramIcon.h"
#include "ui/common/interaction/QtText.h"

#include <QLabel>
#include <QPushButton>

CAboutDlg::CAboutDlg(const pm::SettingsProfile &profile, QWidget *parent)
    : QDialog(parent), m_profile(profile)
{
    setWindowTitle(QStringLiteral("About Pellmoor"));
    m_strVersion = pm::toQString(pm::aboutVersionText());

    auto *icon = new QLabel(this);
    icon->setPixmap(pm::programIcon().pixmap(48, 48));
    icon->setGeometry(20, 20, 48, 48);

    m_title = new CStaticBold(QStringLiteral("Pellmoor 9"), this);
    m_title->setObjectName(QStringLiteral("title"));
    m_title->setGeometry(88, 20, 264, 20);

    m_version = new QLabel(m_strVersion, this);
    m_version->setObjectName(QStringLiteral("version"));
    m_version->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_version->setGeometry(88, 44, 264, 20);

    auto *maker = new QLabel(QStringLiteral("A design environment for Windows installers."), this);
    maker->setGeometry(88, 68, 264, 20);

    const std::string site = pm::webPageAddress(m_profile, pm::WebPage::Site);
    m_siteLink = new CBWStaticHyperlink(pm::toQString(site), this);
    m_siteLink->setObjectName(QStringLiteral("site"));
    m_siteLink->setGeometry(88, 92, 264, 20);
    // The address is asked for again at the click, so the page opened follows the profile at that
    // moment rather than the text shown.
    connect(m_siteLink, &CBWStaticHyperlink::clicked, this,
            [this] { pm::openWebPage(pm::webPageAddress(m_profile, pm::WebPage::Site)); });

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setDefault(true);
    m_ok->setGeometry(150, 125, 75, 25);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);

    // No layout would move the children, so the size is fixed to match their coordinates.
    setFixedSize(372, 190);
}
