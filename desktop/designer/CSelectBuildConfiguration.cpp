/*
 * Lets the user pick one of the build configurations by name: the constructor fills a combo box in
 * the order of GetConfigs(), and accept() uses the chosen row as an index into that same list. The
 * list must therefore keep its order while the dialog is open.
 */
#include "desktop/designer/CSelectBuildConfiguration.h"

#include "program/InteractiveBuild.h"
#include "project/build/CBuildConfig.h"
#include "project/build/CBuildConfigManager.h"
#include "desktop/common/controls/DialogButtons.h"
#include "desktop/common/interaction/QtText.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

CSelectBuildConfiguration::CSelectBuildConfiguration(CBuildConfigManager &configurations,
                                                     std::string_view initialName,
                                                     QWidget *parent)
    : QDialog(parent), m_configurations(configurations), m_combo(new QComboBox(this))
{
    setWindowTitle(QStringLiteral("Select Build Configuration"));
    setObjectName(QStringLiteral("SelectBuildConfiguration"));
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(QStringLiteral("Which build configuration do you want to build?"), this);
    label->setBuddy(m_combo);
    layout->addWidget(label);
    m_combo->setObjectName(QStringLiteral("1046"));
    for (const auto &config : configurations.GetConfigs())
        m_combo->addItem(pm::toQString(config->m_Name));
    // With no configurations the box stays at index -1, so there is nothing to preselect.
    if (m_combo->count() > 0)
        m_combo->setCurrentIndex(pm::preselectedConfiguration(configurations, initialName));
    layout->addWidget(m_combo);
    auto *buttons = pm::newDialogButtons(*this);
    layout->addWidget(buttons);
}

void CSelectBuildConfiguration::accept()
{
    // With nothing selected OK does nothing and the dialog stays open.
    const int row = m_combo->currentIndex();
    const auto &list = m_configurations.GetConfigs();
    if (row < 0 || static_cast<std::size_t>(row) >= list.size())
        return;
    // The list's smart pointer keeps ownership; m_pResult only borrows the configuration, so the
    // caller must not delete it or use it after the list drops that entry.
    m_pResult = list[static_cast<std::size_t>(row)].get();
    QDialog::accept();
}
