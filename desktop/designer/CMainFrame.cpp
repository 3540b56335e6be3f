#include "desktop/designer/CMainFrame.h"

#include "desktop/designer/CMainTabbedView.h"
#include "desktop/designer/CSelectBuildConfiguration.h"
#include "desktop/designer/publish/CPublishWizard.h"
#include "program/BuildInputs.h"
#include "program/CommandBarCustomization.h"
#include "desktop/designer/CustomizeDialog.h"
#include "program/TaskPanelTable.h"
#include "desktop/designer/sheets/SettingsSheetCommands.h"
#include "desktop/designer/taskpanel/CTaskPanel.h"
#include "desktop/designer/themes/GuiThemes.h"
#include "builder/pipeline/BuildWindows.h"
#include "builder/pipeline/CSetupBuilderGUI.h"
#include "document/CDesignDoc.h"
#include "project/shell/HelpViewer.h"
#include "desktop/common/controls/CHistoryEdit.h"
#include "desktop/common/interaction/EventPump.h"
#include "desktop/common/interaction/MessageBoxes.h"
#include "desktop/common/interaction/QtText.h"
#include "desktop/files/CColumnsSheet.h"
#include "desktop/files/CDesignView.h"
#include "desktop/files/filters/FiltersManager.h"

#include "foundation/files/SettingsProfile.h"
#include "foundation/text/CaseFold.h"
#include "foundation/text/ClipboardText.h"
#include "platform/Clipboard.h"
#include "platform/PathNames.h"
#include "platform/SoftAssert.h"
#include "platform/UserInteraction.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDockWidget>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QTimer>

#include <algorithm>

namespace {

using namespace pm;

// Pane ids of the status bar.
constexpr int kTotalsPane = 59142;
constexpr int kSelectionPane = 59143;
constexpr int kItemsPane = 59144;
// Pixels between the texts of two status panes.
constexpr int kPaneGap = 16;
// The state blobs name their layout version: a blob of another version is
// not applied.
constexpr int kLayoutVersion = 1;

QString menuText(std::string_view text)
{
    return toQString(text);
}

// Where the toolkit has no icon of the theme, a standard one of the style.
QStyle::StandardPixmap fallbackIcon(std::string_view name)
{
    struct Fallback
    {
        std::string_view name;
        QStyle::StandardPixmap pixmap;
    };
    static constexpr Fallback fallbacks[] = {
        {"document-new", QStyle::SP_FileIcon},
        {"document-open", QStyle::SP_DialogOpenButton},
        {"document-save", QStyle::SP_DialogSaveButton},
        {"edit-undo", QStyle::SP_ArrowBack},
        {"edit-redo", QStyle::SP_ArrowForward},
        {"edit-delete", QStyle::SP_TrashIcon},
        {"list-add", QStyle::SP_FileDialogNewFolder},
        {"folder-new", QStyle::SP_DirIcon},
        {"document-properties", QStyle::SP_FileDialogDetailedView},
        {"run-build", QStyle::SP_MediaPlay},
        {"process-stop", QStyle::SP_BrowserStop},
        {"run-build-configure", QStyle::SP_FileDialogContentsView},
        {"view-refresh", QStyle::SP_BrowserReload},
        {"help-contents", QStyle::SP_DialogHelpButton},
        {"help-about", QStyle::SP_MessageBoxInformation},
        {"application-exit", QStyle::SP_DialogCloseButton},
        {"view-filter", QStyle::SP_FileDialogListView},
    };
    for (const Fallback &f : fallbacks) {
        if (f.name == name)
            return f.pixmap;
    }
    return QStyle::SP_CustomBase;
}

// The disabled form of a command's icon, drawn from the icon itself: grey
// and faded, so a disabled button reads as one also where the icon is a grey
// outline already.
QPixmap fadedForm(const QPixmap &normal)
{
    QImage image = normal.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int grey = 128 + qGray(line[x]) / 2;
            line[x] = qRgba(grey, grey, grey, qAlpha(line[x]) * 2 / 5);
        }
    }
    QPixmap faded = QPixmap::fromImage(image);
    faded.setDevicePixelRatio(normal.devicePixelRatio());
    return faded;
}

QIcon withFadedDisabledForm(const QIcon &icon)
{
    if (icon.isNull())
        return icon;
    QIcon result;
    for (int size : {16, 22, 24, 32, 48}) {
        const QPixmap normal = icon.pixmap(QSize(size, size), 1.0);
        if (normal.isNull())
            continue;
        result.addPixmap(normal, QIcon::Normal);
        result.addPixmap(fadedForm(normal), QIcon::Disabled);
    }
    return result;
}

QString displayName(const std::string &path)
{
    if (path.empty())
        return QStringLiteral("Untitled");
    return toQString(HostPath::fromNative(path).fileName());
}

// The check stored beside a saved layout: its SHA-256, in hex.
std::string layoutCheck(const QByteArray &state)
{
    return QCryptographicHash::hash(state, QCryptographicHash::Sha256).toHex().toStdString();
}

// While the Customize sheet is open the main window takes what a customize
// mode wants of it: the bars and menus take drops (and open to take them);
// the file lists, the tabs and the panes take nothing, and the window does
// not close.
class CustomizeModeFilter final : public QObject
{
public:
    CustomizeModeFilter(QWidget &window, QList<QWidget *> bars)
        : m_window(window), m_bars(std::move(bars))
    {
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!isUserInput(event->type()))
            return false;
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget == nullptr || widget->window() != &m_window)
            return false;
        for (QWidget *w = widget; w != nullptr; w = w->parentWidget()) {
            if (m_bars.contains(w))
                return false;
        }
        if (event->type() == QEvent::Close)
            event->ignore();
        return true;
    }

private:
    static bool isUserInput(QEvent::Type type)
    {
        switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ContextMenu:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
        case QEvent::Close:
            return true;
        default:
            return false;
        }
    }

    QWidget &m_window;
    QList<QWidget *> m_bars;
};

QString withoutCarriageReturns(std::string_view text)
{
    QString result = toQString(text);
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    result.remove(QLatin1Char('\r'));
    return result;
}

} // namespace

// The Output pane as the build's log: each line is appended and the windows
// are let through, so Stop Build can be chosen.
class CMainFrame::OutputLogWindow : public BuildLogWindow
{
public:
    OutputLogWindow(CHistoryEdit *edit, CMainFrame &frame) : m_edit(edit), m_frame(frame) {}
    bool Exists() const override { return !m_edit.isNull(); }
    void AppendLine(std::string_view line) override
    {
        if (m_edit.isNull())
            return;
        m_edit->AppendLine(withoutCarriageReturns(line));
        m_frame.ShowBuildStatus(line);
        userInteraction().stayResponsive();
    }

private:
    QPointer<CHistoryEdit> m_edit;
    CMainFrame &m_frame;
};

CMainFrame::CMainFrame(const Environment &environment, QWidget *parent)
    : QMainWindow(parent), m_doc(environment.document), m_profile(environment.profile),
      m_customizationFile(environment.customizationFile),
      m_sheets(std::make_unique<SettingsSheetCommands>(*this, environment.profile))
{
    setObjectName(QStringLiteral("MainFrame"));
    createActions();
    registerFrameCommands();
    m_sheets->RegisterCommands();
    createMenus();
    createToolBars();
    createStatusBar();
    m_tabs = new CMainTabbedView(this);
    setCentralWidget(m_tabs);
    createPanes();
    restoreLayouts();
    ApplyCustomization();

    m_subscription = DocumentSubscription(m_doc.Changes(),
                                          [this](unsigned changes) { onDocumentChanged(changes); });
    FillFilterCombo();
    // The idle text stands whenever no other text does: after a menu's
    // prompts, after the progress of a long operation.
    connect(statusBar(), &QStatusBar::messageChanged, this, [this](const QString &text) {
        if (text.isEmpty())
            statusBar()->showMessage(m_buildRunning ? m_buildStatus : QStringLiteral("Ready"));
    });
    statusBar()->showMessage(QStringLiteral("Ready"));
    m_buildStatusTimer = new QTimer(this);
    m_buildStatusTimer->setSingleShot(true);
    connect(m_buildStatusTimer, &QTimer::timeout, this, [this] {
        if (!m_buildRunning || m_buildStatus.isEmpty())
            return;
        statusBar()->showMessage(m_buildStatus);
        m_buildStatusShown.start();
    });
    updateTitle();
    UpdateCommandStates();
    ApplyGuiThemes();
}

CMainFrame::~CMainFrame()
{
    // The panes hide while the window is taken apart: this window no longer
    // answers them, nor the document.
    m_subscription.reset();
    for (QDockWidget *pane : {m_outputPane, m_tasksPane})
        disconnect(pane, nullptr, this, nullptr);
}

QIcon CMainFrame::commandIcon(std::string_view name) const
{
    if (name.empty())
        return {};
    QIcon icon = QIcon::fromTheme(toQString(name));
    if (icon.isNull()) {
        const QStyle::StandardPixmap pixmap = fallbackIcon(name);
        if (pixmap != QStyle::SP_CustomBase)
            icon = style()->standardIcon(pixmap);
    }
    return withFadedDisabledForm(icon);
}

void CMainFrame::createActions()
{
    for (const CommandInfo &command : commandTable()) {
        auto *action = new QAction(commandIcon(command.icon), menuText(command.text), this);
        action->setObjectName(QString::number(command.id));
        if (!command.accelerator.empty())
            action->setShortcut(QKeySequence(toQString(command.accelerator), QKeySequence::PortableText));
        // The window itself carries every key, so keys work with hidden bars.
        addAction(action);
        m_actions.insert(command.id, action);
        const int id = command.id;
        connect(action, &QAction::triggered, this, [this, id] { runCommand(id); });
    }

    // The recent files: entries 57616 to 57631 of the File menu.
    m_recentActions.append(m_actions.value(ID_FILE_MRU_FIRST));
    for (int id = ID_FILE_MRU_FIRST + 1; id <= ID_FILE_MRU_LAST; ++id) {
        auto *action = new QAction(this);
        action->setObjectName(QString::number(id));
        action->setVisible(false);
        m_recentActions.append(action);
        m_actions.insert(id, action);
        connect(action, &QAction::triggered, this, [this, id] { runCommand(id); });
    }

    // F1 in the main window shows the help's contents.
    m_helpKey = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(m_helpKey, &QShortcut::activated, this, [this] { m_doc.Workspace().m_Help.ShowTopic("CONTENTS"); });
}

void CMainFrame::createMenus()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("Menu Bar"));
    for (const MenuInfo &menuInfo : pm::menuBar()) {
        QMenu *menu = bar->addMenu(menuText(menuInfo.title));
        menu->setObjectName(menuText(menuInfo.title).remove(QLatin1Char('&')));
        QMenu *target = menu;
        for (const MenuEntry &entry : menuInfo.entries) {
            if (entry.id == 0) {
                target->addSeparator();
            } else if (entry.id == -1) {
                target = menu->addMenu(menuText(entry.text));
                target->setObjectName(menuText(entry.text).remove(QLatin1Char('&')));
            } else if (entry.id == -2) {
                target = menu;
            } else if (entry.id == ID_VIEW_TOOLBAR) {
                // The toolbars' own switches fill the submenu when they exist.
                connect(target, &QMenu::aboutToShow, this, [this, target] {
                    target->clear();
                    for (QToolBar *toolBar : std::as_const(m_toolBars))
                        target->addAction(toolBar->toggleViewAction());
                });
            } else if (entry.id == ID_FILE_MRU_FIRST) {
                target->addActions(m_recentActions);
            } else {
                target->addAction(m_actions.value(entry.id));
            }
        }
    }
}

void CMainFrame::createToolBars()
{
    for (const ToolBarInfo &info : toolBars()) {
        auto *toolBar = new QToolBar(toQString(info.title), this);
        toolBar->setObjectName(toQString(info.name));
        toolBar->setIconSize(QSize(info.iconSize, info.iconSize));
        for (int id : info.buttons) {
            if (id == 0) {
                toolBar->addSeparator();
            } else if (id == ID_FILTER_COMBO) {
                auto *box = new QWidget(toolBar);
                auto *layout = new QHBoxLayout(box);
                layout->setContentsMargins(2, 0, 2, 0);
                auto *label = new QLabel(QStringLiteral("Filter:"), box);
                m_pFilterCombo = new QComboBox(box);
                m_pFilterCombo->setObjectName(QStringLiteral("FilterCombo"));
                m_pFilterCombo->setEditable(false);
                m_pFilterCombo->setFixedWidth(300);
                label->setBuddy(m_pFilterCombo);
                layout->addWidget(label);
                layout->addWidget(m_pFilterCombo);
                toolBar->addWidget(box);
                connect(m_pFilterCombo, &QComboBox::activated, this,
                        [this] { runCommand(ID_FILTER_COMBO); });
            } else if (id == ID_FILTERS) {
                auto *button = new QToolButton(toolBar);
                // The button shows its caption whole, dots and all.
                m_actions.value(id)->setIconText(QStringLiteral("Filters..."));
                button->setDefaultAction(m_actions.value(id));
                button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
                toolBar->addWidget(button);
            } else {
                toolBar->addAction(m_actions.value(id));
            }
        }
        // Its switch in View > Toolbars carries an access key; the bar's own
        // title, shown when it floats, stays plain.
        toolBar->toggleViewAction()->setText(toQString(info.menuText));
        addToolBar(Qt::TopToolBarArea, toolBar);
        toolBar->setVisible(info.visibleAtStart);
        m_toolBars.append(toolBar);
    }
    // The rows are looked at once the window has laid the bars out.
    m_arrangeToolBars = new QTimer(this);
    m_arrangeToolBars->setSingleShot(true);
    m_arrangeToolBars->setInterval(0);
    connect(m_arrangeToolBars, &QTimer::timeout, this, &CMainFrame::arrangeToolBars);
    for (QToolBar *toolBar : std::as_const(m_toolBars)) {
        connect(toolBar, &QToolBar::visibilityChanged, m_arrangeToolBars,
                qOverload<>(&QTimer::start));
        connect(toolBar, &QToolBar::topLevelChanged, m_arrangeToolBars,
                qOverload<>(&QTimer::start));
    }
}

void CMainFrame::arrangeToolBars()
{
    if (layout() != nullptr)
        layout()->activate();
    QList<QToolBar *> docked;
    for (QToolBar *toolBar : std::as_const(m_toolBars)) {
        if (toolBar->isVisible() && !toolBar->isFloating()
            && toolBarArea(toolBar) == Qt::TopToolBarArea)
            docked.append(toolBar);
    }
    for (QToolBar *toolBar : std::as_const(docked)) {
        // A bar narrower than its buttons hides some behind its extension.
        if (toolBar->width() >= toolBar->sizeHint().width())
            continue;
        const auto before = [toolBar](QToolBar *other) {
            return other != toolBar && other->y() == toolBar->y() && other->x() < toolBar->x();
        };
        const bool firstInRow = std::none_of(docked.begin(), docked.end(), before);
        if (firstInRow)
            continue;
        insertToolBarBreak(toolBar);
        // The next bar is judged once this row has been laid out again.
        m_arrangeToolBars->start();
        return;
    }
}

void CMainFrame::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    if (m_arrangeToolBars != nullptr)
        m_arrangeToolBars->start();
}

void CMainFrame::createStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("59393"));
    const struct
    {
        int id;
        int width;
        const char *text;
    } panes[] = {{kSelectionPane, 130, "0 Selected"}, {kItemsPane, 100, "0 Items"},
                 {kTotalsPane, 200, ""}};
    for (const auto &pane : panes) {
        auto *label = new QLabel(QString::fromLatin1(pane.text), bar);
        label->setObjectName(QString::number(pane.id));
        label->setMinimumWidth(pane.width);
        // Neighbouring panes never run together, however long their texts.
        label->setContentsMargins(kPaneGap / 2, 0, kPaneGap / 2, 0);
        bar->addPermanentWidget(label);
        m_statusPanes.insert(pane.id, label);
    }
}

void CMainFrame::createPanes()
{
    m_wndOutput = new CHistoryEdit;
    m_wndOutput->setObjectName(QStringLiteral("9000"));
    m_wndOutput->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The Output log takes the keyboard focus (to select and copy its lines).
    m_wndOutput->SetAllowFocus(true);
    m_outputLog = std::make_unique<OutputLogWindow>(m_wndOutput, *this);

    m_outputPane = new QDockWidget(QStringLiteral("Output"), this);
    m_outputPane->setObjectName(QStringLiteral("Output"));
    m_outputPane->setWidget(m_wndOutput);
    addDockWidget(Qt::BottomDockWidgetArea, m_outputPane);

    CreateTaskPanel();
    m_tasksPane = new QDockWidget(QStringLiteral("Tasks"), this);
    m_tasksPane->setObjectName(QStringLiteral("Tasks"));
    m_tasksPane->setWidget(m_wndTaskPanel);
    addDockWidget(Qt::LeftDockWidgetArea, m_tasksPane);
    resizeDocks({m_outputPane}, {120}, Qt::Vertical);
    resizeDocks({m_tasksPane}, {200}, Qt::Horizontal);
    // "Output" starts closed; a stored layout may open it again.
    m_outputPane->hide();

    for (QDockWidget *pane : {m_outputPane, m_tasksPane})
        connect(pane, &QDockWidget::visibilityChanged, this, [this] { UpdateCommandStates(); });
}

void CMainFrame::CreateTaskPanel()
{
    m_wndTaskPanel = new CTaskPanel;
    for (const TaskGroup &group : taskPanelGroups()) {
        m_wndTaskPanel->AddGroup(group.id, toQString(group.caption));
        for (const TaskItem &item : group.items) {
            const CommandInfo *command = findCommand(item.command);
            m_wndTaskPanel->AddItem(group.id, item.id, toQString(item.caption),
                                    commandIcon(command != nullptr ? command->icon : ""));
        }
    }
    m_wndTaskPanel->SetExpanded(kTaskPanelExpandedGroup, true);
    connect(m_wndTaskPanel, &CTaskPanel::itemClicked, this,
            [this](int id) { m_sheets->OnTaskPanelNotify(1, id); });
    LoadTaskPanelStates();
}

void CMainFrame::LoadTaskPanelStates()
{
    if (m_wndTaskPanel == nullptr)
        return;
    for (int group : m_wndTaskPanel->GroupIds()) {
        const int state = m_profile.GetProfileInt(std::string(kTaskPanelStatesSection),
                                                  taskPanelStateEntry(group), -1);
        if (state != -1)
            m_wndTaskPanel->SetExpanded(group, state != 0);
    }
}

void CMainFrame::SaveTaskPanelStates()
{
    if (m_wndTaskPanel == nullptr)
        return;
    for (int group : m_wndTaskPanel->GroupIds())
        m_profile.WriteProfileInt(std::string(kTaskPanelStatesSection),
                                  taskPanelStateEntry(group),
                                  m_wndTaskPanel->IsExpanded(group) ? 1 : 0);
}

void CMainFrame::ApplyGuiThemes()
{
    applyGuiThemes(*this, m_doc.Workspace().m_Preferences);
}

void CMainFrame::CreateFileViews()
{
    if (m_views[0] != nullptr)
        return;
    for (int tab : {0, 1}) {
        auto *view = new CDesignView(tab);
        m_views[tab] = view;
        m_tabs->SetListWidget(tab, view);
        view->SetDocument(&m_doc, m_doc.Folders());
        connect(view, &CDesignView::rowsChanged, this, [this] {
            updateStatusPanes();
            UpdateCommandStates();
        });
        connect(view, &CDesignView::projectStatusTextChanged, this,
                [this](const QString &text) { m_statusPanes.value(kTotalsPane)->setText(text); });
    }
    connect(m_tabs, &QTabWidget::currentChanged, this, [this] {
        updateStatusPanes();
        UpdateCommandStates();
    });
    m_statusPanes.value(kTotalsPane)->setText(m_views[0]->GetProjectStatusText());
    updateStatusPanes();
    // The Columns command has its lists now.
    UpdateCommandStates();
}

CDesignView *CMainFrame::FileView(int tab) const
{
    return tab == 0 || tab == 1 ? m_views[tab] : nullptr;
}

void CMainFrame::updateStatusPanes()
{
    // The active list's selection and rows; "0 Selected" and "0 Items" without one.
    const CDesignView *view = qobject_cast<const CDesignView *>(m_tabs->currentWidget());
    m_statusPanes.value(kSelectionPane)
        ->setText(view != nullptr ? view->GetSelectionStatusText() : QStringLiteral("0 Selected"));
    m_statusPanes.value(kItemsPane)
        ->setText(view != nullptr ? view->GetItemsStatusText() : QStringLiteral("0 Items"));
}

QToolBar *CMainFrame::ToolBar(const QString &name) const
{
    for (QToolBar *toolBar : m_toolBars) {
        if (toolBar->objectName() == name)
            return toolBar;
    }
    return nullptr;
}

QString CMainFrame::StatusMessage() const
{
    return statusBar()->currentMessage();
}

void CMainFrame::restoreLayouts()
{
    const auto decode = [](const std::string &text) {
        const auto result = QByteArray::fromBase64Encoding(QByteArray::fromStdString(text),
                                                          QByteArray::AbortOnBase64DecodingErrors);
        return result ? *result : QByteArray();
    };
    // A stored value that does not read back leaves the layout as created. The
    // window trusts a layout it is handed, so only one whose check still
    // matches (none was changed since this window wrote it) gets there.
    const QByteArray state = decode(m_profile.GetProfileString("NormalLayout", "State"));
    if (!state.isEmpty()
        && layoutCheck(state) == m_profile.GetProfileString("NormalLayout", "Check"))
        restoreState(state, kLayoutVersion);
    const QStringList visible =
        toQString(m_profile.GetProfileString("CommandBars", "Toolbars")).split(QLatin1Char(';'));
    for (const QString &entry : visible) {
        const qsizetype equals = entry.indexOf(QLatin1Char('='));
        if (equals <= 0)
            continue;
        QToolBar *toolBar = ToolBar(entry.left(equals));
        const QString value = entry.mid(equals + 1);
        if (toolBar != nullptr && (value == QLatin1String("0") || value == QLatin1String("1")))
            toolBar->setVisible(value == QLatin1String("1"));
    }
}

void CMainFrame::RestoreWindowPlacement()
{
    const auto placement = QByteArray::fromBase64Encoding(
        QByteArray::fromStdString(m_profile.GetProfileString("Settings", "Window Position")),
        QByteArray::AbortOnBase64DecodingErrors);
    if (!placement || placement.decoded.isEmpty() || !restoreGeometry(placement.decoded))
        resize(1024, 720);
    show();
}

void CMainFrame::SaveLayouts()
{
    const QByteArray state = saveState(kLayoutVersion);
    m_profile.WriteProfileString("NormalLayout", "State", state.toBase64().toStdString());
    m_profile.WriteProfileString("NormalLayout", "Check", layoutCheck(state));
    QStringList visible;
    for (QToolBar *toolBar : std::as_const(m_toolBars))
        visible.append(toolBar->objectName() + (toolBar->isVisibleTo(this) ? QStringLiteral("=1")
                                                                            : QStringLiteral("=0")));
    m_profile.WriteProfileString("CommandBars", "Toolbars", toUtf8(visible.join(QLatin1Char(';'))));
    m_profile.WriteProfileString("Settings", "Window Position",
                                 saveGeometry().toBase64().toStdString());
    SaveTaskPanelStates();
}

void CMainFrame::ApplyCustomization()
{
    for (const CommandInfo &command : commandTable())
        m_actions.value(command.id)
            ->setShortcut(QKeySequence(toQString(command.accelerator), QKeySequence::PortableText));
    for (auto it = m_addedToBars.rbegin(); it != m_addedToBars.rend(); ++it)
        it->first->removeAction(it->second);
    m_addedToBars.clear();
    m_barCommands.clear();
    if (m_customizationFile.empty())
        return;
    const CommandBarCustomization custom = CommandBarCustomization::load(m_customizationFile);
    for (const auto &[id, keys] : custom.m_shortcuts) {
        if (QAction *action = m_actions.value(id))
            action->setShortcut(QKeySequence(toQString(keys), QKeySequence::PortableText));
    }
    // The commands dragged onto a bar go back to their places; a bar this
    // version does not have keeps nothing.
    QHash<QString, QWidget *> bars;
    for (QToolBar *toolBar : std::as_const(m_toolBars))
        bars.insert(toQString(CustomizeDialog::barName(toolBar)), toolBar);
    for (QMenu *menu : menuBar()->findChildren<QMenu *>())
        bars.insert(toQString(CustomizeDialog::barName(menu)), menu);
    for (const auto &[name, commands] : custom.m_barCommands) {
        QWidget *bar = bars.value(toQString(name));
        if (bar == nullptr)
            continue;
        m_barCommands[name] = commands;
        for (const CommandBarCustomization::BarCommand &entry : commands) {
            QAction *action = m_actions.value(entry.command);
            if (action == nullptr || bar->actions().contains(action))
                continue;
            const QList<QAction *> current = bar->actions();
            bar->insertAction(current.value(entry.position, nullptr), action);
            m_addedToBars.append({bar, action});
        }
    }
}

void CMainFrame::registerCommand(int id, CommandHandler handler)
{
    const bool isSwitch = static_cast<bool>(handler.checked);
    // A command has one handler: a second registration is a mistake.
    PM_CHECK(m_commands.add(id, std::move(handler)), return);
    if (QAction *action = m_actions.value(id); action != nullptr && isSwitch)
        action->setCheckable(true);
}

void CMainFrame::setCommandHandler(int id, std::function<void()> handler)
{
    registerCommand(id, CommandHandler{std::move(handler), {}, {}});
    UpdateCommandStates();
}

void CMainFrame::setRecentFileHandler(std::function<void(int)> handler)
{
    // Only an entry the list holds opens, and none while a build runs.
    const bool added = m_commands.addRange(
        ID_FILE_MRU_FIRST, ID_FILE_MRU_LAST, [this, handler = std::move(handler)](int index) {
            if (handler && m_doc.IsBuilding() == 0 && index < m_recentFiles.size())
                handler(index);
        });
    PM_CHECK(added, return);
    UpdateCommandStates();
}

void CMainFrame::registerFrameCommands()
{
    const auto command = [this](int id, std::function<void()> run,
                                std::function<bool()> checked = {}) {
        registerCommand(id, CommandHandler{std::move(run), {}, std::move(checked)});
    };
    command(ID_APP_EXIT, [this] { close(); });
    command(ID_EDIT_UNDO, [this] { OnEditUndo(); });
    command(ID_EDIT_REDO, [this] { OnEditRedo(); });
    command(ID_BUILD, [this] { OnBuild(); });
    command(ID_STOP_BUILD, [this] { OnStopBuild(); });
    // The framework's toolbar switch does nothing; the submenu lists the bars.
    command(ID_VIEW_TOOLBAR, [] {});
    command(
        ID_VIEW_STATUS_BAR,
        [this] {
            statusBar()->setVisible(!statusBar()->isVisible());
            UpdateCommandStates();
        },
        [this] { return !statusBar()->isHidden(); });
    command(
        ID_VIEW_TASKS, [this] { togglePane(m_tasksPane); },
        [this] { return m_tasksPane != nullptr && !m_tasksPane->isHidden(); });
    command(
        ID_VIEW_OUTPUT, [this] { togglePane(m_outputPane); },
        [this] { return m_outputPane != nullptr && !m_outputPane->isHidden(); });
    command(ID_VIEW_ARCHIVE, [this] { m_tabs->setCurrentIndex(0); });
    command(ID_VIEW_EXTERNAL, [this] { m_tabs->setCurrentIndex(1); });
    // The Columns sheet works on the file lists: not before they exist.
    registerCommand(ID_VIEW_COLUMNS,
                    CommandHandler{[this] { pm::showColumnsSheet(m_views[0], m_views[1], this); },
                                   [this] { return m_views[0] != nullptr; },
                                   {}});
    command(ID_REFRESH, [this] { updateAllViews(); });
    command(ID_CUSTOMIZE, [this] { ShowCustomize(CustomizeDialog::Commands); });
    command(ID_CUSTOMIZE_TOOLBARS, [this] { ShowCustomize(CustomizeDialog::Toolbars); });
    command(ID_CUSTOMIZE_KEYBOARD, [this] { ShowCustomize(CustomizeDialog::Keyboard); });
    command(ID_HELP_CONTENTS, [this] { m_doc.Workspace().m_Help.ShowTopic("CONTENTS"); });
    command(ID_USERS_GUIDE, [this] { m_doc.Workspace().m_Help.ShowTopic("USERS_GUIDE"); });
    command(
        ID_FILTER_ON,
        [this] {
            // The lists follow the document's notification, as every window does.
            m_doc.Workspace().m_FilterOn = m_doc.Workspace().m_FilterOn != 0 ? 0 : 1;
            m_doc.TellFiltersChanged();
        },
        [this] { return m_doc.Workspace().m_FilterOn != 0; });
    command(ID_FILTER_COMBO, [this] {
        if (m_pFilterCombo->currentIndex() >= 0)
            m_doc.Workspace().m_CurrentFilter = toUtf8(m_pFilterCombo->currentText());
        if (m_doc.Workspace().m_FilterOn != 0)
            m_doc.TellFiltersChanged();
    });
    command(ID_FILTERS, [this] {
        pm::showFiltersManager(m_doc.Workspace().m_Filters, m_doc.Project().changes(), this);
    });
}

void CMainFrame::setRecentFiles(const QStringList &paths)
{
    m_recentFiles = paths.mid(0, m_recentActions.size());
    for (int i = 0; i < m_recentActions.size(); ++i) {
        QAction *action = m_recentActions[i];
        if (i < m_recentFiles.size()) {
            QString text = m_recentFiles[i];
            text.replace(QLatin1Char('&'), QStringLiteral("&&"));
            // Each entry's number is its access key while one digit tells
            // them apart: 1 to 9, then the 0 of 10; the later ones have none.
            QString number = QString::number(i + 1);
            if (i < 9)
                number.prepend(QLatin1Char('&'));
            else if (i == 9)
                number = QStringLiteral("1&0");
            action->setText(number + QLatin1Char(' ') + text);
            action->setVisible(true);
        } else {
            // The first entry stands for the empty list.
            action->setText(QStringLiteral("Recent File"));
            action->setVisible(i == 0);
        }
    }
    UpdateCommandStates();
}

void CMainFrame::runCommand(int id)
{
    // While the bars are being customised their commands do not run.
    if (m_customizing)
        return;
    // Keys and buttons of disabled commands never get here; a command that
    // was queued before a build started must not run inside its pump either.
    if (QAction *action = m_actions.value(id); action != nullptr && !action->isEnabled())
        return;
    m_commands.run(id);
}

void CMainFrame::updateAllViews()
{
    for (CDesignView *view : m_views) {
        if (view != nullptr)
            view->OnUpdate(0);
    }
}

void CMainFrame::togglePane(QDockWidget *pane)
{
    pane->setVisible(pane->isHidden());
    UpdateCommandStates();
}

void CMainFrame::UpdateCommandStates()
{
    DocumentState state;
    state.hasDocument = true;
    state.building = m_doc.IsBuilding() != 0;
    state.modified = m_doc.IsModified();
    state.undoSnapshots = m_doc.Project().GetUndoSnapshotCount();
    state.redoSnapshots = m_doc.Project().GetRedoSnapshotCount();
    state.hasRecentFile = !m_recentFiles.isEmpty();
    // The active list's rows and selection, and copied files on the clipboard.
    if (const auto *view = m_tabs != nullptr
                               ? qobject_cast<const CDesignView *>(m_tabs->currentWidget())
                               : nullptr) {
        state.listRows = static_cast<std::size_t>(view->GetRowCount());
        state.selectedRows = static_cast<std::size_t>(view->GetSelectedCount());
    }
    // The clipboard is looked at again only after it changed.
    if (const unsigned long changes = clipboard().changeCount();
        !m_clipboardChecked || changes != m_clipboardChanges) {
        m_clipboardHasFiles = IsClipboardXmlOf("PMR7_CB_FILES");
        m_clipboardChanges = changes;
        m_clipboardChecked = true;
    }
    state.clipboardHasFiles = m_clipboardHasFiles;

    for (const CommandInfo &command : commandTable()) {
        QAction *action = m_actions.value(command.id);
        action->setEnabled(isCommandEnabled(command, state, m_commands.enabled(command.id)));
        if (const std::optional<bool> checked = m_commands.checked(command.id))
            action->setChecked(*checked);
    }
    const bool recentEnabled = m_actions.value(ID_FILE_MRU_FIRST)->isEnabled();
    for (QAction *action : std::as_const(m_recentActions))
        action->setEnabled(recentEnabled);
    if (m_pFilterCombo != nullptr)
        m_pFilterCombo->setEnabled(m_actions.value(ID_FILTER_COMBO)->isEnabled());

    // A task link is enabled while the command that opens the same is.
    if (m_wndTaskPanel != nullptr) {
        for (const TaskGroup &group : taskPanelGroups()) {
            for (const TaskItem &item : group.items) {
                QAction *action = m_actions.value(item.command);
                m_wndTaskPanel->SetItemEnabled(item.id, action != nullptr && action->isEnabled());
            }
        }
    }
}

void CMainFrame::onDocumentChanged(unsigned changes)
{
    if ((changes & (FiltersChanged | ContentsReplaced)) != 0)
        FillFilterCombo();
    if ((changes & (ModifiedChanged | PathChanged | ContentsReplaced)) != 0)
        updateTitle();
    // Another project: the screen lists' remembered rows no longer apply.
    if ((changes & PathChanged) != 0)
        m_sheets->ResetRows();
    UpdateCommandStates();
}

void CMainFrame::updateTitle()
{
    setWindowTitle(displayName(m_doc.GetPathName()) + QStringLiteral("[*] - Pellmoor"));
    setWindowModified(m_doc.IsModified());
}

void CMainFrame::FillFilterCombo()
{
    if (m_pFilterCombo == nullptr)
        return;
    m_pFilterCombo->clear();
    int selected = 0;
    int index = 0;
    for (const auto &filter : m_doc.Workspace().m_Filters.GetFilters()) {
        m_pFilterCombo->addItem(toQString(filter->m_Name));
        if (equalsNoCase(filter->m_Name, m_doc.Workspace().m_CurrentFilter))
            selected = index;
        ++index;
    }
    m_pFilterCombo->setCurrentIndex(m_pFilterCombo->count() > 0 ? selected : -1);
}

void CMainFrame::OnBuild()
{
    // A second F7 from inside the build's pump finds the building flag set.
    if (m_doc.IsBuilding() != 0)
        return;
    // The status bar says what the build does until it ends, then how it
    // ended; a command that built nothing leaves it ready.
    const bool wasRunning = m_buildRunning;
    m_buildRunning = true;
    m_buildStatus = QStringLiteral("Building the setup...");
    statusBar()->showMessage(m_buildStatus);
    // The build's first line shows at once.
    m_buildStatusShown.invalidate();
    bool ended = false;
    const auto ready = qScopeGuard([this, wasRunning, &ended] {
        m_buildRunning = wasRunning;
        m_buildStatus.clear();
        if (!ended)
            statusBar()->showMessage(QStringLiteral("Ready"));
    });
    // The program's answers during a build, but the pump lets only the main
    // window's bars and panes take input (where the enabled commands are Stop
    // Build, help and the pane switches); the file lists wait for the end.
    PumpingInteraction duringBuild(userInteraction(), [this] { pumpDuringBuild(); });
    const ScopedUserInteraction scope(duringBuild);
    if (m_doc.Workspace().m_Preferences.m_BuildWithWizard != 0) {
        // The wizard builds too: Stop Build and its key reach that build, and
        // the status bar follows its lines.
        PublishWizardHost host;
        host.allowDuringBuild = [this](EventPump &pump) { allowDuringBuild(pump); };
        host.buildActions = {m_actions.value(ID_STOP_BUILD)};
        host.statusLine = [this](std::string_view line) { ShowBuildStatus(line); };
        // The wizard stays open on its last page after the build.
        host.buildEnded = [this, &ended](int result, std::string_view log) {
            ended = true;
            ShowBuildEnd(result, log);
        };
        runPublishWizard(m_doc, *this, [this, &host](CPubWizardData &data) {
            return showPublishWizard(m_doc, data, this, m_publishRunner, host);
        });
        return;
    }
    const BuildRunner runner = [this, &ended](CSetupBuilderGUI &builder,
                                              CPMR7BuildSettings &settings) {
        const int result =
            m_buildRunner ? m_buildRunner(builder, settings) : builder.Build(&settings);
        ended = true;
        return result;
    };
    int result = 0;
    {
        // The pane is written a few times a second; every line is in it once
        // the build has ended.
        const CHistoryEdit::Gathering gathering(m_wndOutput);
        result = runInteractiveBuild(m_doc, *this, runner);
    }
    // The Output pane holds the whole log by now, collected or not.
    if (ended)
        ShowBuildEnd(result, toUtf8(m_wndOutput->toPlainText()));
}

void CMainFrame::ShowBuildEnd(int result, std::string_view log)
{
    m_buildRunning = false;
    m_buildStatus.clear();
    m_buildStatusTimer->stop();
    QString shown = QStringLiteral("Ready");
    // A build that failed, the author's stop included, ends with the line
    // that says so: it stays in view, whatever its words.
    if (result != 0) {
        const QStringList lines = withoutCarriageReturns(log).split(QLatin1Char('\n'));
        for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
            if (!it->trimmed().isEmpty()) {
                shown = it->trimmed();
                break;
            }
        }
    }
    statusBar()->showMessage(shown);
}

void CMainFrame::ShowBuildStatus(std::string_view line)
{
    if (!m_buildRunning)
        return;
    const QString text = withoutCarriageReturns(line).trimmed();
    if (text.isEmpty())
        return;
    m_buildStatus = QStringLiteral("Building: ") + text;
    const qint64 since = m_buildStatusShown.isValid() ? m_buildStatusShown.elapsed()
                                                      : CHistoryEdit::kWriteIntervalMs;
    if (since < CHistoryEdit::kWriteIntervalMs) {
        if (!m_buildStatusTimer->isActive())
            m_buildStatusTimer->start(int(CHistoryEdit::kWriteIntervalMs - since));
        return;
    }
    m_buildStatusTimer->stop();
    statusBar()->showMessage(m_buildStatus);
    m_buildStatusShown.start();
}

void CMainFrame::pumpDuringBuild()
{
    EventPump pump;
    allowDuringBuild(pump);
    pump.pump();
}

void CMainFrame::allowDuringBuild(EventPump &pump)
{
    // The bars and panes take their input, where only Stop Build, help and the
    // pane switches are enabled; the file lists and the tabs wait.
    pump.allow(menuBar());
    pump.allow(statusBar());
    for (QToolBar *toolBar : std::as_const(m_toolBars))
        pump.allow(toolBar);
    for (QDockWidget *pane : {m_outputPane, m_tasksPane})
        pump.allow(pane);
    for (int id : {ID_STOP_BUILD, ID_HELP_CONTENTS, ID_USERS_GUIDE, ID_VIEW_TASKS, ID_VIEW_OUTPUT,
                   ID_VIEW_STATUS_BAR})
        pump.allow(m_actions.value(id));
    pump.allow(m_helpKey);
    // The help window only shows pages; the window's close meets the notice.
    pump.allow(dynamic_cast<QObject *>(&pm::helpViewer()));
    pump.allowClose(this);
}

void CMainFrame::OnStopBuild()
{
    if (m_doc.IsBuilding() == 0)
        return;
    if (!userInteraction().askYesNo("Are you sure that you want to abort the build?", "Confirm",
                                    true))
        return;
    // The build learns it from its own flag; the commands from the document's.
    pm::stopRunningBuild();
    m_doc.SetBuilding(0);
}

void CMainFrame::OnEditUndo()
{
    if (m_doc.Project().GetUndoSnapshotCount() < 2)
        return;
    // The restored project reaches the lists through the notification.
    m_doc.Project().Undo();
    m_doc.SetModifiedFlag(true);
}

void CMainFrame::OnEditRedo()
{
    if (m_doc.Project().GetRedoSnapshotCount() < 1)
        return;
    m_doc.Project().Redo();
    m_doc.SetModifiedFlag(true);
}

void CMainFrame::ShowCustomize(int page)
{
    if (m_customizing) {
        if (auto *open = findChild<CustomizeDialog *>()) {
            open->setCurrentPage(page);
            open->activateWindow();
        }
        return;
    }
    CustomizeDialog::Extras extras;
    extras.menus = menuBar()->findChildren<QMenu *>();
    extras.menuBar = menuBar();
    extras.barCommands = m_barCommands;
    extras.preferences = &m_doc.Workspace().m_Preferences;
    extras.applyThemes = [this] { ApplyGuiThemes(); };
    CustomizeDialog dialog(m_toolBars, m_actions, this, std::move(extras));
    dialog.setCurrentPage(page);
    {
        // The sheet blocks no window, so the bars and menus take the commands
        // dragged out of it; the rest of this window waits, and no command
        // runs, until it closes.
        QList<QWidget *> bars(m_toolBars.begin(), m_toolBars.end());
        bars.append(menuBar());
        CustomizeModeFilter filter(*this, bars);
        QApplication::instance()->installEventFilter(&filter);
        m_customizing = true;
        const auto closed = qScopeGuard([this, &filter] {
            m_customizing = false;
            QApplication::instance()->removeEventFilter(&filter);
        });
        dialog.setWindowModality(Qt::NonModal);
        QEventLoop loop;
        connect(&dialog, &QDialog::finished, &loop, &QEventLoop::quit);
        dialog.show();
        loop.exec(QEventLoop::DialogExec);
    }
    if (dialog.result() != QDialog::Accepted)
        return;
    const CommandBarCustomization custom = dialog.apply();
    m_barCommands = custom.m_barCommands;
    if (!m_customizationFile.empty()) {
        const Status saved = custom.saveTo(m_customizationFile);
        if (!saved.ok())
            userInteraction().showMessage(saved.message(), "Error", MessageIcon::Error);
    }
}

void CMainFrame::ShowOutputPane()
{
    if (m_outputPane->isHidden())
        m_outputPane->show();
    m_outputPane->raise();
    UpdateCommandStates();
}

BuildLogWindow *CMainFrame::OutputLog()
{
    return m_outputLog.get();
}

void CMainFrame::ClearOutput()
{
    m_wndOutput->clear();
    m_wndOutput->setReadOnly(true);
}

void CMainFrame::SetOutputText(std::string_view text)
{
    m_wndOutput->setPlainText(withoutCarriageReturns(text));
}

CBuildConfig *CMainFrame::SelectBuildConfiguration(CBuildConfigManager &configurations,
                                                   std::string_view lastName)
{
    CSelectBuildConfiguration dialog(configurations, lastName, this);
    if (dialog.exec() != QDialog::Accepted)
        return nullptr;
    return dialog.m_pResult;
}

void CMainFrame::closeEvent(QCloseEvent *event)
{
    // The build runs inside this window's commands: it must end first.
    if (m_doc.IsBuilding() != 0) {
        event->ignore();
        showMessageBox(this,
                       QStringLiteral("You cannot exit while your setup is being generated.\n"
                                      "Select Publish | Stop Build to stop the build first."),
                       QStringLiteral("Notice"), MessageIcon::Warning);
        return;
    }
    // The close question saves the layouts before it asks about the project.
    if (m_closeQuestion) {
        if (!m_closeQuestion()) {
            event->ignore();
            return;
        }
    } else {
        SaveLayouts();
    }
    event->accept();
}
