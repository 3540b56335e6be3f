/*
 * Lays out a property page of two labelled edits, one above the other. The edits start empty and
 * are the only place the page keeps the text, so whoever shows the page fills them and reads them
 * back.
 */
#include "desktop/settings/resources/dependencies/CDependencyPropsInfo.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

CDependencyPropsInfo::CDependencyPropsInfo(QWidget *parent)
    : CBWPropertyPage(parent), m_name(new QLineEdit(this)),
      m_description(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("DependencyPropsInfo"));
    setWindowTitle(QStringLiteral("Information"));
    m_name->setObjectName(QStringLiteral("Name"));
    m_description->setObjectName(QStringLiteral("Description"));
    auto *nameLabel = new QLabel(QStringLiteral("&Name:"), this);
    nameLabel->setBuddy(m_name);
    auto *descriptionLabel = new QLabel(QStringLiteral("&Description:"), this);
    descriptionLabel->setBuddy(m_description);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(nameLabel);
    layout->addWidget(m_name);
    layout->addWidget(descriptionLabel);
    // Only the description has a stretch factor, so it takes the spare height when the page grows.
    layout->addWidget(m_description, 1);
}
