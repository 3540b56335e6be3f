#pragma once

#include <QRect>

#include <memory>
#include <string>
#include <vector>

class QLineEdit;
class QPainter;
class QStyleOptionViewItem;
class QWidget;

namespace pm {

class PropertyGrid;

// One row of a property grid: a category (a row that holds others and has no
// value) or an item with a caption, a value text and a description shown
// below the grid while it is selected. The plain item edits its text in a
// line edit, or picks it from a drop-down list when it has constraints; the
// item kinds of the grid derive from it and change how the value is typed,
// drawn and picked. The grid owns its rows; a row owns its children.
class PropertyGridItem
{
public:
    explicit PropertyGridItem(std::string caption, std::string value = {});
    virtual ~PropertyGridItem();
    PropertyGridItem(const PropertyGridItem &) = delete;
    PropertyGridItem &operator=(const PropertyGridItem &) = delete;

    // Adds a row under this one (an item to a category, usually) and gives it
    // back as the type it was made with.
    template <class Item> Item *AddChildItem(std::unique_ptr<Item> item)
    {
        Item *added = item.get();
        insertChild(std::unique_ptr<PropertyGridItem>(std::move(item)));
        return added;
    }
    // Removes a child row and everything under it; the pointer is dangling after.
    void RemoveChildItem(PropertyGridItem *child);
    PropertyGridItem *GetParentItem() const { return m_parent; }
    const std::vector<std::unique_ptr<PropertyGridItem>> &GetChildItems() const
    {
        return m_children;
    }
    // The grid showing the row, when there is one.
    PropertyGrid *GetGrid() const { return m_grid; }
    bool IsCategory() const { return m_category; }

    const std::string &GetCaption() const { return m_caption; }
    void SetCaption(std::string caption);
    const std::string &GetDescription() const { return m_description; }
    void SetDescription(std::string description);
    // A number of the owner's choosing that finds the row again (0 by default).
    int GetID() const { return m_id; }
    void SetID(int id) { m_id = id; }

    // The text of the value column.
    const std::string &GetValue() const { return m_value; }
    // Sets the value text (and the bound string) without telling the grid's
    // owner: what the owner does when it fills the grid.
    void SetValue(std::string value);
    // Makes typed text the value: kinds that read their text (a colour, a
    // number) override it and set the text they show.
    virtual void SetValueFromText(const std::string &text);
    // The author changed the value: it is set from the text and the grid
    // tells its owner (PropertyGrid::ValueChanged).
    void OnValueChanged(const std::string &text);
    // Every later change of the value is written to `bound` as well; the
    // current value is written now.
    void BindToString(std::string *bound);

    // A read-only row shows its value greyed and opens no editor.
    bool GetReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly);
    // The values of the drop-down list; with `editable` the author may also
    // type a value of his own.
    void SetConstraints(std::vector<std::string> values, bool editable = false);
    const std::vector<std::string> &GetConstraints() const { return m_constraints; }
    bool IsConstraintEditable() const { return m_constraintEditable; }

    void Expand();
    void Collapse();
    bool IsExpanded() const;
    // Makes the row the grid's current one and opens its editor.
    void Select();

    // --- What the grid asks of a row while drawing and editing it.

    // The part of the value cell the editor covers.
    virtual QRect GetValueRect(const QRect &cell) const { return cell; }
    // Draws the value cell itself and says so; false lets the grid draw the text.
    virtual bool OnDrawItemValue(QPainter &painter, const QStyleOptionViewItem &option) const;
    // The in-place editor of the row, a child of `parent`.
    virtual QWidget *CreateInplaceEditor(QWidget *parent);
    // Shows the current value in an editor made by CreateInplaceEditor.
    virtual void SetEditorValue(QWidget *editor) const;
    // Takes the editor's text when the author is done; a changed text goes
    // through OnValueChanged.
    virtual void TakeEditorValue(QWidget *editor);
    // The editor's button was pressed (after the typed text was taken). A
    // dialog it runs goes through RunRowDialog.
    virtual void OnInplaceButtonDown();

    // The window the row's dialogs belong to: the grid's window, which no
    // event loop of theirs deletes; none outside a grid.
    QWidget *DialogParent() const;

protected:
    // Runs a dialog of the row: `run` is given DialogParent() (never the
    // editor, which the grid deletes as it likes) and gives back what the
    // author chose, or std::nullopt when he cancelled. Whatever the dialog's
    // event loop runs may fill the grid again: only a row that still stands
    // takes the choice. `take` makes it the row's and gives back its value
    // text, which goes through OnValueChanged; the grid shows it in the
    // editor if one is still open.
    template <class Run, class Take> void RunRowDialog(Run run, Take take)
    {
        const std::weak_ptr<const void> alive = m_life;
        auto chosen = run(DialogParent());
        if (chosen && !alive.expired())
            OnValueChanged(take(std::move(*chosen)));
    }
    // The same for a dialog whose choice is the value text itself.
    template <class Run> void RunRowDialog(Run run)
    {
        RunRowDialog(std::move(run), [](std::string value) { return value; });
    }

    // The text an editor of the row holds (a line edit, or a combo box).
    static QLineEdit *lineEditOf(QWidget *editor);
    // Puts a button at the right end of a line edit that takes its text and
    // calls OnInplaceButtonDown: "..." or, with `dropDown`, an arrow.
    void addInplaceButton(QLineEdit *edit, bool dropDown = false);
    // Redraws the row (after a change the grid cannot see).
    void redraw();

private:
    friend class PropertyGrid;
    void insertChild(std::unique_ptr<PropertyGridItem> child);
    void attach(PropertyGrid *grid);

    std::string m_caption;
    std::string m_value;
    std::string m_description;
    std::string *m_bound = nullptr;
    std::vector<std::string> m_constraints;
    bool m_constraintEditable = false;
    bool m_readOnly = false;
    bool m_category = false;
    int m_id = 0;
    PropertyGridItem *m_parent = nullptr;
    PropertyGrid *m_grid = nullptr;
    std::vector<std::unique_ptr<PropertyGridItem>> m_children;
    // Expires with the row: a weak_ptr to it tells whether the row still stands.
    std::shared_ptr<const int> m_life = std::make_shared<const int>(0);
};

} // namespace pm
