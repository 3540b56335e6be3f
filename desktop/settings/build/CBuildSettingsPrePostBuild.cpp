/*
 * Edits the two programs a configuration runs around its build, with one group of widgets for
 * each. Both groups come from the same builder, and the constructor copies their pointers into the
 * members that loading, storing and browsing use. A bool picks the group throughout: true for
 * before the build, false for after it. The page has no check of its own, so the base class
 * accepts whatever is typed.
 */
#include "desktop/settings/build/CBuildSettingsPrePostBuild.h"

#include "desktop/common/controls/CPMREdit.h"
#include "desktop/common/interaction/QtText.h"
#include "desktop/settings/build/BuildPageFields.h"
#include "desktop/settings/core/build/BuildPageRules.h"

#include "project/build/CBuildConfig.h"

#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QToolButton>

namespace {

// Carries the widgets of one group from the builder to the constructor. These are plain pointers
// without ownership, so copying the struct is harmless.
struct ProgramGroup
{
    CPMREdit *program;
    QToolButton *browse;
    CPMREdit *arguments;
    QCheckBox *wait;
};

// Adds the finished group at the end of the given layout, so the order of the calls is the order
// on the page.
ProgramGroup programGroup(QWidget *page, QLayout *into, const QString &title,
                          const QString &browseTip)
{
    auto *group = new QGroupBox(title, page);
    auto *grid = new QGridLayout(group);
    // The initialisers must follow the member order of ProgramGroup. They also run from left to
    // right, and Qt's default tab order follows the order in which widgets are created.
    ProgramGroup made{pm::pathEdit(group, false), pm::browseButton(group, browseTip),
                      pm::textEdit(group),
                      new QCheckBox(QObject::tr("&Wait for the program to finish"), group)};
    pm::addRow(grid, 0, QObject::tr("Program:"), made.program, made.browse);
    pm::addRow(grid, 1, QObject::tr("Arguments:"), made.arguments);
    // Row 2, column 1, one row high and two columns wide: the box leaves column 0 empty and spans
    // columns 1 and 2.
    grid->addWidget(made.wait, 2, 1, 1, 2);
    into->addWidget(group);
    return made;
}

} // namespace

CBuildSettingsPrePostBuild::CBuildSettingsPrePostBuild(BuildSettingsShared &shared,
                                                       QWidget *parent)
    : CBuildSettingsPage(shared, parent)
{
    const ProgramGroup before =
        programGroup(this, FieldsLayout(), tr("Before building"),
                     tr("Browse for a file to run before building the setup"));
    const ProgramGroup after =
        programGroup(this, FieldsLayout(), tr("After building"),
                     tr("Browse for a file to run after building the setup"));
    // The stretch takes up the spare height and keeps both groups at the top.
    FieldsLayout()->addStretch(1);
    m_preProgram = before.program;
    m_preBrowse = before.browse;
    m_preArgs = before.arguments;
    m_preWait = before.wait;
    m_postProgram = after.program;
    m_postBrowse = after.browse;
    m_postArgs = after.arguments;
    m_postWait = after.wait;
    connect(m_preBrowse, &QToolButton::clicked, this, [this] { OnBrowse(true); });
    connect(m_postBrowse, &QToolButton::clicked, this, [this] { OnBrowse(false); });
}

void CBuildSettingsPrePostBuild::LoadPage(const CBuildConfig &config)
{
    m_preProgram->setText(pm::toQString(config.m_PreBuildProg));
    m_preArgs->setText(pm::toQString(config.m_PreBuildCmdLine));
    // Any non-zero value counts as set, while StorePage writes only 0 or 1: a 2 loads as checked
    // and is stored as 1.
    m_preWait->setChecked(config.m_PreBuildWait != 0);
    m_postProgram->setText(pm::toQString(config.m_PostBuildProg));
    m_postArgs->setText(pm::toQString(config.m_PostBuildCmdLine));
    m_postWait->setChecked(config.m_PostBuildWait != 0);
}

void CBuildSettingsPrePostBuild::StorePage(CBuildConfig &config)
{
    config.m_PreBuildProg = pm::toUtf8(m_preProgram->text());
    config.m_PreBuildCmdLine = pm::toUtf8(m_preArgs->text());
    config.m_PreBuildWait = m_preWait->isChecked() ? 1 : 0;
    config.m_PostBuildProg = pm::toUtf8(m_postProgram->text());
    config.m_PostBuildCmdLine = pm::toUtf8(m_postArgs->text());
    config.m_PostBuildWait = m_postWait->isChecked() ? 1 : 0;
}

void CBuildSettingsPrePostBuild::OnBrowse(bool before)
{
    // What is typed so far is stored before the picker opens, so it stays stored even when the
    // picker is cancelled.
    StoreShown();
    CPMREdit *edit = ProgramEdit(before);
    // The picker is given the folder of the path already in the field, or an empty string when the
    // field is empty.
    const QString chosen =
        pm::pickFile(this, QString(), pm::kProgramFilter, QString(),
                     edit->text().isEmpty() ? QString()
                                            : pm::folderOfPath(edit->text()),
                     false);
    if (chosen.isEmpty())
        return;
    // Qt writes paths with forward slashes; on Windows this turns C:/Tools/run.exe into
    // C:\Tools\run.exe.
    edit->setText(QDir::toNativeSeparators(chosen));
    // setText changes only the field, so a second store is needed to bring the chosen path into
    // the configuration.
    StoreShown();
}
