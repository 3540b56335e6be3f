/*
 * Builds a page for spelling options, a custom dictionary and a list of dictionary paths, and adds
 * installed dictionaries found in m_folder. The six options are handled by index: the texts,
 * m_options and optionOf must keep the same order. File choices go through m_choose, shared by the
 * custom dictionary's button and the path list. SaveControls stores the options and the custom
 * dictionary, while the paths reach m_values.dictionaries only in OnOK.
 */
#include "desktop/preferences/pages/CSAPrefsSpellChecking.h"
#include "desktop/common/dialogs/HostFileDialog.h"

#include "desktop/common/interaction/QtText.h"
#include "desktop/preferences/CBWEditListBox.h"
#include "desktop/preferences/core/PreferencePageValues.h"
#include "desktop/preferences/core/PreferenceRules.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The chooser set up by the constructor. The caller gives the title and filters, so one function
// serves both kinds of dictionary; an empty result means that nothing was chosen.
QString chooseFile(const QString &title, const QStringList &filters, QWidget *parent)
{
    const pm::HostPath chosen = pm::chooseHostPath(
        parent, {.caption = title,
                 .nameFilters = pm::fileTypeFilters(filters),
                 .defaultSuffix = QStringLiteral("dic")});
    return pm::toQString(chosen.native());
}

// Gives the field behind an option's check box as a pointer, so that OnInitDialog can read through
// it and SaveControls can write through it. The index must be from 0 to 5, as it is not checked.
std::int32_t *optionOf(pm::PreferencePageValues &values, int index)
{
    std::int32_t *options[] = {&values.alwaysSuggestCorrections,
                               &values.suggestFromMainDictionariesOnly,
                               &values.ignoreWordsInUppercase,
                               &values.ignoreWordsWithNumbers,
                               &values.ignoreInternetAddresses,
                               &values.capitalizeSentences};
    return options[index];
}

} // namespace

// The folder is taken by value and moved into m_folder, so the page keeps its own copy for the
// search in OnInitDialog.
CSAPrefsSpellChecking::CSAPrefsSpellChecking(pm::PreferencePageValues &values,
                                             std::string dictionaryFolder, QWidget *parent)
    : CSAPrefsSubDlg(values, "PREFERENCES_SPELL_CHECKER", parent),
      m_folder(std::move(dictionaryFolder)),
      m_choose([this](const QString &title, const QStringList &filters) {
          return chooseFile(title, filters, this);
      })
{
    setObjectName(QStringLiteral("SpellCheckerPage"));
}

void CSAPrefsSpellChecking::OnInitDialog()
{
    // Object name and visible text of the options, in the order of optionOf. Index 3, for example,
    // is "IgnoreWordsWithNumbers" here and ignoreWordsWithNumbers there; swapping rows in one
    // place alone would tie a box to the wrong setting.
    static const char *const kTexts[][2] = {
        {"AlwaysSuggestCorrections", "&Always suggest corrections"},
        {"SuggestFromMainDictionariesOnly", "Suggest from &main dictionaries only"},
        {"IgnoreWordsInUppercase", "Ignore words in &UPPERCASE"},
        {"IgnoreWordsWithNumbers", "Ignore words with &numbers"},
        {"IgnoreInternetAddresses", "Ignore &Internet and file addresses"},
        {"CapitalizeSentences", "&Capitalize the first word of sentences"},
    };
    auto *options = new QGroupBox(QStringLiteral("Options"), this);
    auto *grid = new QGridLayout(options);
    for (int i = 0; i < 6; ++i) {
        m_options[i] = new QCheckBox(QString::fromLatin1(kTexts[i][1]), options);
        m_options[i]->setObjectName(QString::fromLatin1(kTexts[i][0]));
        // Fills two columns of three from top to bottom: option 2 goes to row 2, column 0, and
        // option 4 to row 1, column 1.
        grid->addWidget(m_options[i], i % 3, i / 3);
        setChecked(m_options[i], *optionOf(m_values, i));
    }

    m_custom = new QLineEdit(this);
    m_custom->setObjectName(QStringLiteral("LastCustDict"));
    QToolButton *browse = browseButton(QStringLiteral("BrowseCustomDictionary"),
                                       QStringLiteral("Find a custom dictionary on your system"));
    connect(browse, &QToolButton::clicked, this, [this] {
        const QString chosen =
            m_choose ? m_choose(QStringLiteral("Custom Dictionary"),
                                {QStringLiteral("Custom Dictionary Files (*.dic)"),
                                 QStringLiteral("All files (*)")})
                     : QString();
        // A cancelled choice leaves the custom dictionary as it was.
        if (!chosen.isEmpty())
            m_custom->setText(chosen);
    });
    auto *customRow = new QHBoxLayout;
    auto *customLabel = new QLabel(QStringLiteral("Custom &dictionary:"), this);
    customLabel->setBuddy(m_custom);
    customRow->addWidget(customLabel);
    customRow->addWidget(m_custom, 1);
    customRow->addWidget(browse);

    m_dictionaries = new CBWEditListBox(QStringLiteral("Dictionary Paths"), this);
    m_dictionaries->setObjectName(QStringLiteral("Dictionary"));
    // The list offers its current text, which is not used here. The lambda looks up m_choose when
    // it is called, so the list follows the page's chooser instead of holding a copy.
    m_dictionaries->m_choose = [this](const QString &) {
        return m_choose ? m_choose(QStringLiteral("Dictionary"),
                                   {QStringLiteral("Dictionary Files (*.dic *.lex)"),
                                    QStringLiteral("All files (*)")})
                        : QString();
    };
    m_dictionaries->SetItems(m_values.dictionaries);
    m_installed = new QComboBox(this);
    m_installed->setObjectName(QStringLiteral("InstalledDictionaries"));
    for (const pm::HostPath &path :
         pm::installedDictionaryPairs(pm::HostPath::fromNative(m_folder))) {
        // The user sees the title, while the full native path travels as item data for
        // OnAddInstalled to pick up.
        m_installed->addItem(pm::toQString(path.title()), pm::toQString(path.native()));
    }
    auto *add = new QPushButton(QStringLiteral("Add &Installed"), this);
    add->setObjectName(QStringLiteral("AddInstalled"));
    // The installed dictionaries are listed once, when the page is built, so the button's state
    // can be settled here.
    add->setEnabled(m_installed->count() > 0);
    connect(add, &QPushButton::clicked, this, &CSAPrefsSpellChecking::OnAddInstalled);
    auto *installedRow = new QHBoxLayout;
    installedRow->addWidget(new QLabel(QStringLiteral("Installed:"), this));
    installedRow->addWidget(m_installed, 1);
    installedRow->addWidget(add);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(options);
    layout->addLayout(customRow);
    layout->addWidget(m_dictionaries, 1);
    layout->addLayout(installedRow);
    m_custom->setText(pm::toQString(m_values.lastCustDict));
}

// Copies the selected installed dictionary into the path list. m_values is not touched until OnOK.
void CSAPrefsSpellChecking::OnAddInstalled()
{
    // With nothing selected the item data is an invalid variant, which reads as an empty string
    // and ends the call.
    const QString path = m_installed->currentData().toString();
    if (path.isEmpty())
        return;
    QListWidget *list = m_dictionaries->List();
    for (int row = 0; row < list->count(); ++row) {
        // A path already in the list is not added twice. The comparison is exact, so paths that
        // differ only in letter case count as two entries.
        if (list->item(row)->text() == path)
            return;
    }
    m_dictionaries->AddItem(path);
}

bool CSAPrefsSpellChecking::SaveControls()
{
    // Writes through the same index mapping that filled the boxes, so box i returns to the field
    // it came from.
    for (int i = 0; i < 6; ++i)
        *optionOf(m_values, i) = checkedOf(m_options[i]);
    m_values.lastCustDict = pm::toUtf8(m_custom->text());
    return true;
}

// Rebuilds the stored dictionaries from the list, in the list's order. The old entries are cleared
// first, otherwise the unchanged ones would be stored twice.
void CSAPrefsSpellChecking::OnOK()
{
    m_values.dictionaries.clear();
    for (const std::string &item : m_dictionaries->Items()) {
        // Blank rows are dropped: a list of "a.dic", "" and "b.dic" is stored as two entries.
        if (!item.empty())
            m_values.dictionaries.push_back(item);
    }
}
