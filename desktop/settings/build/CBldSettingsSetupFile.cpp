/*
 * Lays out the output, segment, compression and platform fields of a build configuration and
 * carries them to and from it. Button ids and list data hold the very numbers the configuration
 * stores, so loading and storing need no translation table. OnInitDialog() has to fill the
 * dictionary and word size lists before LoadPage() can select in them. The thread list depends on
 * the compression type, and m_shownType remembers for which type it was last filled.
 * ValidatePage() reads the configuration, not the widgets, so StorePage() has to run first.
 */
#include "desktop/settings/build/CBldSettingsSetupFile.h"

#include "desktop/common/controls/CPMREdit.h"
#include "desktop/common/dialogs/CShellFolderDialog.h"
#include "desktop/common/interaction/QtText.h"
#include "desktop/settings/build/BuildPageFields.h"
#include "desktop/settings/core/build/SetupFileRules.h"

#include "project/build/CBuildConfig.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

#include <charconv>
#include <limits>

namespace {

void fillValueList(QComboBox *list, const std::vector<pm::ValueListEntry> &entries)
{
    list->clear();
    for (const pm::ValueListEntry &entry : entries)
        list->addItem(pm::toQString(entry.text), entry.value);
}

// Selects the entry carrying `value`; no change when none does.
void selectValue(QComboBox *list, std::int32_t value)
{
    const int index = list->findData(value);
    if (index >= 0)
        list->setCurrentIndex(index);
}

// Index -1 means nothing is selected, as in an empty list; StorePage() passes the stored number as
// `otherwise`, so that one survives.
std::int32_t selectedValue(const QComboBox *list, std::int32_t otherwise)
{
    return list->currentIndex() >= 0 ? list->currentData().toInt() : otherwise;
}

// Button ids are the positions in `texts`. The page stores the checked id as the compression type
// or platform, so reordering or inserting a text changes what is saved.
QButtonGroup *radioRow(QWidget *parent, QBoxLayout *layout, const QStringList &texts)
{
    auto *group = new QButtonGroup(parent);
    for (int i = 0; i < texts.size(); ++i) {
        auto *button = new QRadioButton(texts[i], parent);
        group->addButton(button, i);
        layout->addWidget(button);
    }
    return group;
}

} // namespace

CBldSettingsSetupFile::CBldSettingsSetupFile(BuildSettingsShared &shared, QWidget *parent)
    : CBuildSettingsPage(shared, parent)
{
    // Output
    auto *output = new QGroupBox(tr("Output"), this);
    auto *outputGrid = new QGridLayout(output);
    m_outputFolder = pm::pathEdit(output, true);
    m_browse = pm::browseButton(output, tr("Browse for an output folder"));
    m_fileName = pm::textEdit(output);
    pm::addRow(outputGrid, 0, tr("Output &folder:"), m_outputFolder, m_browse);
    pm::addRow(outputGrid, 1, tr("Setup &file name:"), m_fileName);
    FieldsLayout()->addWidget(output);

    // Segments
    auto *segments = new QGroupBox(tr("Segments"), this);
    auto *segmentLayout = new QGridLayout(segments);
    m_segments = new QButtonGroup(this);
    const QStringList segmentTexts{tr("&Web (single file)"), tr("1.44 MB floppy"),
                                   tr("CD (650 MB)"),       tr("CD (700 MB)"),
                                   tr("DVD"),               tr("&Custom:")};
    // Ids 0 to 5 are the stored segment modes and run down the columns: id 4 goes to row 4 % 3 =
    // 1, column 4 / 3 = 1. "Custom" is id 5, at row 2, column 1, so the size and unit placed at
    // row 2, column 2 stand beside it.
    for (int i = 0; i < segmentTexts.size(); ++i) {
        auto *button = new QRadioButton(segmentTexts[i], segments);
        m_segments->addButton(button, i);
        segmentLayout->addWidget(button, i % 3, i / 3);
    }
    m_customSize = new QLineEdit(segments);
    // A minus sign and up to 19 digits can be typed, so a value may still exceed the signed 64-bit
    // range, which customSize() deals with, and a negative one reaches the page's check.
    m_customSize->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("-?[0-9]{0,19}")), m_customSize));
    m_customUnit = new QComboBox(segments);
    // The position in this list is the stored unit, 0 to 2.
    m_customUnit->addItems({tr("bytes"), QStringLiteral("KB"), QStringLiteral("MB")});
    auto *custom = new QHBoxLayout;
    custom->addWidget(m_customSize, 1);
    custom->addWidget(m_customUnit);
    segmentLayout->addLayout(custom, 2, 2);
    FieldsLayout()->addWidget(segments);

    // Compression
    auto *compression = new QGroupBox(tr("Compression"), this);
    auto *compressionLayout = new QVBoxLayout(compression);
    auto *types = new QHBoxLayout;
    m_compression = radioRow(compression, types,
                             {tr("LZMA (low)"), tr("LZMA (high)"), tr("LZMA2 (low)"),
                              tr("LZMA2 (high)")});
    types->addStretch(1);
    compressionLayout->addLayout(types);
    auto *lists = new QGridLayout;
    m_dictionary = new QComboBox(compression);
    m_wordSize = new QComboBox(compression);
    m_threads = new QComboBox(compression);
    m_dictionary->setObjectName(QStringLiteral("DictionarySize"));
    m_wordSize->setObjectName(QStringLiteral("WordSize"));
    m_threads->setObjectName(QStringLiteral("CPUThreads"));
    const std::pair<QString, QComboBox *> listRows[] = {
        {tr("&Dictionary size:"), m_dictionary},
        {tr("W&ord size:"), m_wordSize},
        {tr("CPU &threads:"), m_threads}};
    for (int i = 0; i < 3; ++i) {
        auto *label = new QLabel(listRows[i].first, compression);
        label->setBuddy(listRows[i].second);
        lists->addWidget(label, 0, i);
        lists->addWidget(listRows[i].second, 1, i);
    }
    compressionLayout->addLayout(lists);
    FieldsLayout()->addWidget(compression);

    // Platform and user information
    auto *platform = new QGroupBox(tr("Target platform"), this);
    auto *platformLayout = new QHBoxLayout(platform);
    m_platform = radioRow(platform, platformLayout, {tr("&32-bit (x86)"), tr("&64-bit (x64)")});
    platformLayout->addStretch(1);
    FieldsLayout()->addWidget(platform);
    m_userInfo = new QCheckBox(tr("Collect the &user's information when the setup starts"),
                               this);
    FieldsLayout()->addWidget(m_userInfo);
    FieldsLayout()->addStretch(1);

    // idClicked comes from a click, not from setChecked(), so loading a configuration does not
    // count as the author's choice.
    connect(m_segments, &QButtonGroup::idClicked, this, [this] {
        m_segmentsChosen = true;
        UpdateControls();
    });
    connect(m_compression, &QButtonGroup::idClicked, this,
            &CBldSettingsSetupFile::onCompressionChosen);
    connect(m_browse, &QToolButton::clicked, this, &CBldSettingsSetupFile::onBrowse);
}

void CBldSettingsSetupFile::OnInitDialog()
{
    fillValueList(m_dictionary, pm::dictionarySizeEntries());
    fillValueList(m_wordSize, pm::wordSizeEntries());
    // No type button may be checked yet; FillCPUThreads() then falls back on this type.
    m_shownType = CCompressionType::LzmaLow;
    FillCPUThreads();
    UpdateControls();
}

void CBldSettingsSetupFile::FillCPUThreads()
{
    // The selected count has to be read before the list is refilled, as fillValueList() clears it.
    // With nothing selected 0 is handed on, and shownCpuThreads() picks the count to show for the
    // type.
    const std::int32_t threads = selectedValue(m_threads, 0);
    const std::int32_t type = m_compression->checkedId() >= 0 ? m_compression->checkedId()
                                                              : m_shownType;
    fillValueList(m_threads, pm::cpuThreadEntries(type));
    selectValue(m_threads, pm::shownCpuThreads(type, threads));
    m_shownType = type;
}

void CBldSettingsSetupFile::onCompressionChosen()
{
    // A click on the button already checked also arrives here; the thread list and its selection
    // then stay as they are.
    if (m_compression->checkedId() != m_shownType)
        FillCPUThreads();
    UpdateControls();
}

void CBldSettingsSetupFile::onBrowse()
{
    // Runs before the dialog opens, so it takes effect even when the choice is cancelled.
    StoreShown();
    CShellFolderDialog dialog(tr("Select Folder"), m_outputFolder->text(), this);
    if (dialog.DoModal() == 1)
        m_outputFolder->setText(dialog.m_szPath);
}

void CBldSettingsSetupFile::UpdateControls()
{
    const bool custom = pm::customSegmentFieldsEnabled(m_segments->checkedId());
    m_customSize->setEnabled(custom);
    m_customUnit->setEnabled(custom);
}

// The typed size, read as a signed decimal. Empty text or a lone "-" gives 0. Text beyond the
// range is clamped by its sign: "9999999999999999999" gives 9223372036854775807, and the same with
// a minus gives the smallest value.
std::int64_t CBldSettingsSetupFile::customSize() const
{
    const std::string text = pm::toUtf8(m_customSize->text());
    std::int64_t size = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
    if (error == std::errc::result_out_of_range)
        return text.front() == '-' ? std::numeric_limits<std::int64_t>::min()
                                   : std::numeric_limits<std::int64_t>::max();
    return error == std::errc() ? size : 0;
}

void CBldSettingsSetupFile::LoadPage(const CBuildConfig &config)
{
    m_outputFolder->setText(pm::toQString(config.m_OutputFolder));
    m_fileName->setText(pm::toQString(config.m_Filename));
    // button() gives null for a number no button carries; the group is then left as it is.
    if (QAbstractButton *button = m_segments->button(config.m_SegmentSizeMode))
        button->setChecked(true);
    // A fresh load forgets earlier clicks, which StorePage() would otherwise take as a choice of
    // Web for this configuration.
    m_segmentsChosen = false;
    // The size is unsigned in the configuration but shown as signed, so 18446744073709551615
    // appears as -1, and StorePage() turns -1 back into the same number.
    m_customSize->setText(
        QString::number(static_cast<qint64>(static_cast<std::int64_t>(config.m_CustomSegSize))));
    // An unknown unit selects nothing, and StorePage() then leaves the stored unit alone.
    m_customUnit->setCurrentIndex(config.m_CustomSegSizeMode >= 0 &&
                                          config.m_CustomSegSizeMode <= 2
                                      ? config.m_CustomSegSizeMode
                                      : -1);
    const CCompressionType &compression = config.m_Compression;
    if (QAbstractButton *button = m_compression->button(compression.GetType()))
        button->setChecked(true);
    // setChecked() does not raise idClicked, so the thread list is refilled here by hand, before
    // the stored count can be selected in it.
    m_shownType = compression.GetType();
    fillValueList(m_threads, pm::cpuThreadEntries(m_shownType));
    selectValue(m_threads, compression.GetCPUThreads());
    selectValue(m_dictionary, compression.GetDictionarySize());
    selectValue(m_wordSize, compression.GetWordSize());
    if (QAbstractButton *button = m_platform->button(config.m_Platform))
        button->setChecked(true);
    m_userInfo->setChecked(config.m_CollectLaunchUserInfo != 0);
}

void CBldSettingsSetupFile::StorePage(CBuildConfig &config)
{
    config.m_OutputFolder = pm::toUtf8(m_outputFolder->text());
    config.m_Filename = pm::toUtf8(m_fileName->text());
    // With no button checked the stored mode stays, and the branch below goes by that mode rather
    // than by the buttons.
    if (m_segments->checkedId() >= 0)
        config.m_SegmentSizeMode = m_segments->checkedId();
    if (config.m_SegmentSizeMode == CBuildConfig::SegmentsNone) {
        // Web chosen here drops the custom size; a configuration that was
        // already a single file keeps what it holds, so an unchanged page
        // stores the configuration as it was.
        if (m_segmentsChosen) {
            config.m_CustomSegSize = 0;
            config.m_CustomSegSizeMode = CBuildConfig::UnitBytes;
        }
    } else {
        // The custom size and unit are stored for the fixed sizes too, not just for "Custom".
        config.m_CustomSegSize = static_cast<std::uint64_t>(customSize());
        if (m_customUnit->currentIndex() >= 0)
            config.m_CustomSegSizeMode = m_customUnit->currentIndex();
    }
    CCompressionType &compression = config.m_Compression;
    if (m_compression->checkedId() >= 0)
        compression.SetType(m_compression->checkedId());
    compression.SetDictionarySize(selectedValue(m_dictionary, compression.GetDictionarySize()));
    compression.SetWordSize(selectedValue(m_wordSize, compression.GetWordSize()));
    compression.SetCPUThreads(selectedValue(m_threads, compression.GetCPUThreads()));
    if (m_platform->checkedId() >= 0)
        config.m_Platform = m_platform->checkedId();
    config.m_CollectLaunchUserInfo = m_userInfo->isChecked() ? 1 : 0;
}

bool CBldSettingsSetupFile::ValidatePage(const CBuildConfig &config)
{
    // The file name as the build will write it: its constants expanded with
    // those of this configuration.
    const std::string expanded = ExpandConstants(config, config.m_Filename);
    pm::SetupFileValues values;
    values.outputFolder = config.m_OutputFolder;
    values.fileName = config.m_Filename;
    values.expandedFileName = expanded;
    values.segmentMode = config.m_SegmentSizeMode;
    // Back to signed, so a typed -5, held as 18446744073709551611, is checked as -5.
    values.customSize = static_cast<std::int64_t>(config.m_CustomSegSize);
    values.customUnit = config.m_CustomSegSizeMode;
    const pm::SetupFileProblem problem = pm::setupFileProblem(values);
    switch (problem.field) {
    case pm::SetupFileField::None:
        return true;
    case pm::SetupFileField::OutputFolder:
        return Refuse(m_outputFolder, pm::toQString(problem.text));
    case pm::SetupFileField::FileName:
        return Refuse(m_fileName, pm::toQString(problem.text));
    case pm::SetupFileField::CustomSize:
        break;
    }
    // CustomSize leaves the switch to end here, so each path through the function returns a value.
    return Refuse(m_customSize, pm::toQString(problem.text));
}
