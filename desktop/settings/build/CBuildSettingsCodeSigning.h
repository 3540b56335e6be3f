#pragma once

#include "desktop/settings/build/CBuildSettingsPage.h"

#include "desktop/settings/core/build/BuildPageRules.h"

class CPMREdit;
class QCheckBox;
class QComboBox;
class QLabel;
class QToolButton;

// The Code Signing page of Build Settings: whether the setup is signed, with
// which tool, certificate, private key (only "SignCode.exe" asks for one),
// time-stamp server, description and further arguments. The fields keep their
// values while signing is off. Nothing of this page is ever written to a log.
class CBuildSettingsCodeSigning : public CBuildSettingsPage
{
    Q_OBJECT

public:
    static constexpr char kHelpKey[] = "CODE_SIGNING";

    explicit CBuildSettingsCodeSigning(BuildSettingsShared &shared, QWidget *parent = nullptr);

    // The picker of one of the three files: it opens in the folder of the
    // last choice (else the documents folder) and remembers the new one.
    void OnBrowse(pm::CodeSigningFile file);

    QCheckBox *SignCheck() const { return m_sign; }
    QComboBox *ToolList() const { return m_tool; }
    CPMREdit *ToolEdit() const { return m_location; }
    CPMREdit *CertificateEdit() const { return m_certificate; }
    CPMREdit *PrivateKeyEdit() const { return m_privateKey; }
    QToolButton *PrivateKeyBrowse() const { return m_privateKeyBrowse; }
    CPMREdit *TimeStampEdit() const { return m_timeStamp; }
    CPMREdit *DescriptionEdit() const { return m_description; }
    CPMREdit *DescriptionUrlEdit() const { return m_descriptionUrl; }
    CPMREdit *ArgumentsEdit() const { return m_arguments; }

protected:
    void LoadPage(const CBuildConfig &config) override;
    void StorePage(CBuildConfig &config) override;
    void UpdateControls() override;

private:
    QCheckBox *m_sign;
    QComboBox *m_tool;
    CPMREdit *m_location;
    QToolButton *m_locationBrowse;
    CPMREdit *m_certificate;
    QToolButton *m_certificateBrowse;
    CPMREdit *m_privateKey;
    QToolButton *m_privateKeyBrowse;
    QLabel *m_privateKeyLabel;
    CPMREdit *m_timeStamp;
    CPMREdit *m_description;
    CPMREdit *m_descriptionUrl;
    CPMREdit *m_arguments;
    QWidget *m_fields;
};
