#pragma once

#include <QDialog>

#include <string_view>

class CBuildConfig;
class CBuildConfigManager;
class QComboBox;

// Asks which build configuration to build when the project has several; the
// one chosen last is preselected.
class CSelectBuildConfiguration : public QDialog
{
    Q_OBJECT

public:
    CSelectBuildConfiguration(CBuildConfigManager &configurations, std::string_view initialName,
                              QWidget *parent = nullptr);

    QComboBox *Combo() const { return m_combo; }
    void accept() override;

    // The chosen configuration after OK; null before.
    CBuildConfig *m_pResult = nullptr;

private:
    CBuildConfigManager &m_configurations;
    QComboBox *m_combo;
};
