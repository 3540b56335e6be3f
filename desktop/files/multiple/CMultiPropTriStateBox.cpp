/*
 * Translates between a holder's on, off and mixed states and Qt's check states. The holder changes
 * only when Store is called, so clicks alone do not affect it.
 */
#include "desktop/files/multiple/CMultiPropTriStateBox.h"

#include "desktop/files/core/multiple/CMultiPropCheckbox.h"

CMultiPropTriStateBox::CMultiPropTriStateBox(const QString &text, CMultiPropCheckbox *holder,
                                       QWidget *parent)
    : QCheckBox(text, parent), m_holder(holder)
{
    setTristate(true);
}

void CMultiPropTriStateBox::Load()
{
    switch (m_holder->m_nState) {
    case CMultiPropCheckbox::On:
        setCheckState(Qt::Checked);
        break;
    case CMultiPropCheckbox::Mixed:
        setCheckState(Qt::PartiallyChecked);
        break;
    // Off and any unrecognised state show as cleared, and Store would then write Off.
    default:
        setCheckState(Qt::Unchecked);
        break;
    }
}

void CMultiPropTriStateBox::Store()
{
    switch (checkState()) {
    case Qt::Checked:
        m_holder->m_nState = CMultiPropCheckbox::On;
        break;
    case Qt::PartiallyChecked:
        m_holder->m_nState = CMultiPropCheckbox::Mixed;
        break;
    default:
        m_holder->m_nState = CMultiPropCheckbox::Off;
        break;
    }
}

// Replaces Qt's own order, which goes from cleared to mixed to checked, so that a first click on a
// cleared box checks it.
void CMultiPropTriStateBox::nextCheckState()
{
    switch (checkState()) {
    case Qt::Unchecked:
        setCheckState(Qt::Checked);
        break;
    case Qt::Checked:
        setCheckState(Qt::PartiallyChecked);
        break;
    default:
        setCheckState(Qt::Unchecked);
        break;
    }
}
