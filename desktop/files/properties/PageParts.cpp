/*
 * Builds the small widgets that the entry pages have in common, so that fields with the same role
 * look and are named alike. The group builder makes its destination field through the edit builder
 * and fills its combo box from the shared list of modes. Parents own the widgets, and callers get
 * plain pointers to them.
 */
#include "desktop/files/properties/PageParts.h"

#include "desktop/common/controls/CPMREdit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QToolButton>

namespace pm::pages {

CPMREdit *makeEdit(QWidget *parent, const char *name, unsigned features)
{
    auto *edit = new CPMREdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    // Each flag is one bit of the mask: features 5 (1 + 4) turns on file path and variable
    // insertion and turns the other three off.
    edit->m_bInsertFilePath = (features & FilePath) != 0;
    edit->m_bInsertFolderPath = (features & FolderPath) != 0;
    edit->m_bInsertVariable = (features & Variable) != 0;
    edit->m_bInsertFileReference = (features & FileReference) != 0;
    edit->m_bSpellCheck = (features & SpellCheck) != 0;
    return edit;
}

QToolButton *makeToolButton(QWidget *parent, const char *name, const char *icon,
                            const QString &tooltip)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(QIcon::fromTheme(QString::fromLatin1(icon)));
    // A theme without this icon gives a null one; the dots keep the button from being blank.
    if (button->icon().isNull())
        button->setText(QStringLiteral("..."));
    button->setToolTip(tooltip);
    button->setAutoRaise(false);
    return button;
}

QGroupBox *makeDestinationGroup(QWidget *parent, CPMREdit *&destination, QComboBox *&overwrite,
                                unsigned features)
{
    auto *group = new QGroupBox(QStringLiteral("Destination"), parent);
    group->setObjectName(QStringLiteral("DestinationGroup"));
    auto *grid = new QGridLayout(group);
    // Both fields must exist before the labels below take them as buddies, which lets Alt+D and
    // Alt+O reach them.
    destination = makeEdit(group, "Destination", features);
    overwrite = new QComboBox(group);
    overwrite->setObjectName(QStringLiteral("Overwrite"));
    overwrite->addItems(overwriteModes());
    auto *destinationLabel = new QLabel(QStringLiteral("&Destination:"), group);
    destinationLabel->setBuddy(destination);
    auto *overwriteLabel = new QLabel(QStringLiteral("&Overwrite:"), group);
    overwriteLabel->setBuddy(overwrite);
    grid->addWidget(destinationLabel, 0, 0);
    grid->addWidget(destination, 0, 1);
    grid->addWidget(overwriteLabel, 1, 0);
    grid->addWidget(overwrite, 1, 1);
    grid->setColumnStretch(1, 1);
    return group;
}

QStringList overwriteModes()
{
    // A text's position here is its row in the overwrite box, so reordering the list changes what
    // a row index means.
    return {QStringLiteral("Overwrite if existing file is same or older"),
            QStringLiteral("Overwrite if existing file is older"),
            QStringLiteral("Always overwrite existing file"),
            QStringLiteral("Never overwrite existing file"),
            QStringLiteral("Ask the user")};
}

} // namespace pm::pages
