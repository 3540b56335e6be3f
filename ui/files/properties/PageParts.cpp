/*
 * Builds the small widgets that property pages have in common, supplies the fixed overwrite
 * choices and wraps the string conversions between std::string and QString. The functions keep no
 * state, and Qt's parent ownership frees the widgets they return.
 */
#include "ui/files/properties/PageParts.h"

#include "ui/common/controls/CPMREdit.h"
#include "ui/common/interaction/QtText.h"

#include <QIcon>
#include <QToolButton>

namespace pm::pages {

CPMREdit *makeEdit(QWidget *parent, const char *name, unsigned features)
{
    auto *edit = new CPMREdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    // Each flag is assigned, not only raised, so the mask replaces the edit's own defaults:
    // FilePath | Variable turns on those two and sets the other three to false.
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
    // A theme that lacks the icon yields a null QIcon; the dots keep the button from being blank.
    if (button->icon().isNull())
        button->setText(QStringLiteral("..."));
    button->setToolTip(tooltip);
    button->setAutoRaise(false);
    return button;
}

QStringList overwriteModes()
{
    return {QStringLiteral("Overwrite if existing file is same or older"),
            QStringLiteral("Overwrite if existing file is older"),
            QStringLiteral("Always overwrite existing file"),
            QStringLiteral("Never overwrite existing file"),
            QStringLiteral("Ask the user")};
}

QString text(const std::string &utf8)
{
    return pm::toQString(utf8);
}

std::string utf8(const QString &text)
{
    return pm::toUtf8(text);
}

} // namespace pm::pages
