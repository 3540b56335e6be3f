/*
 * Runs a two-page dialog that picks an action and then fills in its settings. The sheet owns the
 * flow: a button press asks the active page, and if that page agrees the sheet activates a
 * neighbour or accepts. The pages never call each other; they share the action their contexts
 * point to. The first page writes the chosen template into it on Next or Finish, and the second
 * looks the definition up again by the action's name and shows it in the grid. So the first page's
 * selection must be taken before the second page is initialised, which the order of AddPage calls
 * ensures.
 */
#include "desktop/scripteditor/actions/ActionWizard.h"

#include "project/actions/CPMRAction.h"
#include "scripting/actions/CActionTemplate.h"
#include "desktop/scripteditor/actions/ActionLinkLabel.h"
#include "desktop/scripteditor/actions/CBWActionSettingsGrid.h"
#include "desktop/common/controls/drawn/CStaticImage.h"
#include "desktop/common/interaction/MessageBoxes.h"
#include "desktop/common/interaction/PlainText.h"
#include "desktop/common/interaction/QtText.h"
#include "desktop/common/interaction/SavedPlacement.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QKeyEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr const char *kAllActions = "All Actions";
constexpr const char *kPluginSuffix = " (plugin)";
constexpr int kPictureWidth = 120;
// Where the sheet keeps its size and position, as Action Properties does.
constexpr const char *kPlacementName = "ActionProps";

bool isPlugIn(const CActionTemplate &definition)
{
    // Both kinds get the plugin suffix in the category list; other kinds are listed under the bare
    // category.
    return definition.m_kind == 1 || definition.m_kind == 2;
}

bool returnsSomething(const CActionTemplate &definition)
{
    // A definition may leave the type empty or spell out "nil"; both count as no result, so such
    // an action needs no result variable.
    return !definition.m_ReturnValueType.empty() && definition.m_ReturnValueType != "nil";
}

CStaticImage *sidePicture(const std::string &path, QWidget *parent)
{
    auto *picture = new CStaticImage(parent);
    picture->setObjectName(QStringLiteral("SidePicture"));
    picture->SetBorder(false);
    picture->SetFileName(pm::toQString(path));
    picture->setFixedWidth(kPictureWidth);
    return picture;
}

} // namespace

std::string GetActionCategory(std::string_view actionName)
{
    // Without a "." find gives npos and substr keeps the whole name; the ":" is handled the same
    // way. "A:B.C" is cut to "A:B" and then to "A", while a ":" after the first "." plays no part.
    std::string_view category = actionName.substr(0, actionName.find('.'));
    return std::string(category.substr(0, category.find(':')));
}

const CActionTemplate *ActionWizardContext::FindDefinition(std::string_view name) const
{
    if (!definitions)
        return nullptr;
    // The match is exact, letter case included, and the first one wins; empty slots in the list
    // are passed over. The list keeps ownership, so the pointer is good only while the list and
    // that entry live.
    for (const auto &definition : *definitions) {
        if (definition && definition->m_Name == name)
            return definition.get();
    }
    return nullptr;
}

// --- The sheet

CActionWizardSheet *CActionWizardPage::Sheet() const
{
    // A page made without a parent is its own window until AddPage puts it in the stack, so this
    // gives null before then. That is why the pages test the result before using it.
    return qobject_cast<CActionWizardSheet *>(window());
}

CActionWizardSheet::CActionWizardSheet(const QString &caption, QWidget *parent)
    : QDialog(parent), m_stack(new QStackedWidget(this)), m_buttons(new QDialogButtonBox(this)),
      m_caption(caption)
{
    setObjectName(QStringLiteral("ActionWizardSheet"));
    setWindowTitle(caption);
    // Buttons with ActionRole make the box emit neither accepted nor rejected, so these three
    // close or move nothing by themselves. They all go through PressButton, which lets the page
    // refuse; Cancel goes straight to reject without asking the page.
    m_back = m_buttons->addButton(QStringLiteral("< &Back"), QDialogButtonBox::ActionRole);
    m_next = m_buttons->addButton(QStringLiteral("&Next >"), QDialogButtonBox::ActionRole);
    m_finish = m_buttons->addButton(QStringLiteral("Finish"), QDialogButtonBox::ActionRole);
    m_buttons->addButton(QDialogButtonBox::Cancel);
    m_buttons->addButton(QDialogButtonBox::Help);
    connect(m_back, &QPushButton::clicked, this, [this] { PressButton(Back); });
    connect(m_next, &QPushButton::clicked, this, [this] { PressButton(Next); });
    connect(m_finish, &QPushButton::clicked, this, [this] { PressButton(Finish); });
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto help = [this] {
        if (CActionWizardPage *page = GetActivePage())
            page->ShowHelp();
    };
    connect(m_buttons, &QDialogButtonBox::helpRequested, this, help);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_stack, 1);
    layout->addWidget(m_buttons);
    resize(620, 420);
}

void CActionWizardSheet::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        if (CActionWizardPage *page = GetActivePage())
            page->ShowHelp();
        // Accepting the event keeps F1 from travelling on to a parent widget, even when there is
        // no page to show help for.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CActionWizardSheet::ShowActionName(const QString &name)
{
    // m_caption itself is never extended, so a new name replaces the former one, and an empty name
    // brings back the bare caption.
    setWindowTitle(m_caption + name);
}

void CActionWizardSheet::AddPage(CActionWizardPage *page)
{
    // The two containers are filled together and in the same order, so an index of the stack is
    // also an index of m_pages. The stack becomes the page's parent and deletes it; m_pages only
    // refers to it. The page is not initialised here but when it is first activated.
    m_pages.push_back(page);
    m_stack->addWidget(page);
}

void CActionWizardSheet::SetWizardButtons(int flags)
{
    // The flags are tested bit by bit: Back | Finish is 1 | 4 = 5, which enables those two and
    // disables Next.
    m_back->setEnabled(flags & Back);
    m_next->setEnabled(flags & Next);
    m_finish->setEnabled(flags & Finish);
    // The Enter key follows the way forward: Next when it is enabled, else Finish, else none of
    // the three. With flags 5 that is Finish. Setting the default on all three buttons also clears
    // it from the one that had it.
    QPushButton *preferred = (flags & Next) ? m_next : (flags & Finish) ? m_finish : nullptr;
    for (QPushButton *button : {m_back, m_next, m_finish})
        button->setDefault(button == preferred);
}

QPushButton *CActionWizardSheet::Button(WizardButton button) const
{
    switch (button) {
    case Back: return m_back;
    case Next: return m_next;
    case Finish: return m_finish;
    }
    // Reached for a value that is no single enumerator, such as Back | Finish; PressButton checks
    // for this null.
    return nullptr;
}

int CActionWizardSheet::GetActiveIndex() const
{
    return m_stack->currentIndex();
}

CActionWizardPage *CActionWizardSheet::GetActivePage() const
{
    const int index = GetActiveIndex();
    // An empty stack reports -1 as its current index, hence the lower bound.
    return index >= 0 && index < static_cast<int>(m_pages.size()) ? m_pages[index] : nullptr;
}

void CActionWizardSheet::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The first page starts at the first show, not in the constructor, because the pages are added
    // in between. The flag keeps a later show, after a hide for example, from throwing the author
    // back to page 0. A sheet shown without pages leaves it unset and can still start later.
    if (!m_started && !m_pages.empty()) {
        m_started = true;
        pm::restorePlacement(*this, kPlacementName, QSize(620, 420));
        activate(0);
    }
}

void CActionWizardSheet::done(int result)
{
    // Both accept() and reject() end in done(), so the placement is kept after Cancel as well as
    // Finish. It is saved before the base class hides the dialog.
    pm::savePlacement(*this, kPlacementName);
    QDialog::done(result);
}

void CActionWizardSheet::activate(int index)
{
    // The index is not checked here: showEvent makes sure there is a page, and PressButton
    // compares with both ends before calling.
    CActionWizardPage *page = m_pages[index];
    m_stack->setCurrentIndex(index);
    // OnInitDialog has to run before OnSetActive: the settings page decides in the first whether
    // it has a grid and relies on that in the second. On a page's first visit both run, on later
    // visits only OnSetActive.
    if (!page->m_initialised) {
        page->m_initialised = true;
        page->OnInitDialog();
    }
    page->OnSetActive();
}

void CActionWizardSheet::PressButton(WizardButton button)
{
    CActionWizardPage *page = GetActivePage();
    QPushButton *pushed = Button(button);
    // A disabled button does nothing here, just as for a real click, so code that presses one must
    // enable it first with SetWizardButtons.
    if (!page || !pushed || !pushed->isEnabled())
        return;
    const int index = GetActiveIndex();
    switch (button) {
    case Back:
        // The bounds are tested before the page is asked, so a page's handler, which may store or
        // change the action, does not run when there is nowhere to go. With two pages, Next on
        // index 1 stops at 1 + 1 < 2.
        if (index > 0 && page->OnWizardBack())
            activate(index - 1);
        break;
    case Next:
        if (index + 1 < static_cast<int>(m_pages.size()) && page->OnWizardNext())
            activate(index + 1);
        break;
    case Finish:
        // accept() is what makes exec() return Accepted; a page that returns false leaves the
        // sheet open as it was.
        if (page->OnWizardFinish())
            accept();
        break;
    }
}

// --- First page: the action

CActWizSelectActionPage::CActWizSelectActionPage(ActionWizardContext context, QWidget *parent)
    : CActionWizardPage(parent), m_context(std::move(context)),
      m_picture(sidePicture(m_context.picturePath, this)), m_categories(new QComboBox(this)),
      m_actions(new QListWidget(this)), m_name(new ActionLinkLabel(this)),
      m_description(pm::newPlainLabel(QString(), this))
{
    // The picture is built from m_context, not from the parameter, which has been moved from by
    // then. This depends on m_context being declared before m_picture in the class.
    setObjectName(QStringLiteral("SelectActionPage"));
    m_categories->setObjectName(QStringLiteral("Categories"));
    m_actions->setObjectName(QStringLiteral("Actions"));
    // Rows are kept in order of their text, so a row number says nothing about the place in the
    // definitions; FillActionList stores that place in each item.
    m_actions->setSortingEnabled(true);
    m_name->setObjectName(QStringLiteral("ActionName"));
    m_description->setObjectName(QStringLiteral("ActionDescription"));
    m_description->setWordWrap(true);
    m_description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_description->setMinimumHeight(48);

    auto *column = new QVBoxLayout;
    column->addWidget(new QLabel(QStringLiteral("Category:"), this));
    column->addWidget(m_categories);
    column->addWidget(new QLabel(QStringLiteral("Action:"), this));
    column->addWidget(m_actions, 1);
    column->addWidget(m_name);
    column->addWidget(m_description);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_picture);
    layout->addLayout(column, 1);

    // activated is emitted when the user picks an entry, not when code calls setCurrentIndex.
    // SelectCurrentAction therefore has to fill the action list itself.
    connect(m_categories, &QComboBox::activated, this, [this] { FillActionList(); });
    connect(m_actions, &QListWidget::currentRowChanged, this, [this] { OnActionSelChange(); });
    connect(m_actions, &QListWidget::itemDoubleClicked, this, [this] { OnActionDblClk(); });
    connect(static_cast<ActionLinkLabel *>(m_name), &ActionLinkLabel::clicked, this, [this] {
        if (m_context.help && !m_name->text().isEmpty())
            m_context.help(m_name->text().toStdString());
    });
}

void CActWizSelectActionPage::OnInitDialog()
{
    // The categories must be there first, because the selection looks up the action's category
    // among them.
    FillCategories();
    SelectCurrentAction();
}

void CActWizSelectActionPage::OnSetActive()
{
    // Next is only the starting state: the selection below narrows it to Next or Finish once a
    // definition is selected. Without one it stays enabled, so that pressing it lets takeSelection
    // tell the author what is wrong.
    if (auto *sheet = Sheet())
        sheet->SetWizardButtons(CActionWizardSheet::Next);
    // Taken on each visit, so that takeSelection can tell a new choice from the action already
    // held. After Back it is the name chosen last time, and pressing Next again then keeps the
    // typed settings.
    m_startName = m_context.action ? m_context.action->m_name : std::string();
    SelectCurrentAction();
}

void CActWizSelectActionPage::FillCategories()
{
    // This entry is sorted among the categories rather than pinned to the top: "Alarm" would come
    // before "All Actions".
    std::vector<QString> names{QString::fromUtf8(kAllActions)};
    if (m_context.definitions) {
        for (const auto &definition : *m_context.definitions) {
            if (!definition || !definition->m_shown)
                continue;
            std::string category = GetActionCategory(definition->m_Name);
            if (isPlugIn(*definition))
                category += kPluginSuffix;
            const QString text = pm::toQString(category);
            // Many actions share a category, so a name is added only the first time it is met.
            if (std::find(names.begin(), names.end(), text) == names.end())
                names.push_back(text);
        }
    }
    // The list is sorted as the author reads it: letter case aside.
    std::stable_sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        // Names that differ only in letter case compare as equal here, and the stable sort leaves
        // them in the order in which they were found.
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    m_categories->clear();
    for (const QString &name : names)
        m_categories->addItem(name);
}

void CActWizSelectActionPage::FillActionList()
{
    // Clearing and filling would otherwise fire currentRowChanged for rows that are half set up.
    // The signals stay off until the list is complete, and one call at the end brings the labels
    // and buttons up to date.
    m_actions->blockSignals(true);
    m_actions->clear();
    if (!m_context.definitions) {
        // This row carries no index, so selectedDefinition gives null for it and takeSelection
        // refuses it as invalid.
        m_actions->addItem(QStringLiteral("Error, template pointer lost."));
        m_actions->blockSignals(false);
        return;
    }
    if (m_categories->currentIndex() >= 0) {
        std::string category = m_categories->currentText().toStdString();
        // The suffix exists only in the displayed text, while GetActionCategory gives the bare
        // name, so it is cut off before comparing. "Dialog (plugin)" has 15 characters and the
        // suffix 9, which leaves the 6 of "Dialog".
        const std::string suffix = kPluginSuffix;
        if (category.size() >= suffix.size()
            && category.compare(category.size() - suffix.size(), suffix.size(), suffix) == 0)
            category.resize(category.size() - suffix.size());
        const bool all = category == kAllActions;
        const auto &definitions = *m_context.definitions;
        for (std::size_t i = 0; i < definitions.size(); ++i) {
            const CActionTemplate *definition = definitions[i].get();
            if (!definition || !definition->m_shown)
                continue;
            if (!all && GetActionCategory(definition->m_Name) != category)
                continue;
            auto *item = new QListWidgetItem(pm::toQString(definition->m_Name));
            // The index counts the whole definitions list, with hidden and empty entries included.
            // If entry 0 is hidden, the item for entry 1 still stores 1, so selectedDefinition can
            // use it directly.
            item->setData(Qt::UserRole, static_cast<int>(i));
            m_actions->addItem(item);
        }
        if (m_actions->count() > 0)
            m_actions->setCurrentRow(0);
    }
    m_actions->blockSignals(false);
    OnActionSelChange();
}

void CActWizSelectActionPage::SelectCurrentAction()
{
    const std::string name = m_context.action ? m_context.action->m_name : std::string();
    const bool none = !m_context.action || name == CPMRAction::kNoAction;
    int index = -1;
    if (!none) {
        const QString category = pm::toQString(GetActionCategory(name));
        // MatchFixedString compares the whole text without regard to letter case. The bare
        // category is tried first and the one with the plugin suffix only when that fails.
        index = m_categories->findText(category, Qt::MatchFixedString);
        if (index < 0)
            index = m_categories->findText(category + QString::fromUtf8(kPluginSuffix),
                                           Qt::MatchFixedString);
    } else if (m_context.rememberedCategory && !m_context.rememberedCategory->empty()) {
        // A prefix is enough here: a remembered "Dialog" also finds "Dialog (plugin)" when that is
        // the first entry starting so.
        index = m_categories->findText(pm::toQString(*m_context.rememberedCategory),
                                       Qt::MatchStartsWith | Qt::MatchCaseSensitive);
    }
    // With nothing found, the first entry of the sorted list is used.
    m_categories->setCurrentIndex(index >= 0 ? index : 0);
    FillActionList();
    if (!none) {
        // FillActionList has already selected the first row. An action that is not listed, such as
        // one whose definition is not shown, leaves that row selected.
        const auto found = m_actions->findItems(pm::toQString(name), Qt::MatchExactly);
        if (!found.isEmpty())
            m_actions->setCurrentItem(found.first());
    }
    OnActionSelChange();
}

const CActionTemplate *CActWizSelectActionPage::selectedDefinition() const
{
    const QListWidgetItem *item = m_actions->currentItem();
    if (!item || !m_context.definitions)
        return nullptr;
    // An item without stored data gives an invalid QVariant, which toInt would turn into 0 and so
    // into the first definition; it has to be ruled out before the conversion.
    const QVariant data = item->data(Qt::UserRole);
    if (!data.isValid())
        return nullptr;
    const int index = data.toInt();
    if (index < 0 || index >= static_cast<int>(m_context.definitions->size()))
        return nullptr;
    return (*m_context.definitions)[index].get();
}

void CActWizSelectActionPage::OnActionSelChange()
{
    const CActionTemplate *definition = selectedDefinition();
    // Without a definition both texts are emptied, which also turns the link off and clears the
    // name from the caption.
    m_name->setText(definition ? pm::toQString(definition->m_Name) : QString());
    m_description->setText(definition ? pm::toQString(definition->m_Description) : QString());
    auto *sheet = Sheet();
    if (sheet)
        sheet->ShowActionName(m_name->text());
    if (!definition || !sheet)
        return;
    // An action without arguments still needs the second page when it returns something, because
    // the result variable is entered there. With neither, there is nothing to fill in and Finish
    // is offered at once.
    const bool settings = !definition->m_Arguments.empty() || returnsSomething(*definition);
    sheet->SetWizardButtons(settings ? CActionWizardSheet::Next : CActionWizardSheet::Finish);
}

void CActWizSelectActionPage::OnActionDblClk()
{
    const CActionTemplate *definition = selectedDefinition();
    auto *sheet = Sheet();
    if (!definition || !sheet)
        return;
    const auto button = definition->m_Arguments.empty() ? CActionWizardSheet::Finish
                                                        : CActionWizardSheet::Next;
    // A double click goes on whichever button the action calls for.
    sheet->SetWizardButtons(button);
    // The button has to be enabled by the line above, since PressButton ignores a disabled one.
    // The press then runs takeSelection like a click.
    sheet->PressButton(button);
}

bool CActWizSelectActionPage::takeSelection()
{
    // Next and Finish both come through here, and false keeps the sheet on this page. The two
    // messages tell apart no selected row and a row that leads to no definition.
    if (!m_actions->currentItem()) {
        pm::showMessageBox(window(), QStringLiteral("Select an action to continue."),
                           QStringLiteral("Select Action"), pm::MessageIcon::Warning);
        return false;
    }
    const CActionTemplate *definition = selectedDefinition();
    if (!definition) {
        pm::showMessageBox(window(), QStringLiteral("The selected action is invalid."),
                           QStringLiteral("Data Error"), pm::MessageIcon::Warning);
        return false;
    }
    // Another action starts from its defaults; the same one keeps what was typed.
    if (m_context.action && definition->m_Name != m_startName) {
        // The signature is a local copy, so clearing its return type leaves the definition
        // unchanged for later runs.
        pm::ActionSignature signature = definition->GetSignature();
        // An action that returns nothing gets no "result = " in front of it,
        // which would overwrite the script's own variable of that name.
        if (!returnsSomething(*definition))
            signature.returnValueType.clear();
        m_context.action->InitFromTemplate(&signature);
    }
    // The text is kept with its plugin suffix, which the prefix search in SelectCurrentAction
    // finds again. It is stored as soon as the selection is taken, so a Cancel on the second page
    // does not undo it.
    if (m_context.rememberedCategory && m_categories->currentIndex() >= 0)
        *m_context.rememberedCategory = m_categories->currentText().toStdString();
    return true;
}

void CActWizSelectActionPage::ShowHelp()
{
    // Help follows the selected row, not m_context.action, which still holds the earlier action
    // until the selection is taken.
    if (const CActionTemplate *definition = selectedDefinition(); definition && m_context.help)
        m_context.help(definition->m_Name);
}

// --- Second page: the settings

CActWizSettingsPage::CActWizSettingsPage(ActionWizardContext context, QWidget *parent)
    : CActionWizardPage(parent), m_context(std::move(context)),
      m_picture(sidePicture(m_context.picturePath, this)), m_instruction(new QLabel(this)),
      m_grid(new CBWActionSettingsGrid(this)), m_link(new ActionLinkLabel(this))
{
    setObjectName(QStringLiteral("ActionSettingsPage"));
    m_instruction->setText(QStringLiteral(
        "Fill in the action's settings. Select a setting to read what it does."));
    m_instruction->setWordWrap(true);
    m_link->setObjectName(QStringLiteral("ActionHelpLink"));
    auto *column = new QVBoxLayout;
    column->addWidget(m_instruction);
    column->addWidget(m_grid, 1);
    column->addWidget(m_link);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_picture);
    layout->addLayout(column, 1);
    connect(static_cast<ActionLinkLabel *>(m_link), &ActionLinkLabel::clicked, this,
            [this] { ShowHelp(); });
}

void CActWizSettingsPage::OnInitDialog()
{
    // The page is initialised on its first visit, after takeSelection has set the action, so the
    // name looked up is the chosen one.
    const CActionTemplate *definition =
        m_context.action ? m_context.FindDefinition(m_context.action->m_name) : nullptr;
    // m_bGridCreated steers the other methods: while it is false, OnSetActive fills no rows, and
    // Back and Finish go through without touching the action.
    m_bGridCreated = definition && m_grid->Create(m_context.action, definition, m_context.objects);
    if (!m_bGridCreated) {
        m_grid->hide();
        pm::showMessageBox(window(), QString::fromUtf8(pm::ActionGridModel::kCreationError),
                           QString::fromUtf8(pm::ActionGridModel::kCreationErrorCaption),
                           pm::MessageIcon::Error);
        return;
    }
    m_grid->SetViewDivider(0.3);
}

void CActWizSettingsPage::OnSetActive()
{
    if (auto *sheet = Sheet())
        sheet->SetWizardButtons(CActionWizardSheet::Back | CActionWizardSheet::Finish);
    m_link->setText(m_context.action ? pm::toQString(m_context.action->m_name) : QString());
    if (!m_bGridCreated)
        return;
    // The action may have changed on the first page.
    m_grid->ResetGrid();
    m_grid->SetAction(m_context.action);
    // The definition is looked up again by name, as the old pointer may belong to the action
    // chosen before. Action and definition must both be set before FillGrid, which shows no rows
    // if either is null.
    m_grid->SetTemplate(m_context.FindDefinition(m_context.action->m_name));
    m_grid->FillGrid();
}

// The stored texts come back on the next visit if the same action stays selected, because
// takeSelection then leaves the action alone.
bool CActWizSettingsPage::OnWizardBack()
{
    // Going back keeps everything typed, a refused value too: it is checked on Finish.
    if (m_bGridCreated && m_context.action)
        m_grid->StoreTypedValues(*m_context.action);
    return true;
}

bool CActWizSettingsPage::OnWizardFinish()
{
    if (!m_bGridCreated || !m_context.action)
        return true;
    std::string error;
    // The action is written only when all rows pass. Otherwise the error names the problem and
    // false keeps the sheet open for correction.
    if (m_grid->ApplyToAction(error, *m_context.action))
        return true;
    pm::showMessageBox(window(), pm::toQString(error),
                       QString::fromUtf8(pm::ActionGridModel::kValidationErrorCaption),
                       pm::MessageIcon::Error);
    return false;
}

void CActWizSettingsPage::ShowHelp()
{
    if (m_context.help && m_context.action && !m_context.action->m_name.empty())
        m_context.help(m_context.action->m_name);
}

// Both pages get their own copy of the context, but its pointers lead to the caller's objects. The
// action is edited in place and not restored on Cancel: after false it may already hold the
// template taken on Next.
bool RunActionWizard(QWidget *parent, const ActionWizardContext &context)
{
    CActionWizardSheet sheet(QStringLiteral("Action Properties: "), parent);
    // The page order matters: index 0 is shown first and Next leads to index 1. The sheet's stack
    // takes over the pages and deletes them when the sheet goes out of scope.
    sheet.AddPage(new CActWizSelectActionPage(context));
    sheet.AddPage(new CActWizSettingsPage(context));
    return sheet.exec() == QDialog::Accepted;
}
