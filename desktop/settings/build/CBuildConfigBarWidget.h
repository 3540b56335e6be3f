#pragma once

#include "desktop/settings/core/build/BuildConfigBar.h"

#include <QWidget>

class CBuildConfig;
class CBuildConfigManager;
class CBuildConfigSelectorCombo;
class QToolButton;

// What the configuration bar asks of the page it sits on.
class BuildConfigBarOwner
{
public:
    virtual ~BuildConfigBarOwner() = default;
    // The page's fields into `config`, unchecked.
    virtual void StoreToConfig(CBuildConfig &config) = 0;
    // The page's fields from `config` (none: the list is empty).
    virtual void LoadFromConfig(CBuildConfig *config) = 0;
    // The page's fields into `config`, then the page's check, as when the page
    // is left: false, after the page said why, keeps `config` on show.
    virtual bool CheckConfig(CBuildConfig &config) = 0;
};

// The bar at the top of every Build Settings page: the list of the project's
// configurations (sorted by name) and Add, Remove and Rename. The
// configurations change at once; renames and removals are recorded in the
// document's transactions and reach the items' configuration lists on OK only.
// Another configuration is shown only once the page accepted the one on show,
// as leaving the page or OK would check it.
class CBuildConfigBarWidget : public QWidget
{
    Q_OBJECT

public:
    CBuildConfigBarWidget(BuildConfigBarOwner &owner, CBuildConfigManager &configs,
                          CBuildConfigTransactionManager &transactions,
                          QWidget *parent = nullptr);

    // Refills the list and shows `config` (or the first entry), loading the page.
    void ShowConfig(CBuildConfig *config);
    // The configuration on show; null when the list is empty.
    CBuildConfig *ShownConfig() const { return m_shown; }

    void OnAddConfig();
    void OnRemoveConfig();
    void OnRenameConfig();

    CBuildConfigSelectorCombo *Combo() const { return m_combo; }
    QToolButton *AddButton() const { return m_add; }
    QToolButton *RemoveButton() const { return m_remove; }
    QToolButton *RenameButton() const { return m_rename; }

signals:
    // Another configuration is on show (also after Add and Remove).
    void shownConfigChanged(CBuildConfig *config);

private:
    void onChosen(CBuildConfig *config);
    void fillAndSelect(CBuildConfig *config);
    void setShown(CBuildConfig *config);

    BuildConfigBarOwner &m_owner;
    CBuildConfigManager &m_configs;
    pm::BuildConfigBar m_bar;
    CBuildConfigSelectorCombo *m_combo;
    QToolButton *m_add;
    QToolButton *m_remove;
    QToolButton *m_rename;
    CBuildConfig *m_shown = nullptr;
    bool m_selecting = false;
};
