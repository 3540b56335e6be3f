/*
 * Builds the About box in its constructor and lays it out by hand with fixed coordinates. The
 * labels are created first, then measured, and their sizes decide where OK goes and how large the
 * fixed window becomes. The web site's address comes from the profile.
 */
#include "desktop/designer/about/CAboutDlg.h"

#include "program/WebLinks.h"
#include "desktop/common/controls/CBWStaticHyperlink.h"
#include "desktop/common/controls/drawn/CStaticBold.h"
#include "desktop/common/interaction/ProgramIcon.h"
#include "desktop/common/interaction/QtText.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace {

// These sizes fit together: 88 + 264 + 20 gives the width 372. Changing one of them moves the
// point at which the box starts to grow.
constexpr int kBoxWidth = 372;
constexpr int kBoxHeight = 190;
constexpr int kTextLeft = 88;
constexpr int kTextTop = 20;
constexpr int kTextWidth = 264;
constexpr int kLineHeight = 20;

} // namespace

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

    m_version = new QLabel(m_strVersion, this);
    m_version->setObjectName(QStringLiteral("version"));
    m_version->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *maker = new QLabel(QStringLiteral("A design environment for Windows installers."), this);
    maker->setObjectName(QStringLiteral("maker"));

    const std::string site = pm::webPageAddress(m_profile, pm::WebPage::Site);
    m_siteLink = new CBWStaticHyperlink(pm::toQString(site), this);
    m_siteLink->setObjectName(QStringLiteral("site"));
    // The address is read again on the click, so the page opened follows the profile as it is
    // then, while the label keeps the text from when the box was built.
    connect(m_siteLink, &CBWStaticHyperlink::clicked, this,
            [this] { pm::openWebPage(pm::webPageAddress(m_profile, pm::WebPage::Site)); });

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);

    // The lines keep the box's own size while they fit it; a larger font or
    // a longer address makes the box as wide and as tall as they need.
    const QList<QLabel *> lines = {m_title, m_version, maker, m_siteLink};
    // The widest line sets one common width for all lines, never below 264.
    int textWidth = kTextWidth;
    for (QLabel *line : lines)
        textWidth = std::max(textWidth, line->sizeHint().width());
    int top = kTextTop;
    for (QLabel *line : lines) {
        // Each line takes at least 20 and 4 more as a gap. Four lines of normal height move top
        // from 20 to 116.
        const int height = std::max(kLineHeight, line->sizeHint().height());
        line->setGeometry(kTextLeft, top, textWidth, height);
        top += height + 4;
    }
    // A text width of 300 gives 88 + 300 + 20 = 408, which replaces 372.
    const int boxWidth = std::max(kBoxWidth, kTextLeft + textWidth + 20);
    const QFontMetrics metrics = m_ok->fontMetrics();
    const QSize ok(std::max(75, metrics.horizontalAdvance(m_ok->text()) + 20),
                   std::max(25, metrics.height() + 8));
    const int okTop = top + 9;
    // Centred with one pixel added: in a box 372 wide, a button 75 wide starts at 186 - 37 + 1 =
    // 150.
    m_ok->setGeometry(boxWidth / 2 - ok.width() / 2 + 1, okTop, ok.width(), ok.height());
    // With top at 116 and a button 25 high, 125 + 25 + 40 = 190, exactly the normal height; taller
    // lines push the bottom down.
    setFixedSize(boxWidth, std::max(kBoxHeight, okTop + ok.height() + 40));
}
