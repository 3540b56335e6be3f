#pragma once

#include "desktop/screens/properties/items/CScreenPropsItemList.h"

class CNumberSpinEdit;
class CPMRScreenButtons;

namespace pm {
template <class Editor>
class ItemEditorAccessOf;
template <class Traits>
class ItemListEditor;
}

// The Settings page of a Buttons screen: its push buttons (at most six), each
// with the description beside it, and the size of every button (Height and
// Width, 1 to 500).
class CScreenPropsButtons : public CScreenPropsItemList
{
    Q_OBJECT

public:
    CScreenPropsButtons(LanguageChoice languages,
                        CPMRScreenButtons &screen, QWidget *parent = nullptr);

    CNumberSpinEdit *HeightEdit() const { return m_height; }
    CNumberSpinEdit *WidthEdit() const { return m_width; }

protected:
    void LoadOptions() override;
    bool StoreOptions() override;

private:
    using Access = pm::ItemEditorAccessOf<pm::ItemListEditor<pm::ButtonItems>>;
    Access &m_access;
    CNumberSpinEdit *m_height = nullptr;
    CNumberSpinEdit *m_width = nullptr;
};
