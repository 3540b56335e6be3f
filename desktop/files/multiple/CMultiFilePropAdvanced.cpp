/*
 * Builds a page of three-state boxes, each tied to one flag in m_holders, and a button that opens
 * the install-order dialog. The constructor makes and connects the controls, LoadControls then
 * brings the install-order text and the enabled states in line with the holders, and later clicks
 * keep them so. Flags and install order travel differently: a box is given the address of its
 * flag, while the order is copied into the dialog and copied back on OK.
 */
#include "desktop/files/multiple/CMultiFilePropAdvanced.h"

#include "desktop/common/interaction/QtText.h"
#include "desktop/files/CPMR7MultipleFilePropsEditButton.h"
#include "desktop/files/multiple/CEditMultipleInstallOrdersDlg.h"
#include "desktop/files/multiple/CMultiPropTriStateBox.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

CMultiFilePropAdvanced::CMultiFilePropAdvanced(const MultiPropContext &context, QWidget *parent)
    : CMultiPropPage(context, parent), m_installOrder(new QLineEdit(this)),
      m_installOrderButton(new CPMR7MultipleFilePropsEditButton(this))
{
    setObjectName(context.folderReferences ? QStringLiteral("MultiFolderAdvanced")
                                           : QStringLiteral("MultiFileAdvanced"));
    pm::MultiPropHolders &h = m_holders;
    auto *options = new QGroupBox(QStringLiteral("Options"), this);
    auto *optionGrid = new QGridLayout(options);
    // Label, holder and object name of each box. The addresses point into m_holders itself, so no
    // flag is copied here, and the name is what Box searches for.
    const std::pair<QString, std::pair<CMultiPropCheckbox *, QString>> optionBoxes[] = {
        {QStringLiteral("Compress file"), {&h.m_Compress, QStringLiteral("Compress")}},
        {QStringLiteral("Suppress in-use notice"), {&h.m_SupInUse, QStringLiteral("SupInUse")}},
        {QStringLiteral("Failsafe copy"), {&h.m_Protect, QStringLiteral("Protect")}},
        {QStringLiteral("Create backup"), {&h.m_Backup, QStringLiteral("Backup")}},
        {QStringLiteral("Disable CRC check"), {&h.m_NoCRC, QStringLiteral("NoCRC")}},
        {QStringLiteral("Never remove"), {&h.m_NoRemove, QStringLiteral("NoRemove")}},
        {QStringLiteral("Shared/system file"), {&h.m_Shared, QStringLiteral("Shared")}},
    };
    int row = 0;
    for (const auto &[text, box] : optionBoxes) {
        CMultiPropTriStateBox *check = AddCheckBox(text, box.first, box.second);
        // Fills column by column, four rows each: index 3 lands in row 3, column 0, and index 4 in
        // row 0, column 1.
        optionGrid->addWidget(check, row % 4, row / 4);
        ++row;
    }

    auto *attributes = new QGroupBox(QStringLiteral("Attributes"), this);
    auto *attributeGrid = new QGridLayout(attributes);
    m_useOriginal = AddCheckBox(QStringLiteral("Use original attributes"), &h.m_UseOrigAttr,
                                QStringLiteral("UseOrigAttr"));
    attributeGrid->addWidget(m_useOriginal, 0, 0, 1, 4);
    const std::pair<QString, std::pair<CMultiPropCheckbox *, QString>> attributeBoxes[] = {
        {QStringLiteral("Read-only"), {&h.m_AttrReadOnly, QStringLiteral("AttrReadOnly")}},
        {QStringLiteral("Archive"), {&h.m_AttrArchive, QStringLiteral("AttrArchive")}},
        {QStringLiteral("Hidden"), {&h.m_AttrHidden, QStringLiteral("AttrHidden")}},
        {QStringLiteral("System"), {&h.m_AttrSystem, QStringLiteral("AttrSystem")}},
    };
    int column = 0;
    for (const auto &[text, box] : attributeBoxes) {
        CMultiPropTriStateBox *check = AddCheckBox(text, box.first, box.second);
        m_attributes.push_back(check);
        attributeGrid->addWidget(check, 1, column++);
    }
    // The clicked signal comes from the user and not from setting the state in code, so
    // LoadControls has to call UpdateAttributeBoxes itself.
    connect(m_useOriginal, &QCheckBox::clicked, this, [this] { UpdateAttributeBoxes(); });

    auto *registration = new QGroupBox(QStringLiteral("Registration"), this);
    auto *registrationGrid = new QVBoxLayout(registration);
    registrationGrid->addWidget(AddCheckBox(QStringLiteral("Register COM interfaces"),
                                            &h.m_RegOCX, QStringLiteral("RegOCX")));
    registrationGrid->addWidget(AddCheckBox(QStringLiteral("Register type library"),
                                            &h.m_RegTLB, QStringLiteral("RegTLB")));
    // Only the label depends on folderReferences; the flag and the object name are the same for
    // files and folders.
    registrationGrid->addWidget(AddCheckBox(
        context.folderReferences ? QStringLiteral("Register TrueType fonts")
                                 : QStringLiteral("Register as TrueType font"),
        &h.m_RegTTF, QStringLiteral("RegTTF")));

    auto *orderRow = new QGridLayout;
    auto *orderLabel = new QLabel(QStringLiteral("Install order:"), this);
    m_installOrder->setObjectName(QStringLiteral("InstallOrder"));
    m_installOrderButton->setObjectName(QStringLiteral("InstallOrderButton"));
    m_installOrderButton->setText(QStringLiteral("..."));
    m_installOrderButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_installOrderButton->setToolTip(EditToolTip());
    // The button is given the line edit here; the page then passes descriptions to the button's
    // SetValue and does not set the edit's text itself.
    m_installOrderButton->SetEdit(m_installOrder);
    orderLabel->setBuddy(m_installOrderButton);
    orderRow->addWidget(orderLabel, 0, 0);
    orderRow->addWidget(m_installOrder, 0, 1);
    orderRow->addWidget(m_installOrderButton, 0, 2);
    orderRow->setColumnStretch(1, 1);
    connect(m_installOrderButton, &QToolButton::clicked, this, [this] { EditInstallOrder(); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(options);
    layout->addWidget(attributes);
    layout->addWidget(registration);
    layout->addLayout(orderRow);
    layout->addStretch();
}

CMultiPropTriStateBox *CMultiFilePropAdvanced::Box(const QString &name) const
{
    // Searches nested children too, so it does not matter which group box holds the box; an
    // unknown name gives null.
    return findChild<CMultiPropTriStateBox *>(name);
}

void CMultiFilePropAdvanced::LoadControls()
{
    m_installOrderButton->SetValue(pm::toQString(m_holders.m_InstallOrder.GetDescription()));
    UpdateAttributeBoxes();
    // The name must match the one given in the constructor, since the result is used without a
    // null test. Nothing in this class enables the box again.
    if (m_context.external)
        Box(QStringLiteral("Compress"))->setEnabled(false);
}

void CMultiFilePropAdvanced::UpdateAttributeBoxes()
{
    // Only a full check counts: while the box is partially checked, the four attribute boxes stay
    // enabled.
    const bool own = m_useOriginal->checkState() == Qt::Checked;
    for (CMultiPropTriStateBox *box : m_attributes)
        box->setEnabled(!own);
}

void CMultiFilePropAdvanced::EditInstallOrder()
{
    CEditMultipleInstallOrdersDlg dialog(this);
    // The dialog works on its own holder, so Cancel leaves the page's install order and its
    // description as they were.
    dialog.m_Holder = m_holders.m_InstallOrder;
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_holders.m_InstallOrder = dialog.m_Holder;
    m_installOrderButton->SetValue(pm::toQString(m_holders.m_InstallOrder.GetDescription()));
}
