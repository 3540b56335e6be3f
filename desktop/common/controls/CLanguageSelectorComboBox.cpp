/*
 * Keeps a drop-down list of languages in step with texts edited elsewhere, by emitting
 * saveLanguage before the selection moves and reloadLanguage after it. With the mouse the two come
 * from different places: showPopup saves as the list opens, and the activated signal reloads once
 * an entry is picked. Keys and the wheel go through changeWhileClosed, which emits both itself.
 * GetSelectedLanguage, which supplies the argument of these signals, also writes the selected
 * entry over the language given to Attach. Until Attach fills the list there is no entry, so
 * handlers must expect null.
 */
#include "desktop/common/controls/CLanguageSelectorComboBox.h"

#include "desktop/common/interaction/QtText.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QSignalBlocker>
#include <QWheelEvent>

#include <utility>

namespace pm {

int languageSelectorIndex(const CPMRLanguageMapList &languages, std::int32_t primary,
                          const CSecondaryIds &secondary)
{
    if (languages.empty())
        return -1;
    const int count = static_cast<int>(languages.size());
    // With m_default values 0, 0, 1 this gives index 2; with no default marked it gives 0.
    if (primary == -1) {
        for (int i = 0; i < count; ++i) {
            if (languages[i]->m_default != 0)
                return i;
        }
        return 0;
    }
    for (int i = 0; i < count; ++i) {
        const CPMRLanguageMap &language = *languages[i];
        // Empty secondary ids match on the primary id alone. The first match wins even when a
        // later one is closer: asked for {1}, a list holding {1, 2} and then {1} under the same
        // primary id gives index 0.
        if (language.m_primary == primary &&
            (secondary.empty() || ContainsSecondaryIds(language.m_secondary, secondary)))
            return i;
    }
    return 0;
}

CLanguageSelectorComboBox *addLanguageSelector(QWidget *owner, QBoxLayout *row)
{
    auto *selector = new CLanguageSelectorComboBox(owner);
    auto *label = new QLabel(QStringLiteral("&Language:"), owner);
    label->setBuddy(selector);
    row->addWidget(label);
    row->addWidget(selector);
    return selector;
}

CLanguageSelectorComboBox *addLanguageRow(QWidget *owner, QBoxLayout *layout)
{
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    CLanguageSelectorComboBox *selector = addLanguageSelector(owner, row);
    layout->addLayout(row);
    return selector;
}

CLanguageSelectorComboBox *addLanguageRow(QWidget *owner, QBoxLayout *layout,
                                          LanguageTextsHandler save,
                                          LanguageTextsHandler reload)
{
    CLanguageSelectorComboBox *selector = addLanguageRow(owner, layout);
    // The owner is the context of both connections, so they end with it and no handler runs on a
    // deleted owner. Attach triggers neither handler: the owner shows the first texts itself.
    QObject::connect(selector, &CLanguageSelectorComboBox::saveLanguage, owner,
                     std::move(save));
    QObject::connect(selector, &CLanguageSelectorComboBox::reloadLanguage, owner,
                     std::move(reload));
    return selector;
}

} // namespace pm

CLanguageSelectorComboBox::CLanguageSelectorComboBox(QWidget *parent) : QComboBox(parent)
{
    setEditable(false);
    setObjectName(QStringLiteral("LanguageSelector"));
    // Qt emits activated for a user's choice, not for setCurrentIndex, so selecting from code does
    // not reload the texts.
    connect(this, &QComboBox::activated, this, [this](int) {
        emit reloadLanguage(GetSelectedLanguage());
    });
}

void CLanguageSelectorComboBox::Attach(CPMRLanguageMapList *languages, CPMRLanguageMap *current)
{
    m_languages = languages;
    m_current = current;
    const QSignalBlocker blocker(this);
    clear();
    if (m_languages == nullptr)
        return;
    // Each entry keeps a plain pointer into the list, and entry i stands for languages[i], which
    // SelectLanguage relies on. After languages are added, removed or reordered, Attach must run
    // again.
    for (const auto &language : *m_languages)
        addItem(pm::toQString(language->m_name),
                QVariant::fromValue(static_cast<void *>(language.get())));
    if (m_current != nullptr)
        SelectLanguage(m_current->m_primary, m_current->m_secondary);
    else
        setCurrentIndex(count() > 0 ? 0 : -1);
}

CPMRLanguageMap *CLanguageSelectorComboBox::LanguageAt(int index) const
{
    // currentIndex() is -1 without a selection, which ends here as null.
    if (index < 0 || index >= count())
        return nullptr;
    return static_cast<CPMRLanguageMap *>(itemData(index).value<void *>());
}

CPMRLanguageMap *CLanguageSelectorComboBox::GetSelectedLanguage()
{
    CPMRLanguageMap *language = LanguageAt(currentIndex());
    if (language != nullptr && m_current != nullptr)
        CopyLanguageMap(language, m_current);
    return language;
}

void CLanguageSelectorComboBox::SelectLanguage(std::int32_t primary,
                                               const CSecondaryIds &secondary)
{
    if (m_languages == nullptr)
        return;
    setCurrentIndex(pm::languageSelectorIndex(*m_languages, primary, secondary));
}

void CLanguageSelectorComboBox::ShowCurrentLanguage()
{
    if (m_current == nullptr)
        return;
    const QSignalBlocker blocker(this);
    SelectLanguage(m_current->m_primary, m_current->m_secondary);
}

void CLanguageSelectorComboBox::showPopup()
{
    // Saved before the base opens the list, while the selection is still the entry the shown texts
    // belong to.
    emit saveLanguage(GetSelectedLanguage());
    QComboBox::showPopup();
}

// Lets the base find the new entry, goes back, then makes the move again with the reports in the
// right order. Moving from entry 1 to 2: before is 1 and after is 2, the selection returns to 1,
// entry 1 is saved, 2 is selected and then reloaded.
template <class Handler>
void CLanguageSelectorComboBox::changeWhileClosed(Handler handler)
{
    const int before = currentIndex();
    {
        // The base moves the selection and reports it at once; the owner
        // must store its texts under the old entry first.
        const QSignalBlocker blocker(this);
        handler();
    }
    const int after = currentIndex();
    if (after == before)
        return;
    {
        // The step back is silent, so listeners to the index see a single change, made below.
        const QSignalBlocker blocker(this);
        setCurrentIndex(before);
    }
    emit saveLanguage(GetSelectedLanguage());
    setCurrentIndex(after);
    emit reloadLanguage(GetSelectedLanguage());
}

void CLanguageSelectorComboBox::keyPressEvent(QKeyEvent *event)
{
    changeWhileClosed([&] { QComboBox::keyPressEvent(event); });
}

void CLanguageSelectorComboBox::wheelEvent(QWheelEvent *event)
{
    changeWhileClosed([&] { QComboBox::wheelEvent(event); });
}
