/*
 * Lists the manager's configurations sorted by name and keeps each one's pointer as item data, so
 * an index leads straight to the object. Control reaches the owner through two signals: storePage
 * before the list opens, and loadPage after a choice, whether made by the user or by the Select
 * methods. Filling the list emits neither.
 */
#include "desktop/common/conditions/CBuildConfigSelectorCombo.h"

#include "desktop/common/interaction/QtText.h"

#include "foundation/text/CaseFold.h"
#include "project/build/CBuildConfigManager.h"

#include <algorithm>
#include <vector>

CBuildConfigSelectorCombo::CBuildConfigSelectorCombo(QWidget *parent) : QComboBox(parent)
{
    setEditable(false);
    // activated comes only from the user's choice, not from setCurrentIndex, so selectAndLoad has
    // to emit loadPage itself.
    connect(this, &QComboBox::activated, this, [this](int index) {
        emit loadPage(ConfigAt(index));
    });
}

void CBuildConfigSelectorCombo::SetConfigManager(CBuildConfigManager *configs)
{
    m_configs = configs;
    FillConfigs();
}

void CBuildConfigSelectorCombo::FillConfigs()
{
    clear();
    if (m_configs == nullptr)
        return;
    std::vector<CBuildConfig *> sorted;
    for (const auto &config : m_configs->GetConfigs())
        sorted.push_back(config.get());
    // Names that differ only in case compare equal and keep the manager's order.
    std::stable_sort(sorted.begin(), sorted.end(), [](CBuildConfig *a, CBuildConfig *b) {
        return pm::compareLowerCase(a->m_Name, b->m_Name) < 0;
    });
    // The entries do not own the configurations: after one is deleted the list must be refilled,
    // or its pointer dangles.
    for (CBuildConfig *config : sorted)
        addItem(pm::toQString(config->m_Name), QVariant::fromValue(static_cast<void *>(config)));
    setCurrentIndex(count() > 0 ? 0 : -1);
}

CBuildConfig *CBuildConfigSelectorCombo::ConfigAt(int index) const
{
    if (index < 0 || index >= count())
        return nullptr;
    return static_cast<CBuildConfig *>(itemData(index).value<void *>());
}

CBuildConfig *CBuildConfigSelectorCombo::GetSelectedConfig() const
{
    return ConfigAt(currentIndex());
}

void CBuildConfigSelectorCombo::selectAndLoad(int index)
{
    setCurrentIndex(index);
    emit loadPage(GetSelectedConfig());
}

void CBuildConfigSelectorCombo::SelectConfig(CBuildConfig *config)
{
    if (config == nullptr || count() == 0)
        return;
    int found = 0;
    for (int i = 0; i < count(); ++i) {
        if (ConfigAt(i) == config)
            found = i;
    }
    selectAndLoad(found);
}

void CBuildConfigSelectorCombo::SelectConfigByName(std::string_view name)
{
    int found = 0;
    for (int i = 0; i < count(); ++i) {
        const CBuildConfig *config = ConfigAt(i);
        if (config != nullptr && pm::equalsNoCase(config->m_Name, name))
            found = i;
    }
    selectAndLoad(found);
}

void CBuildConfigSelectorCombo::showPopup()
{
    // Must come before the popup: once the user has chosen, GetSelectedConfig gives the new
    // configuration, and the old page would be stored into that.
    emit storePage(GetSelectedConfig());
    QComboBox::showPopup();
}
