#include "desktop/files/filters/CFilterPropertiesDialog.h"

#include "project/files/CPMRFilesFilter.h"
#include "desktop/common/controls/DialogButtons.h"
#include "desktop/common/interaction/QtText.h"
#include "desktop/common/interaction/SavedPlacement.h"
#include "desktop/files/core/FilterTexts.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

constexpr char kPlacement[] = "FilterProps";

void selectCode(QComboBox &combo, std::int32_t code)
{
    combo.setCurrentIndex(combo.findData(code));
}

} // namespace

CFilterPropertiesDialog::CFilterPropertiesDialog(QWidget *parent)
    : QDialog(parent), m_name(new QLineEdit(this)), m_property(new QComboBox(this)),
      m_rule(new QComboBox(this)), m_criteriaLabel(new QLabel(QStringLiteral("Criteria:"), this)),
      m_criteria(new QLineEdit(this))
{
    setObjectName(QStringLiteral("FilterProperties"));
    setWindowTitle(QStringLiteral("Filter Properties"));
    m_name->setObjectName(QStringLiteral("Name"));
    m_property->setObjectName(QStringLiteral("Property"));
    m_rule->setObjectName(QStringLiteral("Rule"));
    m_criteria->setObjectName(QStringLiteral("Criteria"));
    for (std::int32_t code = 0; code < CPMRFilesFilter::PropertyCount; ++code)
        m_property->addItem(pm::toQString(CPMRFilesFilter::PropertyName(code)), code);
    for (std::int32_t code = 0; code < CPMRFilesFilter::RuleCount; ++code)
        m_rule->addItem(pm::toQString(CPMRFilesFilter::RuleName(code)), code);
    m_criteriaLabel->setBuddy(m_criteria);

    auto *form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->addRow(QStringLiteral("&Name:"), m_name);
    form->addRow(QStringLiteral("&Property:"), m_property);
    form->addRow(QStringLiteral("&Rule:"), m_rule);
    form->addRow(m_criteriaLabel, m_criteria);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch();
    pm::addDialogButtons(*this, *layout, "FILTER_PROPERTIES");

    connect(m_rule, &QComboBox::currentIndexChanged, this, [this] { updateCriteriaState(); });
}

void CFilterPropertiesDialog::showEvent(QShowEvent *event)
{
    if (!m_placed) {
        m_placed = true;
        m_name->setText(pm::toQString(m_strName));
        m_criteria->setText(pm::toQString(m_strCriteria));
        selectCode(*m_property, m_nProperty);
        selectCode(*m_rule, m_nRule);
        updateCriteriaState();
        pm::restorePlacement(*this, kPlacement, QSize(380, 200));
    }
    QDialog::showEvent(event);
}

void CFilterPropertiesDialog::updateCriteriaState()
{
    const bool off = m_rule->currentIndex() >= 0
                     && pm::filterRuleTakesNoCriteria(m_rule->currentData().toInt());
    m_criteriaLabel->setEnabled(!off);
    m_criteria->setEnabled(!off);
}

void CFilterPropertiesDialog::accept()
{
    m_strName = pm::toUtf8(m_name->text());
    m_strCriteria = pm::toUtf8(m_criteria->text());
    if (m_property->currentIndex() >= 0)
        m_nProperty = m_property->currentData().toInt();
    if (m_rule->currentIndex() >= 0)
        m_nRule = m_rule->currentData().toInt();
    QDialog::accept();
}

void CFilterPropertiesDialog::done(int result)
{
    pm::savePlacement(*this, kPlacement);
    QDialog::done(result);
}
