/*
 * Holds a row's texts and children, and supplies the editor that changes its value. A row can be
 * built with children before it belongs to a grid; once attached, it passes additions, removals
 * and redraws to the grid, which keeps the model informed. An edit runs from CreateInplaceEditor
 * through SetEditorValue to TakeEditorValue, and a changed text goes on to OnValueChanged, which
 * stores it before the grid tells its owner. Code that continues after such a call must first
 * check that the row still exists.
 */
#include "desktop/common/grid/PropertyGridItem.h"

#include "desktop/common/grid/PropertyGrid.h"
#include "desktop/common/interaction/QtText.h"

#include <QAction>
#include <QComboBox>
#include <QIcon>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QTreeView>

namespace pm {

PropertyGridItem::PropertyGridItem(std::string caption, std::string value)
    : m_caption(std::move(caption))
    , m_value(std::move(value))
{
}

PropertyGridItem::~PropertyGridItem() = default;

void PropertyGridItem::insertChild(std::unique_ptr<PropertyGridItem> child)
{
    // Set before the grid is called, because the model finds a row's index through its parent.
    child->m_parent = this;
    if (m_grid) {
        m_grid->insertItem(*this, std::move(child));
        return;
    }
    // Without a grid there is no model to tell; attach hands the grid down later, when an ancestor
    // is inserted.
    m_children.push_back(std::move(child));
}

void PropertyGridItem::attach(PropertyGrid *grid)
{
    m_grid = grid;
    for (const auto &child : m_children)
        child->attach(grid);
}

void PropertyGridItem::RemoveChildItem(PropertyGridItem *child)
{
    if (m_grid) {
        m_grid->removeItem(*this, child);
        return;
    }
    // A pointer that is not among the children removes nothing.
    std::erase_if(m_children, [child](const auto &own) { return own.get() == child; });
}

void PropertyGridItem::SetCaption(std::string caption)
{
    m_caption = std::move(caption);
    redraw();
}

void PropertyGridItem::SetDescription(std::string description)
{
    m_description = std::move(description);
    redraw();
}

void PropertyGridItem::SetValue(std::string value)
{
    m_value = std::move(value);
    // The bound string is written through a plain pointer, so it must outlive the row or be
    // released with BindToString(nullptr).
    if (m_bound)
        *m_bound = m_value;
    redraw();
}

void PropertyGridItem::SetValueFromText(const std::string &text)
{
    SetValue(text);
}

void PropertyGridItem::OnValueChanged(const std::string &text)
{
    // The value is stored first, so a handler of ValueChanged reads the new one. That handler may
    // empty the grid and destroy this row, so nothing may touch the row after valueChanged.
    SetValueFromText(text);
    if (m_grid)
        m_grid->valueChanged(*this);
}

void PropertyGridItem::BindToString(std::string *bound)
{
    m_bound = bound;
    if (m_bound)
        *m_bound = m_value;
}

void PropertyGridItem::SetReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    redraw();
}

void PropertyGridItem::SetConstraints(std::vector<std::string> values, bool editable)
{
    // The list is read when an editor is created; one already open keeps its old choices.
    m_constraints = std::move(values);
    m_constraintEditable = editable;
}

void PropertyGridItem::Expand()
{
    // Expansion is kept by the view, not the row, so calling this before the row is in a grid has
    // no effect.
    if (m_grid)
        m_grid->View()->expand(m_grid->indexOf(*this));
}

void PropertyGridItem::Collapse()
{
    if (m_grid)
        m_grid->View()->collapse(m_grid->indexOf(*this));
}

bool PropertyGridItem::IsExpanded() const
{
    return m_grid && m_grid->View()->isExpanded(m_grid->indexOf(*this));
}

void PropertyGridItem::Select()
{
    if (!m_grid)
        return;
    QTreeView *view = m_grid->View();
    // Making the row current may already open its editor, so the check below asks for an open one
    // before calling edit.
    view->setCurrentIndex(m_grid->indexOf(*this));
    // Selected again after its editor closed: the editor opens again.
    if (!m_category && !m_readOnly && !m_grid->GetInplaceEditor() && view->isVisible())
        view->edit(m_grid->indexOf(*this, 1));
}

void PropertyGridItem::redraw()
{
    if (m_grid)
        m_grid->itemChanged(*this);
}

bool PropertyGridItem::OnDrawItemValue(QPainter &, const QStyleOptionViewItem &) const
{
    return false;
}

QWidget *PropertyGridItem::CreateInplaceEditor(QWidget *parent)
{
    if (!m_constraints.empty()) {
        auto *combo = new QComboBox(parent);
        combo->setFrame(false);
        combo->setEditable(m_constraintEditable);
        // Text typed into an editable list becomes the value but is not added to the choices.
        combo->setInsertPolicy(QComboBox::NoInsert);
        for (const std::string &value : m_constraints)
            combo->addItem(toQString(value));
        return combo;
    }
    auto *edit = new QLineEdit(parent);
    edit->setFrame(false);
    return edit;
}

QLineEdit *PropertyGridItem::lineEditOf(QWidget *editor)
{
    if (auto *edit = qobject_cast<QLineEdit *>(editor))
        return edit;
    // A combo box that is not editable has no line edit, so this gives null for it.
    if (auto *combo = qobject_cast<QComboBox *>(editor))
        return combo->lineEdit();
    return nullptr;
}

void PropertyGridItem::SetEditorValue(QWidget *editor) const
{
    const QString value = toQString(m_value);
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        // A fixed list can only show one of its entries. A value missing from it gives index -1,
        // an empty choice, and TakeEditorValue then returns early, so opening and leaving the
        // editor keeps the old value.
        if (combo->isEditable())
            combo->setEditText(value);
        else
            combo->setCurrentIndex(combo->findText(value, Qt::MatchExactly));
        return;
    }
    if (QLineEdit *edit = lineEditOf(editor))
        edit->setText(value);
}

void PropertyGridItem::TakeEditorValue(QWidget *editor)
{
    QString text;
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        if (!combo->isEditable() && combo->currentIndex() < 0)
            return; // nothing picked
        text = combo->currentText();
    } else if (QLineEdit *edit = lineEditOf(editor)) {
        // Text in a read-only line edit was not typed by the user, so it is not taken as a new
        // value.
        if (edit->isReadOnly())
            return;
        text = edit->text();
    } else {
        return;
    }
    // Leaving an editor that still shows "My Product" over the value "My Product" sets nothing and
    // emits no signal.
    if (toUtf8(text) != m_value)
        OnValueChanged(toUtf8(text));
}

void PropertyGridItem::OnInplaceButtonDown()
{
}

QWidget *PropertyGridItem::DialogParent() const
{
    return m_grid ? m_grid->window() : nullptr;
}

// The picture of an in-place button: three dots, or a drop-down arrow.
static QIcon buttonIcon(bool dropDown, const QColor &color)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    if (dropDown) {
        // The arrow is 8 pixels wide and 4 high, centred at x = 8 in the 16-pixel picture.
        const QPoint arrow[] = {{4, 6}, {12, 6}, {8, 10}};
        painter.setRenderHint(QPainter::Antialiasing);
        painter.drawPolygon(arrow, 3);
    } else {
        // Three squares of 2 by 2 pixels, their left edges 4 pixels apart.
        for (int x : {3, 7, 11})
            painter.drawRect(x, 11, 2, 2);
    }
    return QIcon(pixmap);
}

void PropertyGridItem::addInplaceButton(QLineEdit *edit, bool dropDown)
{
    // The action is a child of the line edit and goes with it, as does the connection below, which
    // has the line edit as its context.
    auto *button = new QAction(buttonIcon(dropDown, edit->palette().color(QPalette::Text)),
                               dropDown ? QStringLiteral("Choose") : QStringLiteral("..."),
                               edit);
    QObject::connect(button, &QAction::triggered, edit, [this, edit] {
        // A local weak pointer outlives the row: m_life is released when the row is destroyed, so
        // expired() can be asked without touching the row.
        const std::weak_ptr<const void> alive = m_life;
        TakeEditorValue(edit);
        // The owner may have filled the grid again on the typed value.
        if (!alive.expired())
            OnInplaceButtonDown();
    });
    edit->addAction(button, QLineEdit::TrailingPosition);
}

} // namespace pm
