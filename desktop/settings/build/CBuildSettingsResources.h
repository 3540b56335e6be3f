#pragma once

#include "desktop/settings/build/CBuildSettingsPage.h"

#include <array>

class CPMREdit;
class QCheckBox;
class QToolButton;

// The Resources page of Build Settings: the setup's own icon and the version
// information stamped into it. The fields keep their values while their box
// is cleared; the custom icon needs its file before the page can be left.
class CBuildSettingsResources : public CBuildSettingsPage
{
    Q_OBJECT

public:
    static constexpr char kHelpKey[] = "BUILD_RESOURCES";

    // The version fields, in the order of the page.
    enum VersionField {
        FileVersion,
        ProductVersion,
        Comments,
        CompanyName,
        ProductName,
        InternalName,
        FileDescription,
        Copyright,
        Trademarks,
        PrivateBuild,
        SpecialBuild,
        VersionFieldCount
    };

    explicit CBuildSettingsResources(BuildSettingsShared &shared, QWidget *parent = nullptr);

    void OnBrowseIcon();

    QCheckBox *CustomIconCheck() const { return m_customIcon; }
    CPMREdit *IconEdit() const { return m_iconFile; }
    QToolButton *IconBrowse() const { return m_iconBrowse; }
    QCheckBox *VersionCheck() const { return m_stamp; }
    CPMREdit *VersionEdit(VersionField field) const { return m_version[field]; }

protected:
    void LoadPage(const CBuildConfig &config) override;
    void StorePage(CBuildConfig &config) override;
    bool ValidatePage(const CBuildConfig &config) override;
    void UpdateControls() override;

private:
    QCheckBox *m_customIcon;
    QWidget *m_iconFields;
    CPMREdit *m_iconFile;
    QToolButton *m_iconBrowse;
    QCheckBox *m_stamp;
    QWidget *m_versionFields;
    std::array<CPMREdit *, VersionFieldCount> m_version{};
};
