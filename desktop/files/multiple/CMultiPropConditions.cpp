/*
 * Shows the build configurations and operating systems of several entries as three-state trees,
 * with the script condition as an ordinary base-class field. Loading copies the holders' states
 * into the trees, and storing copies them back. The operating system states travel through a
 * record whose entries are offset from the holder's items. The tree's expand state is shared
 * beyond this page, so it is restored on loading and saved on storing and on destruction.
 */
#include "desktop/files/multiple/CMultiPropConditions.h"

#include "desktop/common/conditions/CBuildConfigCheckTreeCtrl.h"
#include "desktop/common/conditions/COSCheckTreeCtrl.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

using Record = pm::OSCheckTreeModel::CheckStateRecord;

// The holder's items after the first stand for the tree's service-pack items
// and "All Future OSs", in tree order.
constexpr std::size_t kFirstTreeItem = 1;

} // namespace

CMultiPropConditions::CMultiPropConditions(const MultiPropContext &context, QWidget *parent)
    : CMultiPropPage(context, parent), m_configs(new CBuildConfigCheckTreeCtrl(this)),
      m_os(new COSCheckTreeCtrl(this))
{
    setObjectName(QStringLiteral("MultiConditions"));
    m_configs->setObjectName(QStringLiteral("BuildConfigs"));
    m_os->setObjectName(QStringLiteral("OSCond"));
    // Both trees need a mixed state, since an item may apply to only some of the entries.
    m_configs->m_bTriState = 1;
    m_os->m_bTriState = 1;
    m_configs->SetMultiItem(true);
    m_configs->SetConfigManager(m_holders.m_BuildConfigs.m_pManager);

    auto *configs = new QGroupBox(QStringLiteral("Build configurations"), this);
    (new QVBoxLayout(configs))->addWidget(m_configs);
    auto *systems = new QGroupBox(QStringLiteral("Operating systems"), this);
    (new QVBoxLayout(systems))->addWidget(m_os);
    auto *script = new QGroupBox(QStringLiteral("Script condition"), this);
    auto *scriptGrid = new QGridLayout(script);
    AddTextField(scriptGrid, 0, QStringLiteral("Condition:"), &m_holders.m_RTCond,
                 QStringLiteral("RTCond"));
    scriptGrid->setColumnStretch(1, 1);

    auto *trees = new QHBoxLayout;
    trees->addWidget(configs, 1);
    trees->addWidget(systems, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(trees, 1);
    layout->addWidget(script);
}

CMultiPropConditions::~CMultiPropConditions()
{
    // A page that was not initialised never restored the shared expand state, so saving here would
    // replace it with this tree's untouched one.
    if (IsInitialised())
        m_os->SaveSharedExpandState();
}

void CMultiPropConditions::LoadControls()
{
    m_configs->SetMultiState(m_holders.m_BuildConfigs.m_InAll,
                             m_holders.m_BuildConfigs.m_InSome);
    Record record{};
    // Item 0 has no place in the tree and is skipped. Item 1 goes to kFirstRecordEntry, item 2 to
    // the entry after it. StoreControls reverses the same offset, so both loops must change
    // together.
    for (std::size_t i = kFirstTreeItem; i < CMultiPropOS::kItemCount; ++i)
        record[pm::OSCheckTreeModel::kFirstRecordEntry + i - kFirstTreeItem] =
            m_holders.m_OS.m_States[i];
    m_os->RestoreCheckStates(record);
    m_os->RestoreSharedExpandState();
}

void CMultiPropConditions::StoreControls()
{
    CMultiPropBuildConfigs &configs = m_holders.m_BuildConfigs;
    // Without a configuration manager the three sets keep the values they were filled with.
    if (configs.m_pManager)
        m_configs->GetMultiState(configs.m_InAll, configs.m_InSome, configs.m_InNone);
    Record record{};
    m_os->SaveCheckStates(record);
    for (std::size_t i = kFirstTreeItem; i < CMultiPropOS::kItemCount; ++i)
        m_holders.m_OS.m_States[i] =
            record[pm::OSCheckTreeModel::kFirstRecordEntry + i - kFirstTreeItem];
    m_os->SaveSharedExpandState();
}
