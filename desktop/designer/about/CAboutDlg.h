#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class CBWStaticHyperlink;
namespace pm {
class SettingsProfile;
}

// Help > About: the program's icon, title and version ("Version: %d.%d.%d.%d"
// of the version the program was built as), a link to the maker's web site
// and OK, in a window of 372 x 190 (larger when a line of text needs it).
class CAboutDlg : public QDialog
{
    Q_OBJECT

public:
    // `profile` holds the web site's address ("WebLinks"/"WebSite").
    explicit CAboutDlg(const pm::SettingsProfile &profile, QWidget *parent = nullptr);

    QString m_strVersion;
    QLabel *Title() const { return m_title; }
    QLabel *VersionLine() const { return m_version; }
    CBWStaticHyperlink *SiteLink() const { return m_siteLink; }
    QPushButton *OkButton() const { return m_ok; }

private:
    const pm::SettingsProfile &m_profile;
    QLabel *m_title = nullptr;
    QLabel *m_version = nullptr;
    CBWStaticHyperlink *m_siteLink = nullptr;
    QPushButton *m_ok = nullptr;
};
