/*
 * Gives preference pages their shared lifecycle and the helpers that move values between controls
 * and stored integers. A page starts as an empty widget, and its derived class builds the controls
 * when Create first runs. From then on HasWindow is true, which is how the dialog knows which
 * pages to save, check and notify. The pages keep a reference to one set of values, which must
 * outlive them.
 */
#include "desktop/preferences/CSAPrefsSubDlg.h"

#include "desktop/common/interaction/MessageBoxes.h"
#include "desktop/preferences/CIntegerEdit.h"
#include "desktop/preferences/core/PreferenceRules.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLayout>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

CSAPrefsSubDlg::CSAPrefsSubDlg(pm::PreferencePageValues &values, std::string helpKey,
                               QWidget *parent)
    : QWidget(parent), m_values(values), m_helpKey(std::move(helpKey))
{
}

void CSAPrefsSubDlg::Create()
{
    if (m_created)
        return;
    // Set before the controls are built, so a nested Create cannot build them twice.
    m_created = true;
    OnInitDialog();
}

void CSAPrefsSubDlg::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        // An ignored key event would travel on to the parent widget; accepting it ends it here.
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CSAPrefsSubDlg::setChecked(QAbstractButton *box, int value)
{
    // Any nonzero value checks the box, but checkedOf gives back only 0 or 1, so a stored 2 is
    // read back as 1.
    box->setChecked(value != 0);
}

int CSAPrefsSubDlg::checkedOf(const QAbstractButton *box)
{
    return box->isChecked() ? 1 : 0;
}

bool CSAPrefsSubDlg::readInteger(CIntegerEdit *edit, int &value)
{
    // On failure value keeps what it held; the user is told and the text is selected, ready to be
    // overtyped.
    if (edit->Value(value))
        return true;
    pm::showMessageBox(this, QString::fromLatin1(pm::kIntegerPrompt),
                       QString::fromLatin1(pm::kNoticeCaption), pm::MessageIcon::Warning);
    edit->Edit()->setFocus();
    edit->Edit()->selectAll();
    return false;
}

QToolButton *CSAPrefsSubDlg::browseButton(const QString &name, const QString &tip)
{
    auto *button = new QToolButton(this);
    button->setObjectName(name);
    button->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    button->setIconSize(QSize(16, 16));
    button->setToolTip(tip);
    return button;
}

QButtonGroup *CSAPrefsSubDlg::radioGroup(QLayout *layout, const QString &title,
                                         const QString &name, const QStringList &texts)
{
    auto *box = new QGroupBox(title, this);
    auto *column = new QVBoxLayout(box);
    auto *group = new QButtonGroup(box);
    for (int i = 0; i < texts.size(); ++i) {
        auto *radio = new QRadioButton(texts[i], box);
        radio->setObjectName(name + QString::number(i));
        // The button's id is its position in texts, the same number that ends its object name.
        // setRadio and radioIndex rely on it.
        group->addButton(radio, i);
        column->addWidget(radio);
    }
    layout->addWidget(box);
    return group;
}

void CSAPrefsSubDlg::setRadio(QButtonGroup *group, int index)
{
    if (QAbstractButton *button = group->button(index)) {
        button->setChecked(true);
        return;
    }
    // No radio for the value: none is checked.
    group->setExclusive(false);
    // An exclusive group does not let its checked button be cleared, so exclusivity is off during
    // this loop. Value 5 in a group of three ends up here, and radioIndex then gives -1.
    for (QAbstractButton *button : group->buttons())
        button->setChecked(false);
    group->setExclusive(true);
}

int CSAPrefsSubDlg::radioIndex(const QButtonGroup *group)
{
    return group->checkedId();
}
