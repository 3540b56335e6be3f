/*
 * Builds the editor of a text row and runs the dialog behind its button, both chosen by m_nKind,
 * m_bOwnEditor and the constraints. The editor gets its flags as it is made, so later changes to
 * the item reach only the next editor. Each dialog returns the new value as text, or nothing when
 * it is cancelled.
 */
#include "desktop/common/grid/CPMRXTPPropertyGridItem.h"

#include "desktop/common/controls/EditServices.h"
#include "desktop/common/dialogs/CInsertFileReferenceDlg.h"
#include "desktop/common/dialogs/CMLTextEditDlg.h"
#include "desktop/common/grid/CPMRXTPPropertyGridInplaceEdit.h"
#include "desktop/common/interaction/QtText.h"

#include <QComboBox>
#include <QLineEdit>

#include <optional>

CPMRXTPPropertyGridItem::CPMRXTPPropertyGridItem(std::string caption, std::string value,
                                                 std::string *bound)
    : PropertyGridItem(std::move(caption), std::move(value))
{
    if (bound)
        BindToString(bound);
}

QWidget *CPMRXTPPropertyGridItem::CreateInplaceEditor(QWidget *parent)
{
    const bool button = m_nKind == KindFileReference || m_nKind == KindMultiLineText;
    if (!m_bOwnEditor) {
        QWidget *editor = PropertyGridItem::CreateInplaceEditor(parent);
        // The base class may make something other than a line edit; that editor is returned
        // without a button.
        if (auto *plain = qobject_cast<QLineEdit *>(editor); plain && button)
            addInplaceButton(plain);
        return editor;
    }
    auto *edit = new CPMRXTPPropertyGridInplaceEdit(parent);
    edit->m_bLuaText = m_bLuaText;
    edit->m_bInsertVariable = m_EditSwitches.insertVariable;
    edit->m_bSpellCheck = m_EditSwitches.checkSpelling;
    edit->m_bInsertFilePath = m_EditSwitches.insertFilePath;
    edit->m_bInsertFolderPath = m_EditSwitches.insertFolderPath;
    edit->m_bInsertFileReference = m_EditSwitches.insertFileReference;
    if (!GetConstraints().empty()) {
        // A drop-down list whose typed text goes through the program's editor.
        auto *combo = static_cast<QComboBox *>(PropertyGridItem::CreateInplaceEditor(parent));
        // An editable combo box takes ownership of the edit. One that is not editable has no use
        // for it, and the edit, already a child of the parent, would linger there, so it is
        // deleted. Either way the combo box gets no "..." button, whatever the kind.
        if (combo->isEditable())
            combo->setLineEdit(edit);
        else
            delete edit;
        return combo;
    }
    if (button)
        addInplaceButton(edit);
    return edit;
}

void CPMRXTPPropertyGridItem::OnInplaceButtonDown()
{
    if (m_nKind == KindFileReference) {
        pm::FileReferenceProject *project = pm::editServices().FileReferences();
        // Without a project there is nothing to pick from, so the button does nothing.
        if (!project)
            return;
        RunRowDialog([project](QWidget *parent) -> std::optional<std::string> {
            CInsertFileReferenceDlg dialog(*project, parent);
            if (dialog.exec() != QDialog::Accepted)
                return std::nullopt;
            return pm::fileReferenceValue(dialog.m_strResult);
        });
    } else if (m_nKind == KindMultiLineText) {
        RunRowDialog([this](QWidget *) -> std::optional<std::string> {
            // A window of its own, as long as it runs.
            CMLTextEditDlg dialog;
            // The value is read when the dialog opens and turned into plain editor text; accepting
            // turns the edited text back into the item's form.
            dialog.m_strText = pm::toQString(pm::multiLineEditorText(GetValue(), m_bLuaText));
            if (dialog.exec() != QDialog::Accepted)
                return std::nullopt;
            return pm::multiLineItemValue(pm::toUtf8(dialog.m_strText));
        });
    }
}
