#pragma once

#include "desktop/common/sheets/CBWPropertyPage.h"
#include "desktop/files/core/multiple/MultiPropHolders.h"

#include <deque>
#include <string>
#include <utility>
#include <vector>

class CDesignDoc;
class CMultiPropTriStateBox;
class CPMR7MultipleFilePropsEditButton;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;

// What the pages for several entries work on: the holders the manager
// filled, the document, the list the entries are in and the entries.
struct MultiPropContext
{
    pm::MultiPropHolders *holders = nullptr;
    CDesignDoc *doc = nullptr;
    // The "External" list (else "Archive").
    bool external = false;
    // Folder references are edited (else files).
    bool folderReferences = false;
    // The selected entries in list order, both kinds.
    std::vector<CSetupFileData *> entries;
};

// The base of the pages for several entries: read-only fields that show how
// a value will change, with a button that edits the change in every selected
// entry; three-state check boxes; drop-down lists that start with
// "<<Use original values>>". The page changes only the holders: loaded when
// it is first shown, stored when it is left or the sheet is confirmed.
class CMultiPropPage : public CBWPropertyPage
{
    Q_OBJECT

public:
    CMultiPropPage(const MultiPropContext &context, QWidget *parent = nullptr);

    void OnInitDialog() override;
    bool OnKillActive() override;
    void OnOK() override;

    // The field that shows the change of a holder, and its edit button.
    struct TextField
    {
        QLabel *label = nullptr;
        QLineEdit *edit = nullptr;
        CPMR7MultipleFilePropsEditButton *button = nullptr;
        CMultiPropString *holder = nullptr;
    };

    const TextField *FindField(const CMultiPropString *holder) const;
    const std::deque<TextField> &Fields() const { return m_fields; }

protected:
    // A labelled field in `row` of the grid (the button in column 2).
    TextField &AddTextField(QGridLayout *grid, int row, const QString &label,
                            CMultiPropString *holder, const QString &name);
    CMultiPropTriStateBox *AddCheckBox(const QString &text, CMultiPropCheckbox *holder,
                                    const QString &name);
    // A drop-down over `items` with "<<Use original values>>" in front.
    QComboBox *AddCombo(const QStringList &items, CMultiPropCombo *holder, const QString &name);
    // Shows the holder's description in its field.
    void ShowDescription(const CMultiPropString *holder);
    // The field's button: the text dialog on a copy of the holder.
    void EditText(TextField &field);
    // What a page stores besides its boxes and lists.
    virtual void StoreControls() {}
    virtual void LoadControls() {}
    // "Edit this value in all selected files" (or folder references).
    QString EditToolTip() const;
    // Checks the values a changed field would give the entries; the first
    // refused one is told and its field's button gets the focus (false).
    bool CheckChanged(const CMultiPropString *holder,
                      const std::function<pm::EntryCheck(std::string_view)> &check);
    // The checks of the destination, the runtime folder (the "External" list
    // only) and, for folder references, the masks.
    bool CheckFolderFields();

    MultiPropContext m_context;
    pm::MultiPropHolders &m_holders;

private:
    void storeAll();

    std::deque<TextField> m_fields;
    std::vector<CMultiPropTriStateBox *> m_boxes;
    std::vector<std::pair<QComboBox *, CMultiPropCombo *>> m_combos;
};

// The overwrite choices, in the order of their codes.
QStringList OverwriteChoiceTexts();
