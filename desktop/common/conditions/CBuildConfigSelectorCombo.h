#pragma once

#include "project/build/CBuildConfig.h"

#include <QComboBox>

#include <string_view>

class CBuildConfigManager;

// The drop-down list of build configurations at the top of the build
// settings pages and of the choice of the configuration to build: one entry
// per configuration, sorted by name. It tells its owner when to store the
// page into the configuration shown (the list is about to open) and when to
// load the page from the configuration chosen.
class CBuildConfigSelectorCombo : public QComboBox
{
    Q_OBJECT

public:
    explicit CBuildConfigSelectorCombo(QWidget *parent = nullptr);

    // The project's configurations (the document's manager, which must
    // outlive the list or be replaced first); fills the list.
    void SetConfigManager(CBuildConfigManager *configs);
    // Empties the list, adds every configuration and selects the first entry.
    void FillConfigs();

    // The configuration of the selected entry; null when none is selected.
    CBuildConfig *GetSelectedConfig() const;
    // Selects the last entry of that configuration, or the first entry when
    // none is, and tells the owner to load it. Nothing with no configuration
    // given or an empty list.
    void SelectConfig(CBuildConfig *config);
    // Selects the last entry whose name equals `name` without regard to case,
    // or the first entry when none does, and tells the owner to load it (with
    // no configuration when the list is empty).
    void SelectConfigByName(std::string_view name);

    CBuildConfig *ConfigAt(int index) const;

    // The list opens: the owner stores the page first.
    void showPopup() override;

signals:
    // The list is about to open: store the page into this configuration.
    void storePage(CBuildConfig *config);
    // Another configuration was chosen: load the page from it.
    void loadPage(CBuildConfig *config);

private:
    void selectAndLoad(int index);

    CBuildConfigManager *m_configs = nullptr;
};
