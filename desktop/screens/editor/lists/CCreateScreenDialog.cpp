#include "desktop/screens/editor/lists/CCreateScreenDialog.h"

#include "desktop/screens/editor/core/lists/ScreenListModel.h"
#include "desktop/common/interaction/MessageBoxes.h"
#include "desktop/common/interaction/QtText.h"
#include "desktop/common/controls/DialogButtons.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

CCreateScreenDialog::CCreateScreenDialog(QWidget *parent)
    : QDialog(parent), m_types(new QComboBox(this)), m_name(new QLineEdit(this))
{
    setObjectName(QStringLiteral("CreateScreenDialog"));
    setWindowTitle(QStringLiteral("New Screen"));
    m_types->setObjectName(QStringLiteral("ScreenType"));
    m_name->setObjectName(QStringLiteral("ScreenName"));
    std::vector<pm::NewScreenType> types(pm::kNewScreenTypes.begin(), pm::kNewScreenTypes.end());
    std::sort(types.begin(), types.end(), [](const auto &a, const auto &b) {
        return QString::fromLatin1(a.text).compare(QString::fromLatin1(b.text),
                                                   Qt::CaseInsensitive) < 0;
    });
    for (const pm::NewScreenType &type : types)
        m_types->addItem(QString::fromLatin1(type.text), type.type);
    m_types->setCurrentIndex(0);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Screen &type:"), m_types);
    form->addRow(QStringLiteral("Screen &ID:"), m_name);
    // OK, Cancel, and Help with F1 anywhere in the dialog.
    auto *buttons = pm::newDialogButtons(*this, "NEW_SCREEN");
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    setMinimumWidth(440);
}

int CCreateScreenDialog::exec()
{
    m_name->setText(pm::toQString(m_strName));
    m_name->selectAll();
    // The type comes first, as the dialog is read; the ID is ready to be typed over.
    m_types->setFocus();
    return QDialog::exec();
}

void CCreateScreenDialog::accept()
{
    const std::string name = pm::toUtf8(m_name->text());
    // A screen without a Name could not be told apart in its list, nor reached
    // by the scripts that jump to a screen by its Name.
    if (name.empty()) {
        pm::showNotice(this, QStringLiteral("Enter a screen ID."));
        m_name->setFocus();
        return;
    }
    if (std::find(m_UsedNames.begin(), m_UsedNames.end(), name) != m_UsedNames.end()) {
        pm::showMessageBox(
            this, QStringLiteral("That screen name already exists.  Choose a unique name"),
            windowTitle(), pm::MessageIcon::Warning);
        m_name->setFocus();
        m_name->selectAll();
        return;
    }
    m_strName = name;
    m_nType = m_types->currentData().toInt();
    QDialog::accept();
}
