/*
 * Keeps the wizard's language answers in step with a checkable list of the language maps installed
 * in the workspace. A row carries an index into the installed maps, while an entry of the default
 * language box carries an index into the chosen languages, so the two kinds of number must not be
 * mixed. Each change of a check edits the chosen languages and then rebuilds the box, whose
 * indexes would otherwise be stale. The answers are written at once, so the page needs no
 * SaveValues, and CheckPage only judges what is there.
 */
#include "desktop/designer/newproject/CProjectWizardLanguages.h"

#include "document/CDesignDoc.h"
#include "desktop/common/interaction/QtText.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

using pm::toQString;

CProjectWizardLanguages::CProjectWizardLanguages(CDesignDoc &document,
                                                 CProjectWizardValues &values, QWidget *parent)
    : CProjectWizardPage(document, values, "PROJ_WIZ_MULTILINGUAL",
                         QStringLiteral("Languages"), parent),
      m_languages(new QListWidget(this)), m_default(new QComboBox(this))
{
    auto *intro = new QLabel(QStringLiteral("Check the languages of your setup. Languages "
                                            "marked with * have a language file installed."),
                             this);
    intro->setWordWrap(true);
    Body()->addWidget(intro);
    m_languages->setObjectName(QStringLiteral("Languages"));
    m_languages->setSortingEnabled(true);
    Body()->addWidget(m_languages, 1);
    auto *row = new QHBoxLayout;
    auto *label = new QLabel(QStringLiteral("&Default language:"), this);
    label->setBuddy(m_default);
    row->addWidget(label);
    m_default->setObjectName(QStringLiteral("DefaultLanguage"));
    row->addWidget(m_default, 1);
    Body()->addLayout(row);
    // The handler goes over the whole list, so it needs no word of which item changed. Changes
    // made while initializePage fills the list are not the user's and are skipped.
    connect(m_languages, &QListWidget::itemChanged, this, [this] {
        if (!m_filling)
            OnChecksChanged();
    });
    connect(m_default, &QComboBox::currentIndexChanged, this,
            &CProjectWizardLanguages::OnDefaultChosen);
}

// The list sorts itself by text, so a row number says nothing about the map; the index stored
// under Qt::UserRole does. An index past the end gives nullptr, and the map stays owned by the
// language map manager.
const CPMRLanguageMap *CProjectWizardLanguages::InstalledMap(const QListWidgetItem *item) const
{
    const auto &maps = m_document.Workspace().m_LanguageMapManager.GetMaps();
    const auto index = item->data(Qt::UserRole).toULongLong();
    return index < maps.size() ? maps[index].get() : nullptr;
}

// Rebuilds the rows from the installed maps and checks those that match a language already in the
// answers, so earlier choices come back checked.
void CProjectWizardLanguages::initializePage()
{
    m_filling = true;
    m_languages->clear();
    const auto &maps = m_document.Workspace().m_LanguageMapManager.GetMaps();
    for (std::size_t i = 0; i < maps.size(); ++i) {
        const CPMRLanguageMap &map = *maps[i];
        QString text = toQString(map.m_name);
        if (pm::hasMessageFile(map))
            text += QStringLiteral(" *");
        auto *item = new QListWidgetItem(text);
        item->setData(Qt::UserRole, static_cast<qulonglong>(i));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        bool chosen = false;
        for (const auto &held : m_values.m_Languages)
            chosen = chosen || LanguageMapsMatch(&map, held.get());
        item->setCheckState(chosen ? Qt::Checked : Qt::Unchecked);
        m_languages->addItem(item);
    }
    m_filling = false;
    FillDefaultCombo();
}

// Only the differences are applied: a language that stays checked keeps its copy and its m_default
// flag, and a held language with no installed row is left alone.
void CProjectWizardLanguages::OnChecksChanged()
{
    CPMRLanguageMapList &list = m_values.m_Languages;
    for (int row = 0; row < m_languages->count(); ++row) {
        const QListWidgetItem *item = m_languages->item(row);
        const CPMRLanguageMap *map = InstalledMap(item);
        if (!map)
            continue;
        const auto match = std::find_if(list.begin(), list.end(), [map](const auto &held) {
            return LanguageMapsMatch(map, held.get());
        });
        if (item->checkState() == Qt::Checked && match == list.end()) {
            // The answers get a copy of their own, so setting m_default there leaves the installed
            // map as it was.
            auto copy = std::make_unique<CPMRLanguageMap>();
            CopyLanguageMap(map, copy.get());
            list.push_back(std::move(copy));
        } else if (item->checkState() != Qt::Checked && match != list.end()) {
            list.erase(match);
        }
    }
    FillDefaultCombo();
}

// Shows the chosen languages by name, each entry carrying its index in m_Languages, since sorting
// moves the entries. With German at 0 and English at 1 and neither flagged, English comes first
// with data 1, so m_Languages[1] becomes the default. This also names a new default after the old
// one is unchecked.
void CProjectWizardLanguages::FillDefaultCombo()
{
    // Clearing and adding move the current index; unblocked, that would run OnDefaultChosen and
    // overwrite the m_default flags before the loop reads them.
    const QSignalBlocker blocker(m_default);
    m_default->clear();
    std::string defaultName;
    for (std::size_t i = 0; i < m_values.m_Languages.size(); ++i) {
        const CPMRLanguageMap &map = *m_values.m_Languages[i];
        m_default->addItem(toQString(map.m_name), static_cast<qulonglong>(i));
        if (map.m_default != 0)
            defaultName = map.m_name;
    }
    m_default->model()->sort(0);
    if (m_default->count() == 0)
        return;
    if (!defaultName.empty()) {
        const int index = m_default->findText(toQString(defaultName), Qt::MatchFixedString);
        m_default->setCurrentIndex(index < 0 ? 0 : index);
        return;
    }
    m_values.m_Languages[m_default->itemData(0).toULongLong()]->m_default = 1;
    m_default->setCurrentIndex(0);
}

// Flags one language and clears the others. Index -1 turns into ~0ULL, which equals no position,
// so then every flag is cleared.
void CProjectWizardLanguages::OnDefaultChosen(int index)
{
    const qulonglong chosen = index >= 0 ? m_default->itemData(index).toULongLong() : ~0ULL;
    for (std::size_t i = 0; i < m_values.m_Languages.size(); ++i)
        m_values.m_Languages[i]->m_default = i == chosen ? 1 : 0;
}

bool CProjectWizardLanguages::CheckPage()
{
    int checked = 0;
    int withFile = 0;
    for (int row = 0; row < m_languages->count(); ++row) {
        const QListWidgetItem *item = m_languages->item(row);
        if (item->checkState() != Qt::Checked)
            continue;
        ++checked;
        if (const CPMRLanguageMap *map = InstalledMap(item); map && pm::hasMessageFile(*map))
            ++withFile;
    }
    const int index = m_default->currentIndex();
    // The box is rebuilt after each change of the list, so its stored index fits m_Languages; with
    // no language chosen the index is -1 and the pointer null.
    const CPMRLanguageMap *chosen =
        index >= 0 ? m_values.m_Languages[m_default->itemData(index).toULongLong()].get()
                   : nullptr;
    const std::string refusal = pm::checkWizardLanguages(checked, withFile, chosen != nullptr,
                                                         chosen && pm::hasMessageFile(*chosen));
    if (refusal.empty())
        return true;
    Refuse(refusal, nullptr);
    return false;
}
