#pragma once

#include "program/crash/CrashReport.h"

#include <QDialog>

class CBWStaticHyperlink;
class CStaticImage;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The error report the start after a crash offers: a header picture, the
// apology, a link to the technical details, the user's description and an
// optional e-mail address; Send posts the report (only over HTTPS, to the
// address the settings name) and shows the answer, Don't Send closes it.
class CReportErrorDlg : public QDialog
{
    Q_OBJECT

public:
    CReportErrorDlg(pm::CrashDescription crash, pm::CrashReportSettings settings,
                    const QString &headerPicture, QWidget *parent = nullptr);

    // The standard name of an exception code; null for a code without one.
    static const char *GetExceptionName(std::uint32_t code) { return pm::exceptionName(code); }

    const pm::CrashDescription &Crash() const { return m_crash; }
    std::string GetSummary() const { return m_crash.summary; }
    std::string GetDetails() const { return m_crash.details; }
    // The details in a message box ("Error Details").
    void ShowDetails();
    // Send: the form, the post, its answer; then the dialog closes.
    void Send();

    QPlainTextEdit *DescriptionEdit() const { return m_description; }
    QLineEdit *EmailEdit() const { return m_email; }
    CBWStaticHyperlink *DetailsLink() const { return m_detailsLink; }
    CStaticImage *HeaderImage() const { return m_header; }

    // What was sent (the box's texts, or the texts put in their place).
    std::string m_strDescription;
    std::string m_strEmail;

private:
    pm::CrashDescription m_crash;
    pm::CrashReportSettings m_settings;
    CStaticImage *m_header = nullptr;
    CBWStaticHyperlink *m_detailsLink = nullptr;
    QPlainTextEdit *m_description = nullptr;
    QLineEdit *m_email = nullptr;
};
