/*
 * Builds a scrolling column of collapsible groups of tool buttons and keeps their look and open
 * state. AddGroup has to run before AddItem for the same group id, because an item goes into that
 * group's body. A click on a caption runs SetExpanded, which stores the flag, turns the arrow and
 * leaves the body to showBody; only then is expandedChanged emitted, so a SetExpanded call from
 * code emits nothing. One stored style serves the whole panel, and applyStyle writes it into the
 * style sheets of a group.
 */
#include "desktop/designer/taskpanel/CTaskPanel.h"

#include <QPropertyAnimation>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QString colourName(const QColor &colour)
{
    return colour.name(QColor::HexRgb);
}

} // namespace

CTaskPanel::CTaskPanel(QWidget *parent)
    : QScrollArea(parent), m_content(new QWidget), m_layout(new QVBoxLayout(m_content))
{
    setObjectName(QStringLiteral("TaskPanel"));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_content->setObjectName(QStringLiteral("TaskPanelContent"));
    m_content->setAutoFillBackground(true);
    m_layout->setContentsMargins(8, 8, 8, 8);
    m_layout->setSpacing(m_style.groupSpacing);
    // The stretch stays the last entry of the layout and takes the spare height, so the groups
    // keep to the top. AddGroup relies on it being there.
    m_layout->addStretch(1);
    setWidget(m_content);
    // The standard look: the window's own colours.
    const QPalette palette = this->palette();
    // darker(106) divides the brightness by 1.06, so a window grey of 240 gives about 226 behind
    // the groups.
    m_style.background = palette.color(QPalette::Window).darker(106);
    m_style.header = palette.color(QPalette::Button);
    m_style.headerText = palette.color(QPalette::ButtonText);
    m_style.body = palette.color(QPalette::Base);
    m_style.link = palette.color(QPalette::Text);
    // The style is assigned to itself here, which changes nothing. The call is made for the
    // spacing and the content's style sheet, as no group exists yet.
    SetStyle(m_style);
}

void CTaskPanel::AddGroup(int id, const QString &caption)
{
    Group group;
    group.frame = new QWidget(m_content);
    group.frame->setObjectName(QStringLiteral("Group%1").arg(id));
    auto *frameLayout = new QVBoxLayout(group.frame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->setSpacing(0);
    group.header = new QToolButton(group.frame);
    group.header->setObjectName(QString::number(id));
    group.header->setText(caption);
    group.header->setCheckable(true);
    group.header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    group.header->setArrowType(Qt::RightArrow);
    group.header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    frameLayout->addWidget(group.header);
    group.body = new QWidget(group.frame);
    group.body->setObjectName(QStringLiteral("GroupBody%1").arg(id));
    group.bodyLayout = new QVBoxLayout(group.body);
    group.bodyLayout->setContentsMargins(6, 4, 6, 6);
    group.bodyLayout->setSpacing(0);
    // A group starts closed: the hidden body and the right arrow match the initial false of
    // Group::expanded.
    group.body->hide();
    frameLayout->addWidget(group.body);
    // Inserts before the closing stretch. With the stretch alone the count is 1 and the first
    // group goes to index 0, the second to index 1, and so on.
    m_layout->insertWidget(m_layout->count() - 1, group.frame);
    m_groups.insert(id, group);
    m_groupOrder.append(id);
    applyStyle(m_groups[id]);
    // The lambda keeps the id and not a reference to the Group, because a QHash may move its
    // entries when it grows. The button has already toggled when clicked arrives, so checked is
    // the new state; setChecked in SetExpanded does not emit clicked, so there is no loop.
    connect(group.header, &QToolButton::clicked, this, [this, id](bool checked) {
        SetExpanded(id, checked);
        emit expandedChanged(id, checked);
    });
}

void CTaskPanel::AddItem(int groupId, int id, const QString &caption, const QIcon &icon)
{
    auto found = m_groups.find(groupId);
    // An item for an unknown group is dropped without a message, and ItemButton then returns null
    // for its id.
    if (found == m_groups.end())
        return;
    auto *item = new QToolButton(found->body);
    item->setObjectName(QString::number(id));
    item->setText(caption);
    item->setIcon(icon);
    item->setIconSize(QSize(16, 16));
    item->setAutoRaise(true);
    item->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    item->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    item->setCursor(Qt::PointingHandCursor);
    found->bodyLayout->addWidget(item);
    m_items.insert(id, item);
    connect(item, &QToolButton::clicked, this, [this, id] { emit itemClicked(id); });
    applyStyle(*found);
}

void CTaskPanel::SetExpanded(int groupId, bool expanded)
{
    auto found = m_groups.find(groupId);
    if (found == m_groups.end())
        return;
    // Compared with the stored flag before it is overwritten. The button's own check state would
    // not do, since a click has already changed it.
    const bool changed = found->expanded != expanded;
    found->expanded = expanded;
    found->header->setChecked(expanded);
    found->header->setArrowType(expanded ? Qt::DownArrow : Qt::RightArrow);
    // Slides only for a real change on a visible panel. Groups opened before the panel is shown
    // take their final state at once.
    showBody(*found, changed && m_animated && isVisible());
}

void CTaskPanel::showBody(Group &group, bool animate)
{
    QWidget *body = group.body;
    if (!animate) {
        // Lifts any height limit, so that the body can take the full height its layout asks for.
        body->setMaximumHeight(QWIDGETSIZE_MAX);
        body->setVisible(group.expanded);
        return;
    }
    // The height comes from the layout's size hint, because a hidden body has no useful height of
    // its own yet.
    const int full = body->sizeHint().height();
    auto *slide = new QPropertyAnimation(body, "maximumHeight", body);
    slide->setDuration(150);
    if (group.expanded) {
        // Limited to 0 before it is shown; otherwise the body would appear at full height before
        // the slide starts.
        body->setMaximumHeight(0);
        body->show();
        slide->setStartValue(0);
        slide->setEndValue(full);
        // The limit goes once the slide ends. If it stayed at the old height, items added later
        // would be squeezed into it.
        connect(slide, &QPropertyAnimation::finished, body,
                [body] { body->setMaximumHeight(QWIDGETSIZE_MAX); });
    } else {
        slide->setStartValue(body->height());
        slide->setEndValue(0);
        // The body is hidden only at the end, so that the closing slide can be seen, and the limit
        // is lifted for the next opening.
        connect(slide, &QPropertyAnimation::finished, body, [body] {
            body->hide();
            body->setMaximumHeight(QWIDGETSIZE_MAX);
        });
    }
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

bool CTaskPanel::IsExpanded(int groupId) const
{
    const auto found = m_groups.constFind(groupId);
    return found != m_groups.constEnd() && found->expanded;
}

void CTaskPanel::SetItemEnabled(int id, bool enabled)
{
    // value() gives null for an unknown id, which is then ignored.
    if (QToolButton *item = m_items.value(id))
        item->setEnabled(enabled);
}

bool CTaskPanel::IsItemEnabled(int id) const
{
    const QToolButton *item = m_items.value(id);
    // Also false while a parent widget is disabled, since isEnabled takes the parents into
    // account.
    return item != nullptr && item->isEnabled();
}

QToolButton *CTaskPanel::GroupButton(int groupId) const
{
    const auto found = m_groups.constFind(groupId);
    return found != m_groups.constEnd() ? found->header : nullptr;
}

QToolButton *CTaskPanel::ItemButton(int id) const
{
    return m_items.value(id);
}

void CTaskPanel::SetStyle(const TaskPanelStyle &style)
{
    m_style = style;
    m_layout->setSpacing(style.groupSpacing);
    // The selector names the content widget, so that the background does not spread to the widgets
    // inside it.
    m_content->setStyleSheet(QStringLiteral("QWidget#TaskPanelContent { background: %1; }")
                                 .arg(colourName(style.background)));
    for (Group &group : m_groups)
        applyStyle(group);
}

void CTaskPanel::applyStyle(Group &group)
{
    const QString border =
        m_style.framed
            ? QStringLiteral("1px solid %1").arg(colourName(m_style.header.darker(125)))
            : QStringLiteral("none");
    // The shaded caption runs from left to right, from a colour 15 percent brighter to the header
    // colour itself.
    const QString headerBackground =
        m_style.plain ? colourName(m_style.header)
                      : QStringLiteral("qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 %1, "
                                       "stop:1 %2)")
                            .arg(colourName(m_style.header.lighter(115)),
                                 colourName(m_style.header));
    group.header->setStyleSheet(
        QStringLiteral("QToolButton { background: %1; color: %2; border: %3; padding: 4px; "
                       "font-weight: %4; text-align: left; }")
            .arg(headerBackground, colourName(m_style.headerText), border,
                 m_style.boldHeaders ? QStringLiteral("bold") : QStringLiteral("normal")));
    // The object name, "GroupBody3" for group 3, keeps the background and border to the body
    // alone. border-top has to follow border to override it; the caption's lower edge then serves
    // as the dividing line. Disabled links take a darkened body colour: white, 255, becomes a grey
    // of about 159.
    group.body->setStyleSheet(
        QStringLiteral("QWidget#%1 { background: %2; border: %3; border-top: none; }"
                       "QToolButton { color: %4; border: none; padding: 2px; text-align: left; }"
                       "QToolButton:hover { text-decoration: underline; }"
                       "QToolButton:disabled { color: %5; }")
            .arg(group.body->objectName(), colourName(m_style.body), border,
                 colourName(m_style.link), colourName(m_style.body.darker(160))));
    // Lets this plain QWidget paint the background and border its style sheet gives it.
    group.body->setAttribute(Qt::WA_StyledBackground, true);
}
