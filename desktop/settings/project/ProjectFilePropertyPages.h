#pragma once

#include "desktop/common/sheets/CBWPropertyPage.h"

#include <string>

class CProjectData;
class QLineEdit;
class QPlainTextEdit;

namespace pm {
class SettingsProfile;
}

// The General page of Project File Properties: the project file's name and
// the descriptive texts the author keeps with it. On OK the texts go back to
// the project data, and the author, company, web and e-mail addresses are
// remembered in the profile ("Preferences": "LastAuthor", "LastCompany",
// "LastURL", "LastEmail") for the next new project.
class CProjFilePropsGeneral : public CBWPropertyPage
{
    Q_OBJECT

public:
    // The help topic of the page: the sheet shows it for F1 and Help while
    // the page is active (CBWResizePropSheet::AddPage).
    static constexpr char kHelpKey[] = "PROJECT_PROP_GENERAL";

    // `pathName`: the document's path name ("" when never saved).
    CProjFilePropsGeneral(CProjectData &data, std::string pathName, pm::SettingsProfile &profile,
                          QWidget *parent = nullptr);

    void OnInitDialog() override;
    void OnOK() override;

    enum Field { FileName, Title, Author, Company, Copyright, Url, Email, FieldCount };
    QLineEdit *FieldEdit(Field field) const { return m_fields[field]; }
    QPlainTextEdit *NotesEdit() const { return m_notes; }

private:
    CProjectData &m_data;
    std::string m_pathName;
    pm::SettingsProfile &m_profile;
    QLineEdit *m_fields[FieldCount] = {};
    QPlainTextEdit *m_notes;
};

// The Statistics page of Project File Properties: the project file's size,
// times and the program versions that made and last saved it. It changes
// nothing.
class CProjFilePropsStats : public CBWPropertyPage
{
    Q_OBJECT

public:
    // The help topic of the page: the sheet shows it for F1 and Help while
    // the page is active (CBWResizePropSheet::AddPage).
    static constexpr char kHelpKey[] = "PROJECT_PROP_STATISTICS";

    CProjFilePropsStats(const CProjectData &data, std::string pathName,
                        QWidget *parent = nullptr);

    void OnInitDialog() override;

    enum Field { Size, Created, Modified, Accessed, CreatedVersion, SavedVersion, FieldCount };
    QLineEdit *FieldEdit(Field field) const { return m_fields[field]; }

private:
    const CProjectData &m_data;
    std::string m_pathName;
    QLineEdit *m_fields[FieldCount] = {};
};
