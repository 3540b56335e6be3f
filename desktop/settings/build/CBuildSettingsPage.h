#pragma once

#include "desktop/common/sheets/CBWPropertyPage.h"
#include "desktop/settings/build/CBuildConfigBarWidget.h"

#include <functional>
#include <string>

class CBuildConfig;
class CBuildConfigManager;
class CBuildConfigTransactionManager;
class QVBoxLayout;

// What the pages of one run of the Build Settings sheet share: the project's
// configurations they edit in place (the sheet's runner keeps them for
// Cancel), the record of their renames and removals, the design-time
// constants of a configuration applied to a text, and the configuration shown
// last, which every page opens on.
struct BuildSettingsShared
{
    using ConstantsExpander =
        std::function<std::string(const CBuildConfig &config, const std::string &text)>;

    CBuildConfigManager &configs;
    CBuildConfigTransactionManager &transactions;
    ConstantsExpander expandConstants;
    CBuildConfig *current = nullptr;
};

// A page of the Build Settings sheet: the configuration bar at its top and the
// fields of the configuration chosen there below it.
// - Becoming active, the page fills the bar and shows the sheet's current
//   configuration.
// - Left (another page, or OK), it makes the configuration on show the
//   sheet's current one, stores its fields into it and checks them; a refusal
//   keeps the page. Choosing another configuration in the bar does the same.
// - The fields go into the configuration before the bar's list opens and
//   before Add, Rename and the page's own commands.
class CBuildSettingsPage : public CBWPropertyPage, protected BuildConfigBarOwner
{
    Q_OBJECT

public:
    explicit CBuildSettingsPage(BuildSettingsShared &shared, QWidget *parent = nullptr);

    void OnSetActive() override;
    bool OnKillActive() override;

    CBuildConfigBarWidget *ConfigBar() const { return m_bar; }
    // The configuration on show; null when there is none.
    CBuildConfig *SelectedConfig() const { return m_bar->ShownConfig(); }

protected:
    // The page's fields below the bar.
    QVBoxLayout *FieldsLayout() const { return m_fields; }
    CBuildConfigManager &Configs() const { return m_shared.configs; }
    // The text with the design-time constants of the configuration expanded.
    std::string ExpandConstants(const CBuildConfig &config, const std::string &text) const;

    // The page's own exchange with a configuration, and its check (false after
    // `Refuse` said why). `UpdateControls` runs after every load.
    virtual void LoadPage(const CBuildConfig &config) = 0;
    virtual void StorePage(CBuildConfig &config) = 0;
    virtual bool ValidatePage(const CBuildConfig &config)
    {
        (void)config;
        return true;
    }
    virtual void UpdateControls() {}
    // The fields into the configuration on show (what a page command does first).
    void StoreShown();

    // BuildConfigBarOwner
    void StoreToConfig(CBuildConfig &config) override;
    void LoadFromConfig(CBuildConfig *config) override;
    bool CheckConfig(CBuildConfig &config) override;

private:
    BuildSettingsShared &m_shared;
    CBuildConfigBarWidget *m_bar;
    QVBoxLayout *m_fields;
};
