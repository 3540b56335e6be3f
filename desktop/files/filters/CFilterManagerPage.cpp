#include "desktop/files/filters/CFilterManagerPage.h"

#include "project/files/CPMRFilterManager.h"
#include "desktop/files/filters/CFilterPropertiesDialog.h"
#include "desktop/files/filters/CFiltersListCtrl.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Runs the properties dialog over the filter; true when the author pressed OK.
bool editFilter(CPMRFilesFilter &filter, QWidget *parent)
{
    CFilterPropertiesDialog dialog(parent);
    dialog.m_strName = filter.m_Name;
    dialog.m_strCriteria = filter.m_Criteria;
    dialog.m_nProperty = filter.m_Property;
    dialog.m_nRule = filter.m_Rule;
    if (dialog.exec() != QDialog::Accepted)
        return false;
    filter.m_Name = dialog.m_strName;
    filter.m_Criteria = dialog.m_strCriteria;
    filter.m_Property = dialog.m_nProperty;
    filter.m_Rule = dialog.m_nRule;
    return true;
}

} // namespace

CFilterManagerPage::CFilterManagerPage(CPMRFilterManager &filters, QWidget *parent)
    : QWidget(parent), m_filters(filters), m_list(new CFiltersListCtrl(this)),
      m_add(new QPushButton(QStringLiteral("&Add"), this)),
      m_remove(new QPushButton(QStringLiteral("&Remove"), this)),
      m_properties(new QPushButton(QStringLiteral("&Properties"), this))
{
    setObjectName(QStringLiteral("FilterManagerPage"));
    m_add->setObjectName(QStringLiteral("Add"));
    m_remove->setObjectName(QStringLiteral("Remove"));
    m_properties->setObjectName(QStringLiteral("Properties"));
    m_add->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    m_remove->setIcon(style()->standardIcon(QStyle::SP_DialogDiscardButton));
    m_properties->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    m_add->setToolTip(QStringLiteral("Add a filter"));
    m_remove->setToolTip(QStringLiteral("Remove the selected filter(s)"));
    m_properties->setToolTip(QStringLiteral("Edit the selected filter's properties"));

    // The list grows with the page; the buttons stay at its bottom left.
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_add);
    buttons->addWidget(m_remove);
    buttons->addWidget(m_properties);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);

    m_list->SetColumns({"Name", "Property", "Rule", "Criteria"}, {140, 140, 160, 140},
                       "FiltersListCtrl");
    m_list->InitColumns();
    m_list->AttachObjectList(m_filters.GetFilters());
    m_list->StartHistory();

    connect(m_add, &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(m_remove, &QPushButton::clicked, this, [this] { OnRemove(); });
    connect(m_properties, &QPushButton::clicked, this, [this] { OnProperties(); });
    connect(m_list, &CManagerListCtrl::objectListChanged, this, [this] { UpdateButtons(); });
    connect(m_list, &CManagerListCtrl::editItem, this, [this] { OnProperties(); });
    auto *undo = new QShortcut(QKeySequence::Undo, this);
    undo->setContext(Qt::WidgetWithChildrenShortcut);
    connect(undo, &QShortcut::activated, this, [this] {
        m_list->Undo();
        UpdateButtons();
    });
    auto *redo = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Y), this);
    redo->setContext(Qt::WidgetWithChildrenShortcut);
    connect(redo, &QShortcut::activated, this, [this] {
        m_list->Redo();
        UpdateButtons();
    });
    UpdateButtons();
}

void CFilterManagerPage::UpdateButtons()
{
    const int selected = m_list->GetSelectedCount();
    m_add->setEnabled(true);
    m_properties->setEnabled(selected == 1);
    m_remove->setEnabled(selected >= 1);
}

void CFilterManagerPage::OnAdd()
{
    auto filter = std::make_unique<CPMRFilesFilter>();
    if (!editFilter(*filter, this))
        return;
    CPMRFilesFilter *added = filter.get();
    m_filters.GetFilters().push_back(std::move(filter));
    m_list->InsertObject(added, m_list->GetRowCount());
    m_list->RecordChange();
    UpdateButtons();
}

void CFilterManagerPage::OnRemove()
{
    if (m_list->DeleteSelected() > 0) {
        m_list->RecordChange();
        UpdateButtons();
    }
}

void CFilterManagerPage::OnProperties()
{
    auto *filter = dynamic_cast<CPMRFilesFilter *>(m_list->GetSelectedObject());
    if (filter == nullptr || !editFilter(*filter, this))
        return;
    m_list->RedrawRow(m_list->GetInsertIndex());
    m_list->RecordChange();
}
