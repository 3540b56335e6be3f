/*
 * Puts a Qt combo box behind the calls of a Windows-style combo box and tells the owning control
 * what the user picks or types. Both reports go out through ControlMessages, and only while
 * Reporting() holds. Inserting, selecting and clearing from the program raise m_programmatic
 * around the Qt call; the index handler then drops the change unless the selection became empty. A
 * height given from outside covers the field and the drop-down list together, so it is split
 * before it reaches Qt.
 */
#include "desktop/screens/editor/windows/lists/CPMRComboBox.h"

#include "desktop/screens/editor/core/controls/ControlColours.h"
#include "desktop/screens/editor/core/controls/ControlMessages.h"

#include "project/screens/controls/CPMRCtrlComboBox.h"

#include <QLineEdit>
#include <QPaintEvent>
#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace pm {

namespace {

constexpr int kFieldBorder = 6;
// How far beyond the part painted a box too large to draw whole is drawn, so
// that the edges it is cut at (its frame, its arrow, the end of its elided
// text) lie outside what is shown.
constexpr int kShownMargin = 256;

} // namespace

CPMRComboBox::CPMRComboBox()
{
    const WindowColours defaults = DefaultWindowColours(WindowKind::ComboBox, false);
    m_background = defaults.background;
    m_textColour = defaults.text;
    setInsertPolicy(QComboBox::NoInsert);
    setDuplicatesEnabled(true);
    applyPalette();
    QObject::connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (m_programmatic == 0 || index < 0)
            reportSelection(index);
    });
}

void CPMRComboBox::OnCreate(const WindowCreateParams &params)
{
    // CBS_DROPDOWNLIST contains the bit of CBS_DROPDOWN and one more, so it serves as the mask:
    // with the Win32 values, 2 & 3 = 2 is editable and 3 & 3 = 3 is not.
    const bool editable = (m_style & CBS_DROPDOWNLIST) == CBS_DROPDOWN;
    setEditable(editable);
    if (editable) {
        // An editable Qt combo box brings its own completer, which would fill in text the user did
        // not type.
        setCompleter(nullptr);
        // textEdited fires for the user's typing only, so the setEditText call in SetWindowText
        // reports nothing.
        QObject::connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString &text) {
            if (Reporting())
                ControlMessages::Deliver(
                    m_owner, ControlMessages::TextChanged(m_owner->GetID(), toUtf8(text)));
        });
    }
    MoveWindow(params.rect, false);
}

void CPMRComboBox::paintEvent(QPaintEvent *event)
{
    // The part to paint lies within what the windows above show of the box.
    const QRect reach =
        event->rect().adjusted(-kShownMargin, -kShownMargin, kShownMargin, kShownMargin);
    // A box that fits within reach paints normally. For a part at x 1000 to 1099 of a box 5000
    // wide, reach is 744 to 1355 and the option rectangle is cut to that.
    if (reach.contains(rect())) {
        QComboBox::paintEvent(event);
        return;
    }
    // As the box paints itself, its whole size cut to the part within reach.
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.rect &= reach;
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    if (currentIndex() < 0 && !placeholderText().isEmpty()) {
        option.palette.setBrush(QPalette::ButtonText, option.palette.placeholderText());
        option.currentText = placeholderText();
    }
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

void CPMRComboBox::reportSelection(int index)
{
    if (!Reporting())
        return;
    if (auto *model = dynamic_cast<CPMRCtrlComboBox *>(m_owner))
        model->EmptyCtrlNotifyHook(0);
    ControlMessages::Deliver(
        m_owner, ControlMessages::ComboSelection(m_owner->GetID(), index, GetLBText(index)));
}

void CPMRComboBox::applyPalette()
{
    QPalette p = palette();
    p.setColor(QPalette::Text, ToQColor(m_textColour));
    p.setColor(QPalette::ButtonText, ToQColor(m_textColour));
    p.setColor(QPalette::Base, ToQColor(m_background));
    setPalette(p);
}

void CPMRComboBox::SetColours(Colour background, Colour text)
{
    m_background = background;
    m_textColour = text;
    applyPalette();
}

void CPMRComboBox::SetBackgroundBrush(Colour colour)
{
    m_background = colour;
    applyPalette();
}

int CPMRComboBox::AddString(std::string_view text)
{
    if (!(m_style & CBS_SORT))
        return InsertString(-1, text);
    const QString q = toQString(text);
    int at = 0;
    // Equal texts are passed over, so a new one lands after them: "Banana" added to "Apple",
    // "banana", "Cherry" goes to index 2. This relies on the items being in order already.
    while (at < count() && QString::compare(itemText(at), q, Qt::CaseInsensitive) <= 0)
        ++at;
    return InsertString(at, text);
}

int CPMRComboBox::InsertString(int index, std::string_view text)
{
    // Qt may select the first item put into an empty box by itself; the counter keeps that from
    // being reported as the user's choice.
    ++m_programmatic;
    if (index < 0 || index > count())
        index = count();
    insertItem(index, toQString(text), QVariant::fromValue<qulonglong>(0));
    --m_programmatic;
    return index;
}

int CPMRComboBox::FindStringExact(int startAfter, std::string_view text) const
{
    const int n = count();
    if (n == 0)
        return kComboError;
    const QString q = toQString(text);
    // The search begins after startAfter, wraps round and compares startAfter itself last: with 4
    // items and startAfter 2 the order is 3, 0, 1, 2.
    const int first = (startAfter < 0 || startAfter >= n) ? 0 : startAfter + 1;
    for (int k = 0; k < n; ++k) {
        const int i = (first + k) % n;
        if (QString::compare(itemText(i), q, Qt::CaseInsensitive) == 0)
            return i;
    }
    return kComboError;
}

std::string CPMRComboBox::GetLBText(int index) const
{
    if (index < 0 || index >= count())
        return {};
    return toUtf8(itemText(index));
}

int CPMRComboBox::SetCurSel(int index)
{
    const bool valid = index >= 0 && index < count();
    ++m_programmatic;
    // An invalid index clears the selection, and that change to -1 is reported even though the
    // counter is raised.
    setCurrentIndex(valid ? index : -1);
    --m_programmatic;
    return valid ? index : kComboError;
}

void CPMRComboBox::SetItemData(int index, std::uintptr_t data)
{
    if (index >= 0 && index < count())
        setItemData(index, QVariant::fromValue<qulonglong>(data));
}

std::uintptr_t CPMRComboBox::GetItemData(int index) const
{
    if (index < 0 || index >= count())
        return 0;
    return static_cast<std::uintptr_t>(itemData(index).toULongLong());
}

int CPMRComboBox::GetItemHeight(int) const
{
    return fontMetrics().height() + 2;
}

void CPMRComboBox::ResetContent()
{
    ++m_programmatic;
    clear();
    --m_programmatic;
}

void CPMRComboBox::SetEditSel(int start, int end)
{
    if (QLineEdit *edit = lineEdit()) {
        // A negative start drops the selection and a negative end means the end of the text: with
        // 8 characters, start 3 and end -1 select 5, while end 6 selects 3.
        if (start < 0)
            edit->deselect();
        else
            edit->setSelection(start, end < 0 ? static_cast<int>(edit->text().size()) - start
                                              : end - start);
    }
}

void CPMRComboBox::SetWindowText(std::string_view text)
{
    m_text = std::string(text);
    if (isEditable())
        setEditText(toQString(text));
}

std::string CPMRComboBox::GetWindowText() const
{
    return toUtf8(currentText());
}

// With a font height of 14 an item takes 16 and the field 22; asked for 120, the remaining 98 give
// 6 visible items. A height that leaves nothing for the list keeps the previous item count.
int CPMRComboBox::fieldHeight(int askedHeight)
{
    const int field = GetItemHeight(-1) + kFieldBorder;
    const int listHeight = askedHeight - field;
    if (listHeight > 0)
        setMaxVisibleItems(std::max(1, listHeight / std::max(1, GetItemHeight(0))));
    return field;
}

void CPMRComboBox::MoveWindow(const Rect &rect, bool repaint)
{
    setGeometry(rect.left, rect.top, rect.width(), fieldHeight(rect.height()));
    if (repaint)
        update();
}

void CPMRComboBox::SetWindowSize(int width, int height)
{
    resize(width, fieldHeight(height));
}

// Only the field is resized. The full height once asked for is not kept, so passing the current
// height to fieldHeight would derive a wrong item count.
void CPMRComboBox::OnFontChanged()
{
    resize(width(), GetItemHeight(-1) + kFieldBorder);
}

} // namespace pm
