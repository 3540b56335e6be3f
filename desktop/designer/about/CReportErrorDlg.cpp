/*
 * Shows one crash record and posts it when the user agrees. The constructor takes over the crash
 * and the settings and builds the widgets; Send reads the two text fields, builds the form from
 * them and the crash, posts it and reports the outcome before closing. Don't Send rejects the
 * dialog without building a form, so the two public result strings then stay empty.
 */
#include "desktop/designer/about/CReportErrorDlg.h"

#include "platform/UserInteraction.h"
#include "desktop/common/controls/CBWStaticHyperlink.h"
#include "desktop/common/controls/drawn/CStaticBold.h"
#include "desktop/common/controls/drawn/CStaticImage.h"
#include "desktop/common/interaction/QtText.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

CReportErrorDlg::CReportErrorDlg(pm::CrashDescription crash, pm::CrashReportSettings settings,
                                 const QString &headerPicture, QWidget *parent)
    : QDialog(parent), m_crash(std::move(crash)), m_settings(std::move(settings))
{
    setWindowTitle(QStringLiteral("Pellmoor Error Report"));
    auto *layout = new QVBoxLayout(this);
    // No margins at the sides and top, so the header picture reaches the window's edges; the body
    // layout below brings its own side margins.
    layout->setContentsMargins(0, 0, 0, 10);

    m_header = new CStaticImage(this);
    m_header->setObjectName(QStringLiteral("header"));
    m_header->SetFileName(headerPicture);
    m_header->setFixedHeight(54);
    layout->addWidget(m_header);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(12, 4, 12, 0);
    layout->addLayout(body);
    auto *heading = new CStaticBold(
        QStringLiteral("Pellmoor ended unexpectedly the last time it ran."), this);
    body->addWidget(heading);
    auto *apology = new QLabel(
        QStringLiteral("We are sorry for the inconvenience. A report of the problem helps us "
                       "to mend it."),
        this);
    apology->setWordWrap(true);
    body->addWidget(apology);
    auto *anonymous = new QLabel(
        QStringLiteral("The report is anonymous: it holds the technical details, what you "
                       "write below and, only if you give it, your e-mail address."),
        this);
    anonymous->setWordWrap(true);
    body->addWidget(anonymous);
    m_detailsLink = new CBWStaticHyperlink(
        QStringLiteral("Click here to see the technical details of the report."), this);
    m_detailsLink->setObjectName(QStringLiteral("details"));
    QPalette blue = m_detailsLink->palette();
    blue.setColor(QPalette::WindowText, QColor(0, 0, 255));
    m_detailsLink->setPalette(blue);
    // Keeps the link no wider than its text, so the empty space to its right does not react to
    // clicks.
    m_detailsLink->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    connect(m_detailsLink, &CBWStaticHyperlink::clicked, this, &CReportErrorDlg::ShowDetails);
    body->addWidget(m_detailsLink);

    body->addSpacing(6);
    body->addWidget(new QLabel(
        QStringLiteral("Please describe what you were doing when the problem happened:"), this));
    m_description = new QPlainTextEdit(this);
    m_description->setObjectName(QStringLiteral("description"));
    // Tab moves on to the e-mail field instead of putting a tab character into the description.
    m_description->setTabChangesFocus(true);
    // The stretch of 1 gives the description the spare height when the window grows.
    body->addWidget(m_description, 1);
    body->addWidget(new QLabel(QStringLiteral("Your e-mail address (optional):"), this));
    m_email = new QLineEdit(this);
    m_email->setObjectName(QStringLiteral("email"));
    body->addWidget(m_email);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *send = buttons->addButton(QStringLiteral("Send"), QDialogButtonBox::AcceptRole);
    send->setDefault(true);
    buttons->addButton(QStringLiteral("Don't Send"), QDialogButtonBox::RejectRole);
    // Send is connected to the button itself and the box's accepted signal is left unconnected, so
    // the dialog is accepted only at the end of Send, after the answer was shown.
    connect(send, &QPushButton::clicked, this, &CReportErrorDlg::Send);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    body->addWidget(buttons);

    resize(440, 400);
}

void CReportErrorDlg::ShowDetails()
{
    pm::userInteraction().showMessage(m_crash.details, "Error Details",
                                      pm::MessageIcon::Information);
}

void CReportErrorDlg::Send()
{
    // The description is taken as typed, while the e-mail address loses its outer spaces. An
    // address of two spaces therefore counts as empty and gets the replacement text, but a
    // description of two spaces is kept.
    m_strDescription = pm::toUtf8(m_description->toPlainText());
    m_strEmail = pm::toUtf8(m_email->text().trimmed());
    if (m_strDescription.empty())
        m_strDescription = pm::kNoDescription;
    if (m_strEmail.empty())
        m_strEmail = pm::kNoEmail;
    const pm::CrashFormFields form
        = pm::crashReportForm(m_crash, m_strDescription, m_strEmail, m_settings.account);
    // The post runs on this thread, and the dialog does not respond until it returns. Override
    // cursors are stacked, so this call needs exactly one restore, made before the message box so
    // that the box shows a normal cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const pm::CrashSendOutcome outcome = pm::sendCrashReport(form, m_settings);
    QApplication::restoreOverrideCursor();
    const pm::CrashReply message = pm::crashSendMessage(outcome, m_settings);
    pm::userInteraction().showMessage(message.text, message.caption, message.icon);
    // Closes the dialog as accepted whatever the outcome was, so the result code does not tell
    // whether the report arrived.
    accept();
}
