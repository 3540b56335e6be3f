#include "desktop/common/grid/CPMRXTPPropertyGridItemNumberSpin.h"

#include "desktop/common/core/grid/PropertyGridText.h"
#include "desktop/common/interaction/QtText.h"

#include <QLineEdit>
#include <QSpinBox>

#include <functional>
#include <limits>

namespace {

// The spin box of the item: any 32-bit number may be typed (the item moves it
// into its limits when the author is done), and a step goes to the item at once.
class GridSpinBox : public QSpinBox
{
public:
    GridSpinBox(QWidget *parent, std::function<void(QSpinBox &, int)> step)
        : QSpinBox(parent)
        , m_step(std::move(step))
    {
        setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        setFrame(false);
    }

    void stepBy(int steps) override { m_step(*this, steps); }

protected:
    StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }

private:
    std::function<void(QSpinBox &, int)> m_step;
};

} // namespace

CPMRXTPPropertyGridItemNumberSpin::CPMRXTPPropertyGridItemNumberSpin(std::string caption,
                                                                     std::int32_t number,
                                                                     std::int32_t *bound)
    : PropertyGridItem(std::move(caption), pm::formatGridNumber(number))
    , m_nNumber(number)
{
    if (bound)
        BindToNumber(bound);
}

void CPMRXTPPropertyGridItemNumberSpin::SetNumber(std::int32_t number)
{
    number = pm::clampGridNumber(number, m_nMin, m_nMax);
    if (number == m_nNumber)
        return;
    m_nNumber = number;
    if (m_pBound)
        *m_pBound = number;
    SetValue(pm::formatGridNumber(number));
}

void CPMRXTPPropertyGridItemNumberSpin::BindToNumber(std::int32_t *bound)
{
    m_pBound = bound;
    if (m_pBound)
        *m_pBound = m_nNumber;
}

void CPMRXTPPropertyGridItemNumberSpin::SetValueFromText(const std::string &text)
{
    SetNumber(pm::clampGridNumber(pm::parseGridNumber(text), m_nMin, m_nMax));
    // The text always shows the number, however it was typed.
    if (GetValue() != pm::formatGridNumber(m_nNumber))
        SetValue(pm::formatGridNumber(m_nNumber));
}

void CPMRXTPPropertyGridItemNumberSpin::OnSpin(int delta)
{
    const std::int32_t number =
        pm::clampGridNumber(std::int64_t(m_nNumber) + delta, m_nMin, m_nMax);
    if (number != m_nNumber)
        OnValueChanged(pm::formatGridNumber(number));
}

QWidget *CPMRXTPPropertyGridItemNumberSpin::CreateInplaceEditor(QWidget *parent)
{
    return new GridSpinBox(parent, [this](QSpinBox &spin, int steps) {
        // What was typed counts before the step.
        TakeEditorValue(&spin);
        OnSpin(steps);
    });
}

void CPMRXTPPropertyGridItemNumberSpin::SetEditorValue(QWidget *editor) const
{
    if (auto *spin = qobject_cast<QSpinBox *>(editor))
        spin->setValue(m_nNumber);
}

void CPMRXTPPropertyGridItemNumberSpin::TakeEditorValue(QWidget *editor)
{
    auto *spin = qobject_cast<QSpinBox *>(editor);
    if (!spin)
        return;
    const std::string text = pm::toUtf8(spin->text());
    const std::int32_t number = pm::clampGridNumber(pm::parseGridNumber(text), m_nMin, m_nMax);
    if (number != m_nNumber)
        OnValueChanged(text);
    else
        spin->setValue(m_nNumber); // a number beyond the limits typed: shown moved back
}
