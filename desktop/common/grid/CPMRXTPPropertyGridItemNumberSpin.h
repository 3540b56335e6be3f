#pragma once

#include "desktop/common/grid/PropertyGridItem.h"

#include <cstdint>

// A whole-number item with a spin button: the value shows as a decimal
// number, typed text is read as one, and both it and each spin step are moved
// into [m_nMin, m_nMax] unless both limits are 0 (no limits).
class CPMRXTPPropertyGridItemNumberSpin : public pm::PropertyGridItem
{
public:
    explicit CPMRXTPPropertyGridItemNumberSpin(std::string caption, std::int32_t number = 0,
                                               std::int32_t *bound = nullptr);

    std::int32_t m_nMin = 0;
    std::int32_t m_nMax = 0;

    std::int32_t GetNumber() const { return m_nNumber; }
    // Moved into the limits, written to the bound number and shown; nothing
    // happens when it is the current number.
    void SetNumber(std::int32_t number);
    void BindToNumber(std::int32_t *bound);
    // One spin step of `delta` from the current number, as the author spins.
    void OnSpin(int delta);

    void SetValueFromText(const std::string &text) override;
    QWidget *CreateInplaceEditor(QWidget *parent) override;
    void SetEditorValue(QWidget *editor) const override;
    void TakeEditorValue(QWidget *editor) override;

private:
    std::int32_t m_nNumber = 0;
    std::int32_t *m_pBound = nullptr;
};
