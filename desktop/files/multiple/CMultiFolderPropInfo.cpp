/*
 * Builds and runs the General page for several folder references. Text fields, the check box and
 * the overwrite list are registered with the base class against their holders, so the base loads
 * and stores them; the three mask-rule radios and the fixed runtime folder text are handled here.
 * Browsing writes the picked folder into the holders and refreshes the fields. Leaving the page
 * stores the controls first and then checks the resulting values.
 */
#include "desktop/files/multiple/CMultiFolderPropInfo.h"

#include "desktop/files/CPMR7MultipleFilePropsEditButton.h"
#include "desktop/files/multiple/CMultiPropTriStateBox.h"
#include "desktop/files/multiple/MultiPropBrowse.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

CMultiFolderPropInfo::CMultiFolderPropInfo(const MultiPropContext &context, QWidget *parent)
    : CMultiPropPage(context, parent), m_browse(new QToolButton(this))
{
    setObjectName(QStringLiteral("MultiFolderGeneral"));
    auto *grid = new QGridLayout;
    AddTextField(grid, 0, QStringLiteral("Local folder:"), &m_holders.m_Source,
                 QStringLiteral("Source"));
    m_browse->setObjectName(QStringLiteral("Browse"));
    m_browse->setText(QStringLiteral("Browse..."));
    m_browse->setToolTip(QStringLiteral("Browse for local folder"));
    grid->addWidget(m_browse, 0, 3);
    grid->addWidget(AddCheckBox(QStringLiteral("Include subfolders"), &m_holders.m_Recurse,
                                QStringLiteral("Recurse")),
                    1, 1, 1, 3);
    const QString rules[] = {QStringLiteral("Include files matching the masks"),
                             QStringLiteral("Include files not matching the masks"),
                             QStringLiteral("Use original values")};
    // The loop index serves as button id, object name and match mode alike, so the order of the
    // texts above must follow the mode values.
    auto *group = new QButtonGroup(this);
    for (int rule = 0; rule < 3; ++rule) {
        m_rules[rule] = new QRadioButton(rules[rule], this);
        m_rules[rule]->setObjectName(QStringLiteral("Rule%1").arg(rule));
        group->addButton(m_rules[rule], rule);
        grid->addWidget(m_rules[rule], 2 + rule, 1, 1, 3);
    }
    AddTextField(grid, 5, QStringLiteral("File masks:"), &m_holders.m_FileName,
                 QStringLiteral("Masks"));
    AddTextField(grid, 6, QStringLiteral("Description:"), &m_holders.m_Desc,
                 QStringLiteral("Description"));
    AddTextField(grid, 7, QStringLiteral("Runtime folder:"), &m_holders.m_RTSource,
                 QStringLiteral("RuntimeFolder"));
    AddTextField(grid, 8, QStringLiteral("Install to:"), &m_holders.m_Dest,
                 QStringLiteral("Destination"));
    QComboBox *overwrite = AddCombo(OverwriteChoiceTexts(), &m_holders.m_Overwrite,
                                    QStringLiteral("Overwrite"));
    grid->addWidget(new QLabel(QStringLiteral("Overwrite:"), this), 9, 0);
    grid->addWidget(overwrite, 9, 1, 1, 3);
    grid->setColumnStretch(1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();
    connect(m_browse, &QToolButton::clicked, this, [this] { OnBrowse(); });
}

QRadioButton *CMultiFolderPropInfo::RuleRadio(int rule) const
{
    return rule >= 0 && rule < 3 ? m_rules[rule] : nullptr;
}

void CMultiFolderPropInfo::LoadControls()
{
    const int rule = m_holders.m_nMatchMode;
    // A mode outside 0 to 2 leaves every radio as it is; if none is checked, StoreControls leaves
    // the mode alone too.
    if (rule >= 0 && rule < 3)
        m_rules[rule]->setChecked(true);
    // Outside the external list the runtime folder cannot be edited. The base calls this after
    // showing the holders' descriptions, so the fixed text is what remains, and it is not written
    // to the holder.
    if (!m_context.external) {
        if (const TextField *field = FindField(&m_holders.m_RTSource)) {
            field->edit->setText(QStringLiteral("Archive"));
            field->label->setEnabled(false);
            field->edit->setEnabled(false);
            field->button->setEnabled(false);
        }
    }
}

void CMultiFolderPropInfo::StoreControls()
{
    for (int rule = 0; rule < 3; ++rule) {
        if (m_rules[rule]->isChecked())
            m_holders.m_nMatchMode = rule;
    }
}

void CMultiFolderPropInfo::OnBrowse()
{
    // Stores what the controls show before the holders are read. The base version is named on
    // purpose: this class's override would also run the folder checks and could refuse before the
    // picker opens.
    CMultiPropPage::OnKillActive();
    pm::MultiPropBrowseResult result;
    if (!pm::BrowseLocalFolder(this, m_context, result))
        return;
    // No test of the result's followed flag is needed: for folder references a successful browse
    // fills the destination, and on the external list the runtime folder too.
    m_holders.m_Source.m_nMode = CMultiPropString::ChangeAll;
    m_holders.m_Source.m_strText = result.folder;
    ShowDescription(&m_holders.m_Source);
    if (m_context.external) {
        m_holders.m_RTSource.m_nMode = CMultiPropString::ChangeAll;
        m_holders.m_RTSource.m_strText = result.runtimeFolder;
        ShowDescription(&m_holders.m_RTSource);
    }
    m_holders.m_Dest.m_nMode = CMultiPropString::ChangeAll;
    m_holders.m_Dest.m_strText = result.destination;
    ShowDescription(&m_holders.m_Dest);
}

bool CMultiFolderPropInfo::OnKillActive()
{
    // The order matters, because the checks read the holders that the base call has just updated.
    return CMultiPropPage::OnKillActive() && CheckFolderFields();
}
