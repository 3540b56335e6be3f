#pragma once

#include "desktop/screens/properties/core/ScreenBackup.h"
#include "desktop/screens/properties/core/items/ItemMembers.h"

#include "foundation/text/ClipboardText.h"
#include "foundation/xml/XmlDocument.h"
#include "platform/Archive.h"
#include "project/storage/CUndo.h"
#include "project/screens/languages/CPMRLanguageFile.h"
#include "project/screens/languages/CPMRMessageDuplicator.h"
#include "project/screens/screens/MultiItemScreen.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pm {

// A language table as the screen's selector finds it again.
struct LanguageKey
{
    int m_primary = -1;
    CSecondaryIds m_secondary;
};

// The top and bottom instruction texts of an item screen.
struct InstructionTexts
{
    std::string top;
    std::string bottom;
};

// What the Settings page of an item screen does without a window: the rows of
// the screen's items (one record each, in the screen's order), their numbers,
// Add, Delete, Move, Properties, Copy, Cut and Paste, 25 levels of undo that
// also bring back every language's texts, the page's options and the
// instruction texts. `Traits` is one of the members of ItemMembers.h.
//
// The screen is edited in place and outlives the editor. Add, Delete and
// Paste change the screen's item list (and Paste its texts) at once; the
// order and the records' settings reach the screen through Save.
template <class Traits>
class ItemListEditor : private CUndo
{
public:
    using Screen = typename Traits::Screen;
    using Record = typename Traits::Record;
    using Options = typename Traits::Options;
    // The item dialog: it starts with the screen and the record's values
    // (number included), may store texts in the screen's tables as it runs,
    // and tells whether the author pressed OK (the record then holds the
    // values to take).
    using ItemDialog = std::function<bool(Screen &, Record &)>;

    explicit ItemListEditor(Screen *screen) : CUndo(25, 0x8000), m_screen(screen)
    {
        if (m_screen)
            Traits::loadOptions(*m_screen, m_options);
        LoadItemsFromScreen();
        ClearUndoList();
        RecordChange();
    }
    ~ItemListEditor() override = default;

    Screen *GetScreen() const { return m_screen; }
    const std::vector<std::unique_ptr<Record>> &Items() const { return m_items; }
    int RowCount() const { return static_cast<int>(m_items.size()); }
    Options &GetOptions() { return m_options; }

    // --- Item numbers

    static int ControlId(int n) { return Traits::kBaseId + n; }
    static std::string LuaConstant(int n)
    {
        return FormatMessageId(Traits::kConstantFormat, n + 1);
    }
    // False for a number outside 0 to limit - 1 and for a number in use.
    bool IsItemNumberFree(int n) const
    {
        if (!m_screen || n < 0 || n >= Traits::kLimit)
            return false;
        return !m_screen->HasItemNumber(n);
    }
    // The lowest free number; -99 when all are in use.
    int FindFreeItemNumber() const
    {
        for (int n = 0; n < Traits::kLimit; ++n)
            if (IsItemNumberFree(n))
                return n;
        return MultiItemScreen::kNoItem;
    }

    // --- The screen

    // The screen's item list follows the rows; each record goes into its
    // controls.
    void WriteItemsToScreen()
    {
        if (!m_screen)
            return;
        std::fill(m_screen->m_ItemNumbers.begin(), m_screen->m_ItemNumbers.end(),
                  MultiItemScreen::kNoItem);
        m_screen->m_ItemCount = RowCount();
        for (std::size_t i = 0; i < m_items.size(); ++i) {
            if (i < m_screen->m_ItemNumbers.size())
                m_screen->m_ItemNumbers[i] = m_items[i]->m_ID;
            Traits::apply(*m_screen, *m_items[i]);
        }
    }
    // One record per listed number whose controls exist.
    void LoadItemsFromScreen()
    {
        m_items.clear();
        m_selected.clear();
        m_focused = -1;
        if (!m_screen)
            return;
        for (int n : m_screen->GetListedItems()) {
            auto record = std::make_unique<Record>();
            if (Traits::read(*m_screen, n, *record))
                m_items.push_back(std::move(record));
        }
        itemsReloaded();
    }
    // Leaving the page: the options are checked first (a refused value keeps
    // the page and changes nothing), then items and options go to the screen.
    Status Save()
    {
        if (!m_screen)
            return Status::success();
        Status status = Traits::checkOptions(m_options);
        if (!status.ok())
            return status;
        WriteItemsToScreen();
        Traits::storeOptions(*m_screen, m_options);
        return status;
    }
    // Coming back to the page: rows and options from the screen.
    void Reload()
    {
        if (!m_screen)
            return;
        Traits::loadOptions(*m_screen, m_options);
        LoadItemsFromScreen();
    }

    // --- Language and instruction texts

    // The language in which texts are shown and edited (the project's
    // current one).
    void SelectLanguage(int primary, const CSecondaryIds &secondary)
    {
        if (m_screen)
            m_screen->m_LanguageManager.SelectLanguage(primary, secondary);
    }
    // The instruction texts in the selected language, which the editor
    // remembers as the one they were loaded for.
    InstructionTexts LoadInstructions()
    {
        InstructionTexts texts;
        m_instructionLanguage.reset();
        if (!m_screen)
            return texts;
        const CStaticLanguageManager &manager = m_screen->m_LanguageManager;
        if (const CPMRLanguageFile *table = manager.GetSelectedLanguage())
            m_instructionLanguage = LanguageKey{table->m_map.m_primary, table->m_map.m_secondary};
        texts.top = manager.GetMessage(kTopId);
        texts.bottom = manager.GetMessage(kBottomId);
        return texts;
    }
    // Stores the texts under the language they were loaded for, even when an
    // item dialog has since chosen another one; nothing when none was loaded.
    void StoreInstructions(const InstructionTexts &texts)
    {
        if (!m_screen || !m_instructionLanguage)
            return;
        CStaticLanguageManager &manager = m_screen->m_LanguageManager;
        CPMRLanguageFile *table = manager.FindLanguage(m_instructionLanguage->m_primary,
                                                       m_instructionLanguage->m_secondary);
        if (!table)
            return;
        CPMRLanguageFile *selected = manager.GetSelectedLanguage();
        manager.SelectLanguageFile(table);
        manager.SetMessage(kTopId, texts.top);
        manager.SetMessage(kBottomId, texts.bottom);
        manager.SelectLanguageFile(selected);
    }

    // --- Rows

    std::string CellText(int row, const std::string &column) const
    {
        if (row < 0 || row >= RowCount())
            return {};
        return Traits::cellText(*m_items[static_cast<std::size_t>(row)], column,
                                m_screen ? &m_screen->m_LanguageManager : nullptr);
    }
    // Selects the rows (out-of-range ones are ignored); the focus goes to
    // `focus` when it is one of them.
    void Select(std::vector<int> rows, int focus = -1)
    {
        m_selected.clear();
        for (int row : rows)
            if (row >= 0 && row < RowCount())
                m_selected.push_back(row);
        std::sort(m_selected.begin(), m_selected.end());
        m_selected.erase(std::unique(m_selected.begin(), m_selected.end()), m_selected.end());
        m_focused = std::count(m_selected.begin(), m_selected.end(), focus) ? focus : -1;
    }
    void SelectAll()
    {
        std::vector<int> all;
        for (int row = 0; row < RowCount(); ++row)
            all.push_back(row);
        Select(all, m_focused);
    }
    void SelectNone() { Select({}); }
    const std::vector<int> &Selected() const { return m_selected; }
    int Focused() const { return m_focused; }

    // --- Enable rules

    bool CanAdd() const { return m_screen && RowCount() < Traits::kLimit; }
    bool CanDelete() const { return !m_selected.empty(); }
    bool CanEdit() const { return m_selected.size() == 1; }
    bool CanMoveUp() const
    {
        return m_selected.size() == 1 && RowCount() > 1 && m_focused != 0;
    }
    bool CanMoveDown() const
    {
        return m_selected.size() == 1 && RowCount() >= 2 && m_focused != RowCount() - 1;
    }
    bool CanPaste() const { return IsClipboardXmlOf(Traits::kRoot); }
    bool CanUndo() const { return CUndo::CanUndo(); }
    bool CanRedo() const { return CUndo::CanRedo(); }
    std::size_t UndoSteps() const { return GetUndoSnapshotCount() - 1; }

    // --- Commands

    // A new item under the lowest free number. The whole screen is kept
    // before the dialog, so Cancel also drops the texts it stored.
    bool Add(const ItemDialog &dialog)
    {
        const int n = FindFreeItemNumber();
        if (!m_screen || n == MultiItemScreen::kNoItem || RowCount() >= Traits::kLimit
            || !m_screen->FindControlById(ControlId(n)))
            return false;
        auto record = std::make_unique<Record>();
        Traits::startValues(*m_screen, n, *record);
        if (!runDialog(dialog, *record))
            return false;
        Traits::number(*record, n);
        m_items.push_back(std::move(record));
        Traits::addNumber(*m_screen, n);
        Select({RowCount() - 1}, RowCount() - 1);
        itemAdded(n);
        RecordChange();
        return true;
    }
    // The selected rows; their controls and texts stay in the screen.
    int Delete()
    {
        if (!m_screen || m_selected.empty())
            return 0;
        const std::vector<int> rows = m_selected;
        for (int row : rows) {
            const int n = m_items[static_cast<std::size_t>(row)]->m_ID;
            Traits::removeNumber(*m_screen, n);
            itemRemoved(n);
        }
        for (auto it = rows.rbegin(); it != rows.rend(); ++it)
            m_items.erase(m_items.begin() + *it);
        const int next = std::min(rows.front(), RowCount() - 1);
        Select({next}, next);
        RecordChange();
        return static_cast<int>(rows.size());
    }
    bool MoveUp() { return move(-1); }
    bool MoveDown() { return move(+1); }
    // The selected item's dialog; Cancel puts back the whole screen as it was.
    bool Properties(const ItemDialog &dialog)
    {
        if (!m_screen || m_selected.size() != 1)
            return false;
        Record &record = *m_items[static_cast<std::size_t>(m_selected.front())];
        Record values = record;
        if (!runDialog(dialog, values))
            return false;
        // The number and the message ids stay the item's.
        const int n = record.m_ID;
        record = values;
        record.m_ID = n;
        RecordChange();
        return true;
    }
    // The selected items and every language's texts as the member's XML.
    bool Copy()
    {
        if (!m_screen || m_selected.empty())
            return false;
        CXmlDocument doc;
        doc.AddElement(Traits::kRoot);
        for (int row : m_selected)
            m_items[static_cast<std::size_t>(row)]->SaveXml(doc);
        WriteLanguageFileList(doc, m_screen->GetLanguages());
        SetClipboardText(doc.GetDocument());
        return true;
    }
    bool Cut()
    {
        if (!Copy())
            return false;
        Delete();
        return true;
    }
    // Items from the clipboard before the focused row (or at the end). A
    // number that is out of range or in use gives way to the lowest free one;
    // the texts of every pasted item follow it in every language.
    int Paste() { return PasteText(GetClipboardText()); }
    int PasteText(const std::string &text)
    {
        if (!m_screen || !IsXmlTextOf(text.substr(0, 72), Traits::kRoot))
            return 0;
        CXmlDocument doc;
        if (!doc.SetDocument(text) || !doc.FindNextElement(Traits::kRoot))
            return 0;
        int at = m_focused >= 0 ? m_focused : RowCount();
        std::vector<int> oldNumbers;
        std::vector<int> newNumbers;
        std::vector<int> pastedRows;
        while (RowCount() < Traits::kLimit && doc.FindNextChildElement(Traits::kItemElement)) {
            auto record = std::make_unique<Record>();
            if (!Traits::loadXml(doc, *record))
                continue;
            const int old = record->m_ID;
            if (!IsItemNumberFree(old)) {
                const int n = FindFreeItemNumber();
                if (n == MultiItemScreen::kNoItem)
                    break;
                Traits::number(*record, n);
            }
            // Only a number that could have been copied has texts to bring.
            if (old >= 0 && old < Traits::kLimit) {
                oldNumbers.push_back(old);
                newNumbers.push_back(record->m_ID);
            }
            const int n = record->m_ID;
            m_items.insert(m_items.begin() + at, std::move(record));
            Traits::addNumber(*m_screen, n);
            for (int &row : pastedRows)
                if (row >= at)
                    ++row;
            pastedRows.push_back(at);
            itemAdded(n);
            ++at;
        }
        if (pastedRows.empty())
            return 0;
        // The screen's list follows the rows at once.
        WriteItemsToScreen();
        doc.RewindDocument();
        doc.FindNextElement(Traits::kRoot);
        copyPastedTexts(doc, oldNumbers, newNumbers);
        Select(pastedRows, pastedRows.back());
        RecordChange();
        return static_cast<int>(pastedRows.size());
    }
    // Back one change: rows and every language's texts; the screen follows.
    bool Undo() { return step(true); }
    bool Redo() { return step(false); }

protected:
    // What a member adds when an item comes, goes or the rows are rebuilt.
    virtual void itemAdded(int) {}
    virtual void itemRemoved(int) {}
    virtual void itemsReloaded() {}

private:
    static constexpr const char *kTopId = "IDS_CTRL_STATICTEXT_TOPINSTRUCTIONS";
    static constexpr const char *kBottomId = "IDS_CTRL_STATICTEXT_BOTTOMINSTRUCTIONS";

    // One completed change of the rows is one step of the editor's history.
    void RecordChange() { CUndo::CheckPoint(); }

    bool runDialog(const ItemDialog &dialog, Record &values)
    {
        ScreenBackup backup(*m_screen);
        const std::optional<LanguageKey> language = selectedLanguage();
        const bool ok = dialog && dialog(*m_screen, values);
        if (!ok)
            backup.Restore();
        reselect(language);
        return ok;
    }
    std::optional<LanguageKey> selectedLanguage() const
    {
        if (const CPMRLanguageFile *table = m_screen->m_LanguageManager.GetSelectedLanguage())
            return LanguageKey{table->m_map.m_primary, table->m_map.m_secondary};
        return std::nullopt;
    }
    void reselect(const std::optional<LanguageKey> &language)
    {
        CStaticLanguageManager &manager = m_screen->m_LanguageManager;
        if (language) {
            manager.SelectLanguageFile(
                manager.FindLanguage(language->m_primary, language->m_secondary));
        }
    }
    // The clipboard's texts of each pasted item under its new number, in
    // every language of the screen (the clipboard's table of that language,
    // else its default table; a language it serves with neither keeps its
    // texts).
    void copyPastedTexts(CXmlDocument &doc, const std::vector<int> &oldNumbers,
                         const std::vector<int> &newNumbers)
    {
        CPMRMessageDuplicator::DuplicateMessages(doc, &m_screen->m_LanguageManager,
                                                 static_cast<int>(oldNumbers.size()), oldNumbers,
                                                 newNumbers, Traits::messageFormats());
    }
    bool move(int by)
    {
        if (!(by < 0 ? CanMoveUp() : CanMoveDown()))
            return false;
        const int row = m_selected.front();
        const int to = row + by;
        if (to < 0 || to >= RowCount())
            return false;
        std::swap(m_items[static_cast<std::size_t>(row)], m_items[static_cast<std::size_t>(to)]);
        Select({to}, to);
        RecordChange();
        return true;
    }
    bool step(bool back)
    {
        if (!m_screen)
            return false;
        const std::optional<LanguageKey> language = selectedLanguage();
        const bool done = back ? CUndo::Undo() : CUndo::Redo();
        reselect(language);
        if (!done)
            return false;
        m_selected.clear();
        m_focused = -1;
        itemsReloaded();
        WriteItemsToScreen();
        Traits::storeOptions(*m_screen, m_options);
        return true;
    }

    // The rows, then every language table of the screen.
    void Serialize(Archive &ar) override
    {
        if (ar.isStoring()) {
            ar.writeCount(m_items.size());
            for (const auto &item : m_items)
                item->Serialize(ar);
            const CPMRLanguageFileList &tables = m_screen->GetLanguages();
            ar.writeCount(tables.size());
            for (const auto &table : tables)
                table->Serialize(ar);
            return;
        }
        const std::uint64_t items = ar.readCount();
        for (std::uint64_t i = 0; i < items && ar.ok(); ++i) {
            auto record = std::make_unique<Record>();
            record->Serialize(ar);
            m_items.push_back(std::move(record));
        }
        const std::uint64_t tables = ar.readCount();
        for (std::uint64_t i = 0; i < tables && ar.ok(); ++i) {
            auto table = std::make_unique<CPMRLanguageFile>();
            table->Serialize(ar);
            m_screen->AddLanguage(std::move(table));
        }
    }
    void DeleteContents() override
    {
        m_items.clear();
        m_screen->ClearLanguages();
    }

    Screen *m_screen;
    std::vector<std::unique_ptr<Record>> m_items;
    std::vector<int> m_selected;
    int m_focused = -1;
    Options m_options;
    std::optional<LanguageKey> m_instructionLanguage;
};

} // namespace pm
