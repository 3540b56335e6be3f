/*
 * Connects the configuration bar with the fields of a page. The bar reaches the page through
 * StoreToConfig, LoadFromConfig and CheckConfig, which hand on to the page's own StorePage,
 * LoadPage and ValidatePage. The shared current configuration links the pages: OnKillActive sets
 * it and the next page's OnSetActive shows it.
 */
#include "desktop/settings/build/CBuildSettingsPage.h"

#include "project/build/CBuildConfig.h"

#include <QVBoxLayout>

CBuildSettingsPage::CBuildSettingsPage(BuildSettingsShared &shared, QWidget *parent)
    : CBWPropertyPage(parent), m_shared(shared),
      m_bar(new CBuildConfigBarWidget(*this, shared.configs, shared.transactions, this)),
      m_fields(new QVBoxLayout)
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_bar);
    layout->addLayout(m_fields, 1);
    // A configuration removed here must never stay the sheet's current one.
    connect(m_bar, &CBuildConfigBarWidget::shownConfigChanged, this,
            [this](CBuildConfig *config) { m_shared.current = config; });
}

void CBuildSettingsPage::OnSetActive()
{
    m_bar->ShowConfig(m_shared.current);
}

bool CBuildSettingsPage::OnKillActive()
{
    CBuildConfig *config = SelectedConfig();
    if (config == nullptr)
        return true;
    m_shared.current = config;
    return CheckConfig(*config);
}

void CBuildSettingsPage::StoreShown()
{
    if (CBuildConfig *config = SelectedConfig())
        StorePage(*config);
}

void CBuildSettingsPage::StoreToConfig(CBuildConfig &config)
{
    StorePage(config);
}

void CBuildSettingsPage::LoadFromConfig(CBuildConfig *config)
{
    if (config != nullptr)
        LoadPage(*config);
    // Runs for a null configuration too, so that a page can disable what needs one.
    UpdateControls();
}

bool CBuildSettingsPage::CheckConfig(CBuildConfig &config)
{
    // Storing comes first because ValidatePage reads the configuration, not the widgets; refused
    // values are therefore already stored.
    StorePage(config);
    return ValidatePage(config);
}

std::string CBuildSettingsPage::ExpandConstants(const CBuildConfig &config,
                                                const std::string &text) const
{
    // Calling an empty std::function would throw, so without an expander the text is returned
    // unchanged.
    return m_shared.expandConstants ? m_shared.expandConstants(config, text) : text;
}
