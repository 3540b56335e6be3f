/*
 * Opens the settings sheets modally over the main window, each with pages made by the factory
 * stored for it. Menu commands and task panel links both end in Run, which builds a context, has
 * the factory make the page set, and hands filling, showing and writing back to runSettingsSheet
 * as callbacks. The active sheet pointer is shared state: Run sets it for the length of a run and
 * CanRun reads it to decide what may open on top. Rows and the build configuration name live here,
 * so they survive from one run to the next.
 */
#include "desktop/designer/sheets/SettingsSheetCommands.h"

#include "program/CommandTable.h"
#include "program/SettingsPages.h"
#include "program/TaskPanelTable.h"
#include "desktop/designer/CMainFrame.h"
#include "document/CDesignDoc.h"
#include "desktop/common/interaction/MessageBoxes.h"
#include "desktop/common/interaction/QtText.h"
#include "desktop/common/sheets/CBWResizePropSheet.h"

#include <QAction>
#include <QIcon>
#include <QTimer>
#include <QWidget>

namespace pm {

namespace {

using S = SettingsSheet;

QIcon tabIcon(std::string_view name)
{
    return QIcon::fromTheme(toQString(name));
}

} // namespace

SettingsSheetCommands::SettingsSheetCommands(CMainFrame &frame, SettingsProfile &profile)
    : m_frame(frame), m_profile(profile)
{
}

void SettingsSheetCommands::SetPageFactory(SettingsSheet sheet, SheetPageFactory factory)
{
    // The array is indexed by the enum value, so a later call for the same sheet replaces its
    // factory.
    m_factories[static_cast<std::size_t>(sheet)] = std::move(factory);
    m_frame.UpdateCommandStates();
}

bool SettingsSheetCommands::HasPages(SettingsSheet sheet) const
{
    return static_cast<bool>(m_factories[static_cast<std::size_t>(sheet)]);
}

void SettingsSheetCommands::RegisterCommands()
{
    // The handlers keep this object by pointer, so it must outlive the commands registered with
    // the frame.
    const auto registerSheet = [this](int command, SettingsSheet sheet, int start) {
        m_frame.registerCommand(command,
                                CommandHandler{[this, sheet, start] { Run(sheet, start); },
                                               [this, sheet] { return HasPages(sheet); },
                                               {}});
    };
    // A declaration with command 0 has no command of its own and is skipped.
    for (const SettingsPageDeclaration &page : settingsPages()) {
        if (page.command != 0)
            registerSheet(page.command, page.sheet, page.page);
    }
    // The Project Settings sheet at its first page, from no menu or toolbar.
    registerSheet(ID_PROJECT_SETTINGS, SettingsSheet::ProjectSettings, 0);
}

void SettingsSheetCommands::ResetRows()
{
    // -1 stands for no remembered row, as in a fresh object.
    m_nBeforeInstallingRow = -1;
    m_nAfterInstallingRow = -1;
    m_nBeforeUninstallingRow = -1;
    m_nAfterUninstallingRow = -1;
}

SheetOutcome SettingsSheetCommands::Run(SettingsSheet sheet, int startPage)
{
    const SheetPageFactory &factory = m_factories[static_cast<std::size_t>(sheet)];
    if (!CanRun(sheet))
        return SheetOutcome::NotShown;
    // Kept because Globals may run over another sheet; the pointer must return to that one
    // afterwards.
    CBWResizePropSheet *const outer = m_activeSheet;
    CDesignDoc &doc = m_frame.Document();
    const SheetLayout &layout = sheetLayout(sheet);

    SheetPageContext context{sheet, doc, m_profile, &m_frame, startPage};
    if (sheet == S::BuildSettings) {
        context.buildConfig =
            buildSettingsStartConfig(doc.m_Content.m_BuildConfigs, m_strLastBuildConfig);
        if (context.buildConfig == nullptr) {
            showMessageBox(&m_frame, toQString(kNoBuildConfigurations),
                           toQString(kNoBuildConfigurationsCaption), MessageIcon::Information);
            return SheetOutcome::NotShown;
        }
        context.lastShownConfig = &m_strLastBuildConfig;
    } else if (sheet == S::Screens) {
        context.beforeRow = &m_nBeforeInstallingRow;
        context.afterRow = &m_nAfterInstallingRow;
    } else if (sheet == S::UninstallScreens) {
        context.beforeRow = &m_nBeforeUninstallingRow;
        context.afterRow = &m_nAfterUninstallingRow;
    }

    // The pages first, then the sheet; the pages outlive the sheet.
    std::unique_ptr<SheetPageSet> pages = factory(context);
    if (!pages)
        return SheetOutcome::NotShown;
    CBWResizePropSheet dialog(toQString(layout.caption), &m_frame, startPage);
    // CanRun recognises the running sheet by this name, so captions must differ between sheets.
    dialog.setObjectName(toQString(layout.caption));
    if (!layout.placementKey.empty())
        dialog.SetPlacementName(std::string(layout.placementKey));
    QList<QIcon> icons;
    for (const SheetPageInfo &page : layout.pages)
        icons.append(tabIcon(page.icon));
    dialog.SetTabIcons(icons);
    pages->SheetCreated(dialog);

    SheetSection section = makeSheetSection(sheet, doc);
    // Set before the run so that a command or link triggered from inside the sheet is refused by
    // CanRun.
    m_activeSheet = &dialog;
    const SheetOutcome outcome = runSettingsSheet(
        doc, section,
        [&] {
            // Fill comes before Pages because the widgets may be built over what it prepares.
            pages->Fill();
            const std::vector<QWidget *> widgets = pages->Pages();
            for (std::size_t i = 0; i < widgets.size(); ++i) {
                // Widgets are matched to the table by position: with five table entries, a sixth
                // widget (i = 5) gets no info and an empty title.
                const SheetPageInfo *info = i < layout.pages.size() ? &layout.pages[i] : nullptr;
                std::string helpKey = info ? std::string(info->helpKey) : std::string();
                // The table's key wins; a page without the property yields an empty key.
                if (helpKey.empty())
                    helpKey = toUtf8(widgets[i]->property(kPageHelpKeyProperty).toString());
                dialog.AddPage(widgets[i], info ? toQString(info->title) : QString(), helpKey);
            }
            return dialog.exec() == QDialog::Accepted;
        },
        [&] { pages->WriteBack(); });
    m_activeSheet = outer;
    // The earlier refusals have already returned, so this covers only a run that runSettingsSheet
    // itself declined.
    if (outcome == SheetOutcome::NotShown)
        showMessageBox(&m_frame,
                       QStringLiteral("The project could not be kept for Cancel, so the sheet "
                                      "was not opened."),
                       toQString(layout.caption), MessageIcon::Error);
    m_frame.UpdateCommandStates();
    return outcome;
}

bool SettingsSheetCommands::CanRun(SettingsSheet sheet) const
{
    if (!HasPages(sheet))
        return false;
    if (m_activeSheet == nullptr)
        return true;
    const auto isActive = [this](SettingsSheet shown) {
        return m_activeSheet->objectName() == toQString(sheetLayout(shown).caption);
    };
    // With Actions running, Globals may open but Screens may not; with Resources running, neither
    // may.
    return sheet == S::Globals && !isActive(S::Globals) && !isActive(S::Resources);
}

int SettingsSheetCommands::OnTaskPanelNotify(int code, int item)
{
    constexpr int kClick = 1;
    if (code != kClick || m_frame.Document().IsBuilding() != 0)
        return 0;
    const TaskItem *task = findTaskItem(item);
    if (task == nullptr)
        return 0;
    // The posted trigger is tied to the action, so it is dropped if the action is destroyed first,
    // and a disabled action ignores it. A sheet link runs at once and relies on the checks in Run.
    switch (task->action) {
    case TaskAction::PostCommand:
        // Posted: the command reaches the list that is active when it runs.
        if (QAction *action = m_frame.action(task->argument))
            QTimer::singleShot(0, action, [action] { action->trigger(); });
        break;
    case TaskAction::SheetPage:
        // The sheet of the menu command that opens the same, on the link's page.
        if (const SettingsPageDeclaration *page = findSettingsPage(task->command))
            Run(page->sheet, task->argument);
        break;
    }
    return 0;
}

} // namespace pm
