#pragma once

#include "project/screens/languages/CPMRLanguageMap.h"

#include <QComboBox>

#include <functional>

class QBoxLayout;

// The drop-down list with which the pages that hold texts per language pick
// the language shown: the project's languages in list order. Its owner
// stores the texts shown into their language before any change ("save", also
// when the list opens) and shows the newly chosen language's texts after it
// ("reload"). A change made with the keyboard or the wheel while the list is
// closed is a change too: the owner saves first, then reloads.
class CLanguageSelectorComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit CLanguageSelectorComboBox(QWidget *parent = nullptr);

    // The project's languages and the document's current language (both
    // must outlive the list or be replaced first). Fills the list and selects
    // the current language.
    void Attach(CPMRLanguageMapList *languages, CPMRLanguageMap *current);

    // The selected entry's language (null without a selection); the document's
    // current language becomes a copy of it.
    CPMRLanguageMap *GetSelectedLanguage();
    CPMRLanguageMap *LanguageAt(int index) const;
    // Selects the entry of that language: the default (or the first entry)
    // for primary id -1; otherwise the first entry with the same primary id
    // holding every one of the secondary ids, or the first entry.
    void SelectLanguage(std::int32_t primary, const CSecondaryIds &secondary);
    // Selects the entry of the current language given to Attach again (after
    // another page or dialog may have changed it) without reporting a change.
    void ShowCurrentLanguage();

    void showPopup() override;

signals:
    // Store the texts shown into this language: a change is coming.
    void saveLanguage(CPMRLanguageMap *language);
    // Another language was chosen: show its texts.
    void reloadLanguage(CPMRLanguageMap *language);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    // Runs a closed list's own handling of the event; when it moved the
    // selection, the owner saves under the old entry, then reloads.
    template <class Handler>
    void changeWhileClosed(Handler handler);

    CPMRLanguageMapList *m_languages = nullptr;
    CPMRLanguageMap *m_current = nullptr;
};

namespace pm {
// The entry the selector shows for the document's current language (-1 for
// an empty list).
int languageSelectorIndex(const CPMRLanguageMapList &languages, std::int32_t primary,
                          const CSecondaryIds &secondary);

// Adds a new selector under its "&Language:" label to `row` (the label first).
CLanguageSelectorComboBox *addLanguageSelector(QWidget *owner, QBoxLayout *row);

// The language row of a page or dialog with texts per language: a row of its
// own added to `layout`, the labelled selector at its right.
CLanguageSelectorComboBox *addLanguageRow(QWidget *owner, QBoxLayout *layout);

// The same row with its owner's texts following the choice: `save` stores the
// texts shown into their language before any change, `reload` shows the chosen
// language's texts after it.
using LanguageTextsHandler = std::function<void(CPMRLanguageMap *language)>;
CLanguageSelectorComboBox *addLanguageRow(QWidget *owner, QBoxLayout *layout,
                                          LanguageTextsHandler save,
                                          LanguageTextsHandler reload);
} // namespace pm
