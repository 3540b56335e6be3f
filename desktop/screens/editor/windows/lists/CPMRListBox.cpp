/*
 * Puts a Qt list widget behind the calls of a Windows-style list box and carries its contents back
 * to the owning control's model at the end. Text, selection, item data and check state live in the
 * list items themselves, the last two under separate roles. Calls that insert, delete, clear or
 * select open a ProgrammaticChange scope, which the selection handler reads so that only the
 * user's changes are reported. A released left button is reported separately, through the model.
 */
#include "desktop/screens/editor/windows/lists/CPMRListBox.h"

#include "desktop/screens/editor/core/controls/ControlColours.h"
#include "desktop/screens/editor/core/controls/ControlMessages.h"

#include "project/screens/controls/CPMRCtrlListBox.h"
#include "project/screens/controls/CPMRListBoxItem.h"
#include "project/screens/drawing/ScreenSystemMetrics.h"

#include <QMouseEvent>
#include <QScrollBar>

namespace pm {

namespace {

// Item data occupies Qt::UserRole, so the check state takes the next role. Qt's own check role
// stays unset, and the view therefore draws no check box of its own.
constexpr int kCheckRole = Qt::UserRole + 1;

} // namespace

CPMRListBox::CPMRListBox()
{
    const WindowColours defaults = DefaultWindowColours(WindowKind::List, false);
    m_background = defaults.background;
    m_textColour = defaults.text;
    setUniformItemSizes(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    applyPalette();
    QObject::connect(this, &QListWidget::itemSelectionChanged, this, [this] {
        if (!Programmatic() && Reporting())
            ControlMessages::Deliver(m_owner, ControlMessages::ListSelection(m_owner->GetID()));
    });
}

void CPMRListBox::OnCreate(const WindowCreateParams &)
{
    // GetCurSel reads this mode back to decide whether the selected or the current row is the
    // answer.
    setSelectionMode((m_style & LBS_EXTENDEDSEL) ? QAbstractItemView::ExtendedSelection
                                                 : QAbstractItemView::SingleSelection);
    setVerticalScrollBarPolicy((m_style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded
                                                      : Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy((m_style & WS_HSCROLL) ? Qt::ScrollBarAsNeeded
                                                        : Qt::ScrollBarAlwaysOff);
    setFrameShape((m_style & WS_BORDER) ? QFrame::Box : QFrame::NoFrame);
}

void CPMRListBox::applyPalette()
{
    QPalette p = palette();
    p.setColor(QPalette::Text, ToQColor(m_textColour));
    // The background from SetColours is stored but not shown until SetBackgroundBrush has set
    // m_brush; until then the default list background is used.
    p.setColor(QPalette::Base,
               ToQColor(m_brush ? m_background
                                : DefaultWindowColours(WindowKind::List, false).background));
    p.setColor(QPalette::Highlight, ToQColor(GetSysColor(COLOR_HIGHLIGHT)));
    p.setColor(QPalette::HighlightedText, ToQColor(GetSysColor(COLOR_HIGHLIGHTTEXT)));
    setPalette(p);
}

void CPMRListBox::SetColours(Colour background, Colour text)
{
    m_background = background;
    m_textColour = text;
    applyPalette();
}

void CPMRListBox::SetBackgroundBrush(Colour colour)
{
    m_background = colour;
    m_brush = true;
    applyPalette();
}

int CPMRListBox::AddString(std::string_view text)
{
    if (!(m_style & LBS_SORT))
        return InsertString(-1, text);
    const QString q = toQString(text);
    int at = 0;
    // The comparison ignores case and steps past equal texts: "b" added to "A", "B", "C" goes to
    // index 2. The entries must already be in order.
    while (at < count() && QString::compare(item(at)->text(), q, Qt::CaseInsensitive) <= 0)
        ++at;
    return InsertString(at, text);
}

int CPMRListBox::InsertString(int index, std::string_view text)
{
    const ProgrammaticChange change(*this);
    // A negative or too large index appends, and the caller gets back the index really used. The
    // widget owns the entry once it is inserted.
    if (index < 0 || index > count())
        index = count();
    auto *entry = new QListWidgetItem(toQString(text));
    entry->setData(Qt::UserRole, QVariant::fromValue<qulonglong>(0));
    entry->setData(kCheckRole, 0);
    insertItem(index, entry);
    return index;
}

int CPMRListBox::DeleteString(int index)
{
    if (index < 0 || index >= count())
        return kListError;
    const ProgrammaticChange change(*this);
    // takeItem hands ownership back, so the entry has to be deleted here. The result is the number
    // of entries left.
    delete takeItem(index);
    return count();
}

std::string CPMRListBox::GetText(int index) const
{
    const QListWidgetItem *entry = item(index);
    return entry ? toUtf8(entry->text()) : std::string();
}

void CPMRListBox::ResetContent()
{
    const ProgrammaticChange change(*this);
    clear();
}

int CPMRListBox::GetSel(int index) const
{
    const QListWidgetItem *entry = item(index);
    if (!entry)
        return kListError;
    return entry->isSelected() ? 1 : 0;
}

void CPMRListBox::SetSel(int index, bool selected)
{
    const ProgrammaticChange change(*this);
    // Index -1 addresses every entry; any other index without an entry changes nothing.
    if (index == -1) {
        for (int i = 0; i < count(); ++i)
            item(i)->setSelected(selected);
        return;
    }
    if (QListWidgetItem *entry = item(index))
        entry->setSelected(selected);
}

void CPMRListBox::SetCurSel(int index)
{
    const ProgrammaticChange change(*this);
    // Clearing the selection leaves Qt's current row where it was, which is why GetCurSel does not
    // rely on it in single selection.
    if (index < 0 || index >= count()) {
        clearSelection();
        return;
    }
    setCurrentRow(index);
}

int CPMRListBox::GetCurSel() const
{
    // With row 2 current and the selection cleared, single selection gives kListError, not 2. In
    // extended selection the current row is returned whether or not it is selected.
    if (selectionMode() == QAbstractItemView::SingleSelection) {
        const QList<QListWidgetItem *> selected = selectedItems();
        return selected.isEmpty() ? kListError : row(selected.front());
    }
    return currentRow();
}

void CPMRListBox::SetItemData(int index, std::uintptr_t data)
{
    if (QListWidgetItem *entry = item(index))
        entry->setData(Qt::UserRole, QVariant::fromValue<qulonglong>(data));
}

std::uintptr_t CPMRListBox::GetItemData(int index) const
{
    const QListWidgetItem *entry = item(index);
    return entry ? static_cast<std::uintptr_t>(entry->data(Qt::UserRole).toULongLong()) : 0;
}

void CPMRListBox::SetCheck(int index, int state)
{
    if (QListWidgetItem *entry = item(index)) {
        entry->setData(kCheckRole, state);
        viewport()->update();
    }
}

int CPMRListBox::GetCheck(int index) const
{
    const QListWidgetItem *entry = item(index);
    return entry ? entry->data(kCheckRole).toInt() : 0;
}

void CPMRListBox::UpdateHorizontalExtent()
{
    // The view's extent follows its items' widths.
    doItemsLayout();
    updateGeometries();
}

void CPMRListBox::ReportItem(int index)
{
    if (auto *model = dynamic_cast<CPMRCtrlListBox *>(m_owner))
        model->NotifyItemChange(index, kMsgClick);
}

void CPMRListBox::mousePressEvent(QMouseEvent *event)
{
    // The base class would clear the selection on a press over empty space, so such a press only
    // takes the focus.
    if (!indexAt(event->position().toPoint()).isValid()) {
        setFocus(Qt::MouseFocusReason);
        return;
    }
    QListWidget::mousePressEvent(event);
}

void CPMRListBox::mouseReleaseEvent(QMouseEvent *event)
{
    // The base class goes first so that the selection is settled before the item is reported. The
    // item under the release counts, wherever the button went down.
    QListWidget::mouseReleaseEvent(event);
    if (!Reporting() || event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    const QModelIndex index = indexAt(at);
    if (index.isValid() && visualRect(index).contains(at))
        ReportItem(index.row());
}

void CPMRListBox::DestroyWindow()
{
    auto *model = dynamic_cast<CPMRCtrlListBox *>(m_owner);
    // The items are read here because they must still exist; the base call comes after. The
    // model's old items are replaced, not merged.
    if (IsWindow() && model) {
        // What the user left goes back into the model.
        model->m_Items.clear();
        for (int i = 0; i < count(); ++i) {
            auto entry = std::make_unique<CPMRListBoxItem>();
            entry->m_Text = GetText(i);
            entry->m_Selected = GetSel(i) > 0 ? 1 : 0;
            entry->m_Checked = Kind() == WindowKind::CheckList ? GetCheck(i) : 0;
            const std::uintptr_t data = GetItemData(i);
            // Item data is an index into m_Values, and 0, the value InsertString starts with,
            // means no value. With 3 values, data 1 and 2 are looked up, while 0 and 3 leave
            // m_Value as it was created.
            if (data != 0 && data < model->m_Values.size())
                entry->m_Value = model->m_Values[data];
            model->m_Items.push_back(std::move(entry));
        }
    }
    ScreenWidget::DestroyWindow();
}

} // namespace pm
