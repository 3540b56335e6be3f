/*
 * Lets the author edit a screen on a canvas that is created late. The constructor builds the tool
 * row and a placeholder, OnInitDialog puts the canvas in its place, and until then m_canvas is
 * null, so the slots test it before use. Selection runs both ways: a choice in the combo box goes
 * to the canvas's editor, and the canvas's signals set the combo box, the Delete button and the
 * position labels. OnSetActive brings language and size up to date, and OnKillActive rebuilds the
 * screen's action objects.
 */
#include "desktop/screens/properties/custom/CScreenPropsCustom.h"

#include "desktop/screens/editor/core/custom/CustomPageTables.h"
#include "desktop/screens/editor/custom/CScreenEditorWnd.h"
#include "project/screens/controls/CPMRCtrlBase.h"
#include "project/screens/screens/CPMRScreenBase.h"
#include "desktop/common/controls/CLanguageSelectorComboBox.h"
#include "desktop/common/interaction/QtText.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using pm::toQString;
using pm::toUtf8;

namespace {

// The control list's first entry.
const QString kPickControl = QStringLiteral("(Select a control)");

QToolButton *imageButton(QWidget *parent, QStyle::StandardPixmap pixmap, const QString &tip,
                         const char *name)
{
    auto *button = new QToolButton(parent);
    button->setIcon(parent->style()->standardIcon(pixmap));
    button->setToolTip(tip);
    // The button shows only its picture: screen readers say the tooltip.
    button->setAccessibleName(tip);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

// Stands where the canvas comes when the page is first shown and asks for the
// room the canvas will ask for, so that a sheet opened on another page is as
// large as the screen needs too.
class CanvasPlaceholder final : public QFrame
{
public:
    CanvasPlaceholder(const CPMRScreenBase &screen, QWidget *parent) : QFrame(parent)
    {
        setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        const CStyleData &style = screen.GetStyle();
        // Width and height fall back separately, by the same rule OnSetActive uses for the canvas,
        // so a style with only a width keeps that width.
        m_content = pm::CScreenEditorWnd::ContentSize(
            style.m_ScreenW > 0 ? style.m_ScreenW : pm::kEditorStartWidth,
            style.m_ScreenH > 0 ? style.m_ScreenH : pm::kEditorStartHeight);
    }
    QSize sizeHint() const override
    {
        // The frame takes room on both sides: with a frame width of 1, each dimension grows by 2.
        return m_content + QSize(2 * frameWidth(), 2 * frameWidth());
    }

private:
    QSize m_content;
};

} // namespace

CScreenPropsCustom::CScreenPropsCustom(LanguageChoice languages, CPMRScreenBase &screen,
                                       ControlDialog controlDialog, QWidget *parent)
    : CBWPropertyPage(parent), m_languages(languages), m_screen(screen),
      m_controlDialog(std::move(controlDialog))
{
    setProperty("helpKey", toQString(GetHelpKey()));
    auto *layout = new QVBoxLayout(this);
    auto *group = new QGroupBox(QStringLiteral("Screen"), this);
    auto *groupLayout = new QVBoxLayout(group);
    // A layout of its own keeps the spot in the group, so OnInitDialog can add the canvas exactly
    // where the placeholder stood.
    m_canvasHolder = new QVBoxLayout;
    m_placeholder = new CanvasPlaceholder(screen, group);
    m_canvasHolder->addWidget(m_placeholder, 1);
    groupLayout->addLayout(m_canvasHolder, 1);

    auto *tools = new QHBoxLayout;
    m_insert = new QToolButton(group);
    m_insert->setText(QStringLiteral("&Insert"));
    m_insert->setToolTip(QStringLiteral("Add a new item"));
    m_insert->setObjectName(QStringLiteral("Insert"));
    m_insert->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_controls = new QComboBox(group);
    m_controls->setObjectName(QStringLiteral("Controls"));
    m_controls->setMinimumContentsLength(18);
    m_properties = imageButton(group, QStyle::SP_FileDialogDetailedView,
                               QStringLiteral("Edit the selected item"), "Properties");
    m_delete = imageButton(group, QStyle::SP_DialogDiscardButton,
                           QStringLiteral("Delete the selected item"), "Delete");
    tools->addWidget(m_insert);
    tools->addWidget(m_controls, 1);
    tools->addWidget(m_properties);
    tools->addWidget(m_delete);
    static const char *const names[4] = {"X", "Y", "W", "H"};
    for (std::size_t i = 0; i < m_position.size(); ++i) {
        m_position[i] = new QLabel(group);
        m_position[i]->setObjectName(QString::fromLatin1(names[i]));
        m_position[i]->setMinimumWidth(48);
        tools->addWidget(m_position[i]);
    }
    groupLayout->addLayout(tools);
    layout->addWidget(group, 1);

    m_language = pm::addLanguageRow(this, layout);

    connect(m_insert, &QToolButton::clicked, this, [this] { onInsertButton(); });
    connect(m_properties, &QToolButton::clicked, this, [this] {
        if (m_canvas)
            m_canvas->EditSelectedControl();
    });
    connect(m_delete, &QToolButton::clicked, this, [this] {
        if (m_canvas)
            m_canvas->DeleteSelection();
    });
    // Qt emits activated for the user's choice but not for setCurrentIndex, so fillControlCombo
    // and onSelectionChanged can move the list without sending a selection back to the canvas.
    connect(m_controls, &QComboBox::activated, this,
            [this](int index) { onControlComboChange(index); });
    // The page keeps no texts of its own: before a change there is nothing
    // to store; after it the canvas shows the new language.
    connect(m_language, &CLanguageSelectorComboBox::reloadLanguage, this,
            [this](CPMRLanguageMap *) {
                m_language->GetSelectedLanguage();
                if (m_canvas)
                    m_canvas->RefreshLanguage();
            });
    updatePositionStatus(std::nullopt, false);
    m_delete->setEnabled(false);
}

CScreenPropsCustom::~CScreenPropsCustom() = default;

std::string CScreenPropsCustom::GetHelpKey() const
{
    return std::string(pm::CustomPageHelpKey(m_screen.m_Type));
}

QLabel *CScreenPropsCustom::PositionLabel(int index) const
{
    return index >= 0 && index < 4 ? m_position[static_cast<std::size_t>(index)] : nullptr;
}

// The order matters: the selector is attached and the screen's language selected before the canvas
// is built on them, and the combo box is filled last because its names come from the canvas's
// editor.
void CScreenPropsCustom::OnInitDialog()
{
    m_language->Attach(&m_languages.languages, &m_languages.current);
    const CPMRLanguageMap &current = m_languages.current;
    m_screen.m_LanguageManager.SelectLanguage(current.m_primary, current.m_secondary);

    m_canvas = new pm::CScreenEditorWnd(m_languages.current, m_screen, this);
    // A hidden widget takes no room in a layout, so the canvas gets the whole holder.
    m_placeholder->hide();
    m_canvasHolder->addWidget(m_canvas, 1);
    // The page is made as the sheet shows: a child added to a shown window
    // stays hidden until it is shown itself, and the sheet, which takes its
    // size now, would leave the canvas out.
    m_canvas->show();
    if (m_controlDialog)
        m_canvas->SetPropertiesDialog(m_controlDialog);
    connect(m_canvas, &pm::CScreenEditorWnd::selectionChanged, this,
            [this](CPMRCtrlBase *control, bool refill) { onSelectionChanged(control, refill); });
    connect(m_canvas, &pm::CScreenEditorWnd::controlRectChanged, this,
            [this](CPMRCtrlBase *control) {
                if (control)
                    updatePositionStatus(control->GetRect(), false);
            });
    // While a rectangle is being tracked the labels follow it with the frame correction on;
    // rectangles read from a control are shown without it.
    connect(m_canvas, &pm::CScreenEditorWnd::trackingRect, this,
            [this](int left, int top, int right, int bottom) {
                updatePositionStatus(pm::Rect{left, top, right, bottom}, true);
            });
    connect(m_canvas, &pm::CScreenEditorWnd::controlDialogClosed, this,
            [this] { m_language->ShowCurrentLanguage(); });
    fillControlCombo();
}

// Picks up a language or style size that changed since the page was last active. Without a canvas
// the language part still runs.
void CScreenPropsCustom::OnSetActive()
{
    m_language->ShowCurrentLanguage();
    const CPMRLanguageMap &current = m_languages.current;
    m_screen.m_LanguageManager.SelectLanguage(current.m_primary, current.m_secondary);
    if (!m_canvas)
        return;
    m_canvas->RefreshLanguage();
    // A style without a size of its own shows the preview's size.
    const CStyleData &style = m_screen.GetStyle();
    m_canvas->SetScreenSize(style.m_ScreenW > 0 ? style.m_ScreenW : pm::kEditorStartWidth,
                            style.m_ScreenH > 0 ? style.m_ScreenH : pm::kEditorStartHeight);
}

bool CScreenPropsCustom::OnKillActive()
{
    // The constants of inserted and deleted controls reach the Actions page.
    m_screen.BuildActionEditorObjects();
    return true;
}

QAction *CScreenPropsCustom::PaletteAction(int command)
{
    // For a new command the map inserts a null pointer, and the reference lets the new action be
    // stored in that same slot. Later calls return the same action, so its triggered signal is
    // connected once.
    QAction *&action = m_palette[command];
    if (!action) {
        action = new QAction(toQString(pm::PaletteCommandText(command)), this);
        action->setData(command);
        connect(action, &QAction::triggered, this, [this, command] {
            if (m_canvas)
                m_canvas->SetTool(pm::PaletteToolForCommand(command));
        });
    }
    return action;
}

std::unique_ptr<QMenu> CScreenPropsCustom::MakePaletteMenu()
{
    // The menu has no parent and dies with the returned pointer. The actions belong to the page,
    // so they survive it and serve the next menu.
    auto menu = std::make_unique<QMenu>();
    menu->setObjectName(QStringLiteral("DLGEDITORADD"));
    for (int command : pm::PaletteCommands())
        menu->addAction(PaletteAction(command));
    return menu;
}

void CScreenPropsCustom::onInsertButton()
{
    std::unique_ptr<QMenu> menu = MakePaletteMenu();
    if (paletteShown)
        paletteShown(*menu);
    // exec blocks until the menu closes, which keeps the local menu alive for as long as it is on
    // screen.
    menu->exec(m_insert->mapToGlobal(m_insert->rect().topRight()));
}

void CScreenPropsCustom::fillControlCombo()
{
    m_controls->clear();
    std::vector<std::string> names;
    if (m_canvas)
        names = m_canvas->Editor().ControlNames(2);
    QStringList entries;
    for (const std::string &name : names)
        entries.push_back(toQString(name));
    // A sorted list: the names in letter order, letter case ignored.
    std::stable_sort(entries.begin(), entries.end(), [](const QString &a, const QString &b) {
        // Names that differ only in case compare equal, and the stable sort leaves them in the
        // order the editor gave.
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    // Added after the sort so that it stays at index 0, which onControlComboChange takes to mean
    // "no control".
    m_controls->addItem(kPickControl);
    m_controls->addItems(entries);
    m_controls->setCurrentIndex(0);
}

void CScreenPropsCustom::onControlComboChange(int index)
{
    // An index below 0 means the combo box has no entry chosen, so the selection is left alone.
    if (index < 0 || !m_canvas)
        return;
    if (index == 0)
        m_canvas->Editor().DeselectAll();
    else
        m_canvas->Editor().SelectByConstantName(toUtf8(m_controls->itemText(index)));
    m_canvas->Surface().repaint();
}

void CScreenPropsCustom::onSelectionChanged(CPMRCtrlBase *control, bool refill)
{
    m_delete->setEnabled(control != nullptr);
    // Refilling resets the list to entry 0, so it has to come before the search for the control's
    // entry.
    if (refill)
        fillControlCombo();
    int index = 0;
    if (control) {
        const QString name = toQString(control->GetConstantName());
        // The search takes the first entry that starts with the name. With CTRL_1 and CTRL_10 in
        // the list, sorting puts CTRL_1 first, so it is the one found. An empty name skips the
        // search and, like a name not listed, ends at entry 0.
        index = name.isEmpty() ? -1 : m_controls->findText(name, Qt::MatchStartsWith);
        if (index < 0)
            index = 0;
    }
    m_controls->setCurrentIndex(index);
    if (control)
        updatePositionStatus(control->GetRect(), false);
    else
        updatePositionStatus(std::nullopt, false);
}

// Without a rectangle the labels are disabled, and their texts are still set from what
// PositionLabels gives for that case.
void CScreenPropsCustom::updatePositionStatus(const std::optional<pm::Rect> &rect,
                                              bool frameCorrection)
{
    const std::array<std::string, 4> texts = pm::PositionLabels(rect, frameCorrection);
    for (std::size_t i = 0; i < m_position.size(); ++i) {
        const QString text = toQString(texts[i]);
        // Runs for each tracking signal, so labels whose text is the same are not set again.
        if (m_position[i]->text() != text)
            m_position[i]->setText(text);
        m_position[i]->setEnabled(rect.has_value());
    }
}
