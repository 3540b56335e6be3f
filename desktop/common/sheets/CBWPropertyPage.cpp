/*
 * Lets a settings page find its sheet, refuse a field's value and fill its fields a single time.
 */
#include "desktop/common/sheets/CBWPropertyPage.h"

#include "desktop/common/interaction/MessageBoxes.h"
#include "desktop/common/sheets/CBWResizePropSheet.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>

CBWPropertyPage::CBWPropertyPage(QWidget *parent) : QWidget(parent) {}

CBWResizePropSheet *CBWPropertyPage::Sheet() const
{
    // The tab widget puts its pages inside a container of its own, so the sheet is a more distant
    // ancestor than the direct parent.
    for (QWidget *w = parentWidget(); w != nullptr; w = w->parentWidget()) {
        if (auto *sheet = qobject_cast<CBWResizePropSheet *>(w))
            return sheet;
    }
    return nullptr;
}

bool CBWPropertyPage::Refuse(QWidget *field, const QString &text, const QString &caption)
{
    pm::showMessageBox(window(), text, caption, pm::MessageIcon::Warning);
    if (field != nullptr) {
        field->setFocus(Qt::OtherFocusReason);
        if (auto *edit = qobject_cast<QLineEdit *>(field))
            edit->selectAll();
        else if (auto *spin = qobject_cast<QAbstractSpinBox *>(field))
            spin->selectAll();
        else if (auto *combo = qobject_cast<QComboBox *>(field); combo && combo->lineEdit())
            combo->lineEdit()->selectAll();
    }
    return false;
}

void CBWPropertyPage::initialiseOnce()
{
    if (m_initialised)
        return;
    // Set before the call, so that a nested activation from within `OnInitDialog` cannot run it
    // again.
    m_initialised = true;
    OnInitDialog();
}
