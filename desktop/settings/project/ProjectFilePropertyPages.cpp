/*
 * Two property pages for the project file: one edits its descriptive texts, the other only
 * displays facts about it. Both keep a reference to the project data, which must outlive them, and
 * their own copy of the path. The general page writes its texts back on OK and also records some
 * of them in the settings profile, while the statistics page has nothing to store.
 */
#include "desktop/settings/project/ProjectFilePropertyPages.h"

#include "desktop/common/interaction/QtText.h"
#include "desktop/settings/core/project/ProjectSettingsRules.h"

#include "project/content/CProjectData.h"
#include "foundation/files/SettingsProfile.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>

CProjFilePropsGeneral::CProjFilePropsGeneral(CProjectData &data, std::string pathName,
                                             pm::SettingsProfile &profile, QWidget *parent)
    : CBWPropertyPage(parent), m_data(data), m_pathName(std::move(pathName)), m_profile(profile),
      m_notes(new QPlainTextEdit(this))
{
    auto *layout = new QFormLayout(this);
    // The labels stand in the order of the field numbers, because the loop uses one index for
    // both. A new field needs its label at the same position.
    const QString labels[FieldCount] = {tr("File name:"), tr("&Title:"),     tr("&Author:"),
                                        tr("&Company:"),  tr("Co&pyright:"), tr("&Web address:"),
                                        tr("&E-mail:")};
    for (int i = 0; i < FieldCount; ++i) {
        m_fields[i] = new QLineEdit(this);
        layout->addRow(labels[i], m_fields[i]);
    }
    m_fields[FileName]->setReadOnly(true);
    layout->addRow(tr("&Notes:"), m_notes);
}

void CProjFilePropsGeneral::OnInitDialog()
{
    // The entries follow the field order from Title on, so field i belongs to texts[i - Title]:
    // Title takes entry 0, m_ProjFileDesc, and the next field takes entry 1, the author. OnOK()
    // has the same table and must keep the same order.
    const std::string *texts[] = {&m_data.m_ProjFileDesc,      &m_data.m_ProjFileAuthor,
                                  &m_data.m_ProjFileCompany,   &m_data.m_ProjFileCopyright,
                                  &m_data.m_ProjFileURL,       &m_data.m_ProjFileEmail};
    // The placeholder is for display only; OnOK() never reads the file name field.
    m_fields[FileName]->setText(m_pathName.empty() ? tr("Unsaved Document")
                                                   : pm::toQString(m_pathName));
    for (int i = Title; i < FieldCount; ++i)
        m_fields[i]->setText(pm::toQString(*texts[i - Title]));
    m_notes->setPlainText(pm::toQString(m_data.m_ProjFileNotes));
}

void CProjFilePropsGeneral::OnOK()
{
    std::string *texts[] = {&m_data.m_ProjFileDesc,      &m_data.m_ProjFileAuthor,
                            &m_data.m_ProjFileCompany,   &m_data.m_ProjFileCopyright,
                            &m_data.m_ProjFileURL,       &m_data.m_ProjFileEmail};
    for (int i = Title; i < FieldCount; ++i)
        *texts[i - Title] = pm::toUtf8(m_fields[i]->text());
    m_data.m_ProjFileNotes = pm::toUtf8(m_notes->toPlainText());
    m_profile.WriteProfileString("Preferences", "LastAuthor", m_data.m_ProjFileAuthor);
    m_profile.WriteProfileString("Preferences", "LastCompany", m_data.m_ProjFileCompany);
    m_profile.WriteProfileString("Preferences", "LastURL", m_data.m_ProjFileURL);
    m_profile.WriteProfileString("Preferences", "LastEmail", m_data.m_ProjFileEmail);
}

CProjFilePropsStats::CProjFilePropsStats(const CProjectData &data, std::string pathName,
                                         QWidget *parent)
    : CBWPropertyPage(parent), m_data(data), m_pathName(std::move(pathName))
{
    auto *layout = new QFormLayout(this);
    const QString labels[FieldCount] = {tr("Size (bytes):"),   tr("Created:"),
                                        tr("Modified:"),       tr("Accessed:"),
                                        tr("Created with:"),   tr("Last saved with:")};
    for (int i = 0; i < FieldCount; ++i) {
        m_fields[i] = new QLineEdit(this);
        // Read-only edits rather than labels let the user select and copy the text.
        m_fields[i]->setReadOnly(true);
        layout->addRow(labels[i], m_fields[i]);
    }
}

void CProjFilePropsStats::OnInitDialog()
{
    // The file is looked up when the page is initialised, so the figures are those of that moment.
    // The two versions come from the project data instead and do not depend on the path.
    const pm::ProjectFileFacts facts = pm::projectFileFacts(m_pathName);
    m_fields[Size]->setText(pm::toQString(facts.size));
    m_fields[Created]->setText(pm::toQString(facts.created));
    m_fields[Modified]->setText(pm::toQString(facts.lastWritten));
    m_fields[Accessed]->setText(pm::toQString(facts.lastAccessed));
    m_fields[CreatedVersion]->setText(pm::toQString(m_data.m_ProjFileCreatedVer));
    m_fields[SavedVersion]->setText(pm::toQString(m_data.m_ProjFileSavedVer));
}
