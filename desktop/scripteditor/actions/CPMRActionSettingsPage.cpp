/*
 * Edits the settings of one existing action call on a single-page property sheet and gives back
 * the changed script line. RunActionPropertiesSheet copies the parsed action and lends it to the
 * page. The page shows it in the grid when initialised and writes the checked values into the copy
 * when it is left. The sheet's result then decides whether the line is rewritten from that copy.
 */
#include "desktop/scripteditor/actions/CPMRActionSettingsPage.h"

#include "scripting/actions/CActionTemplate.h"
#include "desktop/scripteditor/actions/ActionLinkLabel.h"
#include "desktop/scripteditor/actions/CBWActionSettingsGrid.h"
#include "desktop/common/interaction/MessageBoxes.h"
#include "desktop/common/interaction/QtText.h"
#include "desktop/common/sheets/CBWResizePropSheet.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QShortcut>
#include <QVBoxLayout>

CPMRActionSettingsPage::CPMRActionSettingsPage(CPMRAction *action,
                                               const CActionTemplate *definition,
                                               const CBWActionEditorObjectList *objects,
                                               ActionHelpFunction help, QWidget *parent)
    : CBWPropertyPage(parent), m_pAction(action), m_pTemplate(definition), m_pObjects(objects),
      m_help(std::move(help)), m_grid(new CBWActionSettingsGrid(this)),
      m_link(new ActionLinkLabel(this))
{
    setObjectName(QStringLiteral("ActionSettingsPage"));
    m_link->setObjectName(QStringLiteral("ActionHelpLink"));
    if (m_pAction)
        m_link->setText(pm::toQString(m_pAction->m_name));
    connect(static_cast<ActionLinkLabel *>(m_link), &ActionLinkLabel::clicked, this,
            [this] { ShowHelp(); });
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_link);
    layout->addWidget(m_grid, 1);
}

void CPMRActionSettingsPage::OnInitDialog()
{
    // The result is kept because HasGrid and OnKillActive depend on it: without rows there is
    // nothing to check, and the page may be left freely.
    m_bGridCreated = m_grid->Create(m_pAction, m_pTemplate, m_pObjects);
    if (!m_bGridCreated) {
        pm::showMessageBox(window(), QString::fromUtf8(pm::ActionGridModel::kCreationError),
                           QString::fromUtf8(pm::ActionGridModel::kCreationErrorCaption),
                           pm::MessageIcon::Error);
        m_grid->hide();
        return;
    }
    m_grid->SetViewDivider(0.3);
    m_grid->show();
}

bool CPMRActionSettingsPage::OnKillActive()
{
    if (!m_bGridCreated || !m_pAction)
        return true;
    std::string error;
    // False keeps the page active, so a refused value can be corrected; the action is untouched in
    // that case.
    if (m_grid->ApplyToAction(error, *m_pAction))
        return true;
    pm::showMessageBox(window(), pm::toQString(error),
                       QString::fromUtf8(pm::ActionGridModel::kValidationErrorCaption),
                       pm::MessageIcon::Error);
    return false;
}

void CPMRActionSettingsPage::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        ShowHelp();
        event->accept();
        return;
    }
    CBWPropertyPage::keyPressEvent(event);
}

void CPMRActionSettingsPage::ShowHelp()
{
    // Help is looked up by the action's name, so without a name or a help function the request is
    // dropped.
    if (m_help && m_pAction && !m_pAction->m_name.empty())
        m_help(m_pAction->m_name);
}

std::optional<std::string> RunActionPropertiesSheet(
    QWidget *parent, std::string_view line, const pm::ActionCallAtCaret &parsed,
    const CActionTemplate *definition, const CBWActionEditorObjectList *objects,
    const ActionHelpFunction &help)
{
    // The page edits this copy, so Cancel leaves the parsed call unchanged. It is declared before
    // the sheet and so outlives the page that points to it.
    CPMRAction action = parsed.action;
    CBWResizePropSheet sheet(QStringLiteral("Action Properties: ") + pm::toQString(parsed.name),
                             parent);
    sheet.setObjectName(QStringLiteral("ActionPropertiesSheet"));
    sheet.SetPlacementName("ActionProps");
    auto *page = new CPMRActionSettingsPage(&action, definition, objects, help);
    sheet.AddPage(page, QStringLiteral("Settings"));
    // Help and F1 show the action's own help, not a topic of the sheet.
    QObject::disconnect(sheet.Buttons(), &QDialogButtonBox::helpRequested, &sheet, nullptr);
    QObject::connect(sheet.Buttons(), &QDialogButtonBox::helpRequested, page,
                     &CPMRActionSettingsPage::ShowHelp);
    for (QShortcut *shortcut : sheet.findChildren<QShortcut *>()) {
        if (shortcut->key() == QKeySequence(Qt::Key_F1)) {
            // The null receiver removes all existing connections of this F1 shortcut, so that one
            // key press does not open two helps. Other shortcuts of the sheet keep theirs.
            QObject::disconnect(shortcut, &QShortcut::activated, nullptr, nullptr);
            QObject::connect(shortcut, &QShortcut::activated, page,
                             &CPMRActionSettingsPage::ShowHelp);
        }
    }
    // Cancel gives no value at all, which the caller can tell from a line returned unchanged.
    if (sheet.exec() != QDialog::Accepted)
        return std::nullopt;
    // Without a grid nothing was edited: the call stays as the author wrote it.
    if (!page->HasGrid() || !definition)
        return std::string(line);
    // The check above also guards this line, which needs a definition.
    const pm::ActionSignature signature = definition->GetSignature();
    // The original line and the parsed call go in along with the edited action, and the result is
    // the new line.
    return pm::ApplyEditedCall(line, parsed, action, &signature);
}
