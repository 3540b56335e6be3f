/*
 * Connects controls to holders for the pages that edit several entries. A derived constructor
 * registers text fields, check boxes and lists, each paired with its holder; OnInitDialog then
 * loads them all, and leaving or confirming the page stores the boxes and lists back. Text fields
 * differ: their holders change at once when the edit dialog is accepted, so storing skips them.
 * Derived pages add their own controls through LoadControls and StoreControls, and check values
 * only after storing.
 */
#include "desktop/files/multiple/CMultiPropPage.h"

#include "document/CDesignDoc.h"
#include "desktop/common/interaction/QtText.h"
#include "desktop/files/CPMR7MultipleFilePropsEditButton.h"
#include "desktop/files/multiple/CEditMultipleValuesDlg.h"
#include "desktop/files/multiple/CMultiPropTriStateBox.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

// OnInitDialog also compares against this text to see whether a list already has its extra first
// row.
const QString kUseOriginal = QStringLiteral("<<Use original values>>");

} // namespace

// The position is what gets stored. Once the original-values row is put in front, the first text
// here is selection 1 and "Ask the user" is selection 5.
QStringList OverwriteChoiceTexts()
{
    return {QStringLiteral("Overwrite if existing file is same or older"),
            QStringLiteral("Overwrite if existing file is older"),
            QStringLiteral("Always overwrite existing file"),
            QStringLiteral("Never overwrite existing file"), QStringLiteral("Ask the user")};
}

// The context is copied, but the holders are bound by reference, so context.holders must not be
// null and must outlive the page.
CMultiPropPage::CMultiPropPage(const MultiPropContext &context, QWidget *parent)
    : CBWPropertyPage(parent), m_context(context), m_holders(*context.holders)
{
}

QString CMultiPropPage::EditToolTip() const
{
    return m_context.folderReferences
               ? QStringLiteral("Edit this value in all selected folder references")
               : QStringLiteral("Edit this value in all selected files");
}

CMultiPropPage::TextField &CMultiPropPage::AddTextField(QGridLayout *grid, int row,
                                                        const QString &label,
                                                        CMultiPropString *holder,
                                                        const QString &name)
{
    // The click handler below keeps a reference to this element. Appending to a deque leaves
    // references to its elements valid; a vector could move them and leave the handler with a
    // dangling one.
    TextField &field = m_fields.emplace_back();
    field.holder = holder;
    field.label = new QLabel(label, this);
    field.edit = new QLineEdit(this);
    field.edit->setObjectName(name);
    field.button = new CPMR7MultipleFilePropsEditButton(this);
    field.button->setObjectName(name + QStringLiteral("Button"));
    field.button->setText(QStringLiteral("..."));
    field.button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    field.button->setToolTip(EditToolTip());
    field.button->SetEdit(field.edit);
    field.label->setBuddy(field.button);
    grid->addWidget(field.label, row, 0);
    grid->addWidget(field.edit, row, 1);
    grid->addWidget(field.button, row, 2);
    connect(field.button, &QToolButton::clicked, this, [this, &field] { EditText(field); });
    return field;
}

// Registers the box for loading and storing, but leaves placing it in a layout to the caller.
CMultiPropTriStateBox *CMultiPropPage::AddCheckBox(const QString &text, CMultiPropCheckbox *holder,
                                                const QString &name)
{
    auto *box = new CMultiPropTriStateBox(text, holder, this);
    box->setObjectName(name);
    m_boxes.push_back(box);
    return box;
}

// The list holds only the given items until OnInitDialog puts the original-values row in front, so
// row numbers shift by one then.
QComboBox *CMultiPropPage::AddCombo(const QStringList &items, CMultiPropCombo *holder,
                                    const QString &name)
{
    auto *combo = new QComboBox(this);
    combo->setObjectName(name);
    combo->addItems(items);
    m_combos.emplace_back(combo, holder);
    return combo;
}

const CMultiPropPage::TextField *CMultiPropPage::FindField(const CMultiPropString *holder) const
{
    // Matches the holder's address, not its content, so two fields with equal values stay
    // distinct.
    for (const TextField &field : m_fields) {
        if (field.holder == holder)
            return &field;
    }
    return nullptr;
}

void CMultiPropPage::ShowDescription(const CMultiPropString *holder)
{
    if (const TextField *field = FindField(holder))
        field->button->SetValue(pm::toQString(holder->GetDescription()));
}

void CMultiPropPage::EditText(TextField &field)
{
    CEditMultipleValuesDlg dialog(this);
    // The dialog works on a copy, so cancelling leaves the holder as it was.
    dialog.m_Holder = *field.holder;
    if (dialog.exec() != QDialog::Accepted)
        return;
    *field.holder = dialog.m_Holder;
    ShowDescription(field.holder);
}

void CMultiPropPage::OnInitDialog()
{
    for (TextField &field : m_fields)
        field.button->SetValue(pm::toQString(field.holder->GetDescription()));
    for (CMultiPropTriStateBox *box : m_boxes)
        box->Load();
    for (auto &[combo, holder] : m_combos) {
        // The entries' values may lie beyond the list; such a value shows
        // as the original values.
        if (combo->itemText(0) != kUseOriginal)
            combo->insertItem(0, kUseOriginal);
        // Five overwrite choices make six rows: a selection of 3 shows row 3, while 9 or -1 shows
        // row 0.
        const int selection = holder->m_nSelection;
        combo->setCurrentIndex(selection >= 0 && selection < combo->count() ? selection : 0);
    }
    // Called last, so a page can replace what the base has just shown.
    LoadControls();
}

void CMultiPropPage::storeAll()
{
    for (CMultiPropTriStateBox *box : m_boxes)
        box->Store();
    // With six rows, a holder value of 9 is shown as row 0 and stays 9 if the row is left there,
    // but picking row 2 stores 2. A value of 3 set back to row 0 becomes 0.
    for (auto &[combo, holder] : m_combos) {
        // A value the list could not show stays as the entries have it.
        if (combo->currentIndex() > 0 || holder->m_nSelection < combo->count())
            holder->m_nSelection = combo->currentIndex();
    }
    StoreControls();
}

bool CMultiPropPage::CheckChanged(const CMultiPropString *holder,
                                  const std::function<pm::EntryCheck(std::string_view)> &check)
{
    const pm::EntryCheck verdict = pm::CheckModifiedValues(*holder, check);
    if (verdict)
        return true;
    // The message is tied to the field's button, through which the value is changed, or to the
    // page itself if the holder has no field here.
    const TextField *field = FindField(holder);
    return Refuse(field ? static_cast<QWidget *>(field->button) : this,
                  pm::toQString(verdict.text), pm::toQString(verdict.caption));
}

bool CMultiPropPage::CheckFolderFields()
{
    std::vector<std::string> constants;
    if (m_context.doc)
        m_context.doc->AddBuiltInConstantNames(constants);
    // The checks read the holders, so the controls must be stored beforehand. The first refusal
    // ends the sequence, so one problem is reported at a time.
    if (!CheckChanged(&m_holders.m_Dest, [&](std::string_view value) {
            return pm::CheckDestinationFolder(value, constants);
        }))
        return false;
    if (m_context.folderReferences
        && !CheckChanged(&m_holders.m_FileName, [](std::string_view value) {
               return pm::CheckFileMask(value);
           }))
        return false;
    if (m_context.external
        && !CheckChanged(&m_holders.m_RTSource, [&](std::string_view value) {
               return pm::CheckRunTimeFolder(value, constants);
           }))
        return false;
    return true;
}

bool CMultiPropPage::OnKillActive()
{
    // Stores without checking anything; a page with rules of its own overrides this and adds its
    // checks after the call.
    storeAll();
    return true;
}

void CMultiPropPage::OnOK()
{
    storeAll();
}
