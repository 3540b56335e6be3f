#pragma once

#include "desktop/common/sheets/CBWPropertyPage.h"

#include <cstdint>
#include <string>

class CDesignView;
class QGridLayout;
class QGroupBox;
class CPMREdit;
class QCheckBox;
class QLabel;
class QToolButton;

// What the Advanced pages of a file and of a folder reference share: copy
// options, install attributes, uninstall and registration options and the
// install order.
class CEntryAdvancedPage : public CBWPropertyPage
{
    Q_OBJECT

public:
    enum Flag { Compress, SupInUse, Protect, Backup, NoCRC, UseOrigAttr, ReadOnly, Archive,
                Hidden, System, NoRemove, Shared, RegOCX, RegTLB, RegTTF, FlagCount };

    void OnInitDialog() override;
    bool OnKillActive() override;

    QCheckBox *FlagBox(int flag) const { return m_boxes[flag]; }
    CPMREdit *InstallOrderEdit() const { return m_installOrder; }

    // The install attribute bits (0x01, 0x20, 0x02, 0x04) of the four boxes.
    std::uint32_t AttributeBits() const;
    // Sets the four attribute flags from `Attr`.
    void SetAttributeBits(std::uint32_t attributes);

    bool m_bFlags[FlagCount] = {};
    std::int32_t m_nInstallOrder = 0;
    bool m_bExternal = false;

protected:
    explicit CEntryAdvancedPage(bool folderReference, QWidget *parent);
    // The font row of the registration group (the file page's).
    virtual void AddFontRow(QGridLayout *grid, int row) { (void)grid; (void)row; }
    virtual bool CheckFont() { return true; }
    void UpdateAttributeState();

    QCheckBox *m_boxes[FlagCount];
    CPMREdit *m_installOrder;
    QGroupBox *m_registration;
};

// The Advanced page of one file's Properties sheet, with the font name and
// the scans of the file for a font name and for self-registration.
class CFilePropAdvanced : public CEntryAdvancedPage
{
    Q_OBJECT

public:
    explicit CFilePropAdvanced(QWidget *parent = nullptr);

    void OnInitDialog() override;
    void OnScanFont();
    void OnScanSelfRegistration();

    CPMREdit *FontNameEdit() const { return m_fontName; }
    QToolButton *FontScanButton() const { return m_fontScan; }
    QToolButton *RegistrationScanButton() const { return m_registrationScan; }

    std::string m_strFontName;
    std::string m_strFullName;
    CDesignView *m_pView = nullptr;

protected:
    void AddFontRow(QGridLayout *grid, int row) override;
    bool CheckFont() override;

private:
    void UpdateFontState();

    QLabel *m_fontLabel = nullptr;
    CPMREdit *m_fontName = nullptr;
    QToolButton *m_fontScan = nullptr;
    QToolButton *m_registrationScan = nullptr;
};

// The Advanced page of one folder reference's Properties sheet.
class CFolderPropAdvanced : public CEntryAdvancedPage
{
    Q_OBJECT

public:
    explicit CFolderPropAdvanced(QWidget *parent = nullptr);

    void OnInitDialog() override;
};
