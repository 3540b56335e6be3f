/*
 * Lets page code that knows no editor type drive any list editor through virtual calls.
 * ItemEditorAccessOf holds the concrete editor by value and forwards each call to it, handing over
 * the stored dialog as well for Add and Properties. A page creates the access for its screen, sets
 * the dialog, and passes commands through the base class. Whatever only one member's editor offers
 * is reached through GetEditor.
 */
#pragma once

#include "desktop/screens/properties/core/items/ItemListEditor.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pm {

// What an item list page asks of its list's editor, whatever the member: the
// rows, the commands and the exchange with the screen. The item dialog the
// editor runs for Add and Properties is the page's.
class ItemEditorAccess
{
public:
    // Pages own the access through a pointer to this base, so deleting it must reach the concrete
    // editor.
    virtual ~ItemEditorAccess() = default;

    virtual int RowCount() const = 0;
    virtual std::string CellText(int row, const std::string &column) const = 0;
    virtual void Select(std::vector<int> rows, int focus) = 0;
    // Gives a reference, not a copy: take a copy of the rows before running a command that may
    // change the selection.
    virtual const std::vector<int> &Selected() const = 0;
    virtual int Focused() const = 0;

    virtual bool CanAdd() const = 0;
    virtual bool CanDelete() const = 0;
    virtual bool CanEdit() const = 0;
    virtual bool CanMoveUp() const = 0;
    virtual bool CanMoveDown() const = 0;
    virtual bool CanPaste() const = 0;
    virtual bool CanUndo() const = 0;
    virtual bool CanRedo() const = 0;

    virtual bool Add() = 0;
    virtual int Delete() = 0;
    virtual bool MoveUp() = 0;
    virtual bool MoveDown() = 0;
    virtual bool Properties() = 0;
    virtual bool Copy() = 0;
    virtual bool Cut() = 0;
    virtual int Paste() = 0;
    virtual bool Undo() = 0;
    virtual bool Redo() = 0;
    virtual void SelectAll() = 0;
    virtual void SelectNone() = 0;

    virtual Status Save() = 0;
    virtual void Reload() = 0;
    // The two parts together name the language, as in the m_primary and m_secondary of a language
    // map.
    virtual void SelectLanguage(int primary, const CSecondaryIds &secondary) = 0;
    virtual InstructionTexts LoadInstructions() = 0;
    virtual void StoreInstructions(const InstructionTexts &texts) = 0;
};

// The access over one editor (ItemListEditor or a member's subclass of it),
// which it owns, with the item dialog the page gives it.
template <class Editor>
class ItemEditorAccessOf final : public ItemEditorAccess
{
public:
    using Dialog = typename Editor::ItemDialog;

    // Takes a pointer to whatever screen class the editor's constructor accepts; a class that
    // doesn't fit fails to compile. The screen must outlive the access if the editor keeps the
    // pointer.
    template <class Screen>
    explicit ItemEditorAccessOf(Screen *screen) : m_editor(screen)
    {
    }

    // For what the interface leaves out, such as the Radio Buttons page's GetOptions and
    // ChooseDefault. The reference is valid as long as the access lives.
    Editor &GetEditor() { return m_editor; }
    // Call this before the first Add or Properties, as the Radio Buttons page does in its
    // constructor. A later call replaces the dialog.
    void SetDialog(Dialog dialog) { m_dialog = std::move(dialog); }

    // The overrides hold no logic of their own. A command added to the interface needs its forward
    // here too, or this class stays abstract and can't be created.
    int RowCount() const override { return m_editor.RowCount(); }
    std::string CellText(int row, const std::string &column) const override
    {
        return m_editor.CellText(row, column);
    }
    // The rows come by value and are moved on, so a caller that passes a temporary pays for no
    // copy.
    void Select(std::vector<int> rows, int focus) override
    {
        m_editor.Select(std::move(rows), focus);
    }
    const std::vector<int> &Selected() const override { return m_editor.Selected(); }
    int Focused() const override { return m_editor.Focused(); }

    bool CanAdd() const override { return m_editor.CanAdd(); }
    bool CanDelete() const override { return m_editor.CanDelete(); }
    bool CanEdit() const override { return m_editor.CanEdit(); }
    bool CanMoveUp() const override { return m_editor.CanMoveUp(); }
    bool CanMoveDown() const override { return m_editor.CanMoveDown(); }
    bool CanPaste() const override { return m_editor.CanPaste(); }
    bool CanUndo() const override { return m_editor.CanUndo(); }
    bool CanRedo() const override { return m_editor.CanRedo(); }

    // The editor gets the dialog along with the command and runs it itself, so the page's callback
    // is entered from inside this call.
    bool Add() override { return m_editor.Add(m_dialog); }
    int Delete() override { return m_editor.Delete(); }
    bool MoveUp() override { return m_editor.MoveUp(); }
    bool MoveDown() override { return m_editor.MoveDown(); }
    // Uses the same dialog as Add, so one callback has to serve both new and existing items.
    bool Properties() override { return m_editor.Properties(m_dialog); }
    bool Copy() override { return m_editor.Copy(); }
    bool Cut() override { return m_editor.Cut(); }
    int Paste() override { return m_editor.Paste(); }
    bool Undo() override { return m_editor.Undo(); }
    bool Redo() override { return m_editor.Redo(); }
    void SelectAll() override { m_editor.SelectAll(); }
    void SelectNone() override { m_editor.SelectNone(); }

    Status Save() override { return m_editor.Save(); }
    void Reload() override { m_editor.Reload(); }
    void SelectLanguage(int primary, const CSecondaryIds &secondary) override
    {
        m_editor.SelectLanguage(primary, secondary);
    }
    InstructionTexts LoadInstructions() override { return m_editor.LoadInstructions(); }
    void StoreInstructions(const InstructionTexts &texts) override
    {
        m_editor.StoreInstructions(texts);
    }

private:
    // Declared before the dialog, so it's constructed first and destroyed last.
    Editor m_editor;
    Dialog m_dialog;
};

} // namespace pm
