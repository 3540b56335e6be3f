#pragma once

#include "desktop/settings/build/CBuildSettingsPage.h"

#include <cstdint>

class CPMREdit;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QToolButton;

// The Setup File page of Build Settings: where the setup goes and its name
// (checked with the configuration's constants expanded), how it is split into
// segments, how it is compressed (type, dictionary and word size, threads),
// the target platform and whether the setup collects the user's information.
class CBldSettingsSetupFile : public CBuildSettingsPage
{
    Q_OBJECT

public:
    static constexpr char kHelpKey[] = "SETUP_FILE";

    explicit CBldSettingsSetupFile(BuildSettingsShared &shared, QWidget *parent = nullptr);

    void OnInitDialog() override;

    CPMREdit *OutputFolderEdit() const { return m_outputFolder; }
    QToolButton *BrowseButton() const { return m_browse; }
    CPMREdit *FileNameEdit() const { return m_fileName; }
    QButtonGroup *SegmentButtons() const { return m_segments; }
    QLineEdit *CustomSizeEdit() const { return m_customSize; }
    QComboBox *CustomUnitList() const { return m_customUnit; }
    QButtonGroup *CompressionButtons() const { return m_compression; }
    QComboBox *DictionaryList() const { return m_dictionary; }
    QComboBox *WordSizeList() const { return m_wordSize; }
    QComboBox *ThreadList() const { return m_threads; }
    QButtonGroup *PlatformButtons() const { return m_platform; }
    QCheckBox *UserInfoCheck() const { return m_userInfo; }

    // Refills the thread list for the chosen type, keeping the count when the
    // type allows it, else the type's default.
    void FillCPUThreads();

protected:
    void LoadPage(const CBuildConfig &config) override;
    void StorePage(CBuildConfig &config) override;
    bool ValidatePage(const CBuildConfig &config) override;
    void UpdateControls() override;

private:
    void onCompressionChosen();
    void onBrowse();
    std::int64_t customSize() const;

    CPMREdit *m_outputFolder;
    QToolButton *m_browse;
    CPMREdit *m_fileName;
    QButtonGroup *m_segments;
    QLineEdit *m_customSize;
    QComboBox *m_customUnit;
    QButtonGroup *m_compression;
    QComboBox *m_dictionary;
    QComboBox *m_wordSize;
    QComboBox *m_threads;
    QButtonGroup *m_platform;
    QCheckBox *m_userInfo;
    int m_shownType = -1;
    // The author chose a segment button since the configuration was loaded.
    bool m_segmentsChosen = false;
};
