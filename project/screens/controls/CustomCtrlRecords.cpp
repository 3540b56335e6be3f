/*
 * Keeps an ordered list of records beside the screen's own control list; the two are joined only
 * by the control ID, and the list order is the tab order. Adding or removing a control changes the
 * records and renumbers the controls at once. The Move methods reorder the records only, so the
 * controls get matching tab numbers at the next renumbering or PrepareControls. Rectangles pass
 * both ways: UpdateCtrlInfo copies control to record, PrepareControls record to control.
 */
#include "project/screens/controls/CustomCtrlRecords.h"

#include "project/screens/controls/CPMRCtrlBase.h"
#include "project/screens/controls/CPMRCtrlRadioButton.h"
#include "project/screens/screens/CPMRScreenBase.h"
#include "project/screens/controls/ControlConstants.h"

#include "platform/Archive.h"

#include <algorithm>
#include <utility>

namespace pm {

namespace {

constexpr int kControlRadioButton = 5;

// The first record of the control with the ID, or the end.
auto findRecord(CCustomCtrlInfoList &records, int id)
{
    return std::find_if(records.begin(), records.end(),
                        [&](const auto &record) { return record->m_ID == id; });
}

} // namespace

// Only the reference to the screen is kept, so the screen must outlive this object.
CustomCtrlRecords::CustomCtrlRecords(CPMRScreenBase &screen)
    : m_Constants(&ControlConstants::Shared()), m_screen(screen)
{
}

CustomCtrlRecords::~CustomCtrlRecords() = default;

void CustomCtrlRecords::ResetRecords()
{
    // The records go together with the package trees they own; the controls in the screen's list
    // are not touched here.
    m_CustomCtrls.clear();
    m_NextTabOrder = 0;
    m_Constants = &ControlConstants::Shared();
}

CPMRCtrlBase *CustomCtrlRecords::AddControl(std::unique_ptr<CPMRCtrlBase> control)
{
    if (!control)
        return nullptr;
    // ID 0 means not yet assigned. A control that brings another ID keeps it.
    if (control->m_ID == 0) {
        // No upper bound: IDs may run into the next type's range.
        int id = control->GetBaseId();
        // With a base of 604 and controls 604 and 605 already on the screen, the new control gets
        // 606.
        while (m_screen.FindControlById(id))
            ++id;
        control->m_ID = id;
    }
    control->InitDefaultText(&m_screen);
    const Rect rect = control->GetRect();
    m_CustomCtrls.push_back(std::make_unique<CCustomCtrlInfo>(control->m_ID, rect.left, rect.top,
                                                              rect.right, rect.bottom));
    // Taken before the move below, which leaves `control` empty; the object itself stays at the
    // same address in the screen's list.
    CPMRCtrlBase *placed = control.get();
    // Has to come before the numbering, which looks each control up through the screen.
    m_screen.GetControlList().push_back(std::move(control));
    m_screen.AddControlConstants(placed, *m_Constants);
    // The control is stored with the tab order the screen shows it in, so that
    // the next showing of the screen changes nothing.
    numberTabOrders();
    return placed;
}

void CustomCtrlRecords::RemoveControl(CPMRCtrlBase *control)
{
    if (!control)
        return;
    control->RemoveMessages(&m_screen);
    // A control without a record still loses its messages and constants; only the erase is
    // skipped.
    const auto it = findRecord(m_CustomCtrls, control->m_ID);
    if (it != m_CustomCtrls.end())
        m_CustomCtrls.erase(it);
    m_screen.RemoveControlConstants(control, *m_Constants);
    // The controls after it move up in the tab order at once.
    numberTabOrders();
}

void CustomCtrlRecords::numberTabOrders()
{
    // A record without a control uses up no number: if the second of three has none, the first and
    // third get 1 and 2. m_NextTabOrder is left alone here.
    std::int32_t tabOrder = 1;
    for (const auto &record : m_CustomCtrls) {
        if (CPMRCtrlBase *control = m_screen.FindControlById(record->m_ID))
            control->m_TabOrder = tabOrder++;
    }
}

CCustomCtrlInfo *CustomCtrlRecords::FindCtrlInfo(int id) const
{
    // The record stays owned by the list. Since the list holds pointers, the result survives
    // reordering and growth, but not the removal of its record.
    for (const auto &record : m_CustomCtrls) {
        if (record->m_ID == id)
            return record.get();
    }
    return nullptr;
}

void CustomCtrlRecords::UpdateCtrlInfo(const CPMRCtrlBase &control)
{
    if (CCustomCtrlInfo *record = FindCtrlInfo(control.m_ID))
        record->SetRect(control.GetRect());
}

CBWTreeNode *CustomCtrlRecords::GetPackageTree(int id) const
{
    const CCustomCtrlInfo *record = FindCtrlInfo(id);
    return record ? record->GetTreeRoot() : nullptr;
}

std::unique_ptr<CBWTreeNode> CustomCtrlRecords::SetPackageTree(int id,
                                                               std::unique_ptr<CBWTreeNode> root)
{
    CCustomCtrlInfo *record = FindCtrlInfo(id);
    // Only the chosen branch runs, so `root` is moved once, either into the record or back to the
    // caller.
    return record ? record->SetTreeRoot(std::move(root)) : std::move(root);
}

void CustomCtrlRecords::ClearPackageTree(int id)
{
    if (CCustomCtrlInfo *record = FindCtrlInfo(id))
        record->ClearTree();
}

void CustomCtrlRecords::MoveCtrlForward(int id)
{
    const auto it = findRecord(m_CustomCtrls, id);
    // The test for a missing record must come first, because it + 1 is not allowed on the end
    // iterator. The last record has nowhere to go and stays.
    if (it == m_CustomCtrls.end() || it + 1 == m_CustomCtrls.end())
        return;
    std::iter_swap(it, it + 1);
}

void CustomCtrlRecords::MoveCtrlToFront(int id)
{
    const auto it = findRecord(m_CustomCtrls, id);
    // Rotating keeps the others in order: moving B in A, B, C, D gives A, C, D, B.
    if (it != m_CustomCtrls.end())
        std::rotate(it, it + 1, m_CustomCtrls.end());
}

void CustomCtrlRecords::MoveCtrlToBack(int id)
{
    const auto it = findRecord(m_CustomCtrls, id);
    // Moving C in A, B, C, D gives C, A, B, D.
    if (it != m_CustomCtrls.end())
        std::rotate(m_CustomCtrls.begin(), it, it + 1);
}

void CustomCtrlRecords::MoveCtrlBackward(int id)
{
    // Searches from the end, unlike findRecord, so with a repeated ID it is the last such record
    // that moves.
    const auto last = std::find_if(m_CustomCtrls.rbegin(), m_CustomCtrls.rend(),
                                   [&](const auto &r) { return r->m_ID == id; });
    if (last == m_CustomCtrls.rend())
        return;
    // base() of a reverse iterator points one element past the one found; for a hit at index 1 it
    // is index 2, and stepping back gives 1.
    const auto it = std::prev(last.base());
    if (it == m_CustomCtrls.begin())
        return;
    std::iter_swap(it, it - 1);
}

void CustomCtrlRecords::PrepareControls(Point origin)
{
    // Raised only after a control was prepared, so it ends one above the last number given: 4
    // after three controls, 1 when there are none.
    m_NextTabOrder = 1;
    // A control's SetRect updates its record; the walk goes over a copy of
    // the order so that nothing it calls can disturb it.
    std::vector<CCustomCtrlInfo *> records;
    // The copy holds plain pointers: it withstands a reordering of m_CustomCtrls, but not the
    // deletion of a record during the walk.
    for (const auto &record : m_CustomCtrls)
        records.push_back(record.get());
    for (CCustomCtrlInfo *record : records) {
        CPMRCtrlBase *control = m_screen.FindControlById(record->m_ID);
        if (!control)
            continue;
        control->m_TabOrder = m_NextTabOrder;
        control->LoadLanguageText(m_screen.m_LanguageManager);
        control->SetRect(record->GetRect(), origin);
        std::string id;
        std::string defaultText;
        if (control->GetTextMessage(id, defaultText)) {
            std::string text =
                m_screen.ExpandDesignVariables(m_screen.m_LanguageManager.GetMessage(id));
            // The language answers with the id when it lacks the message.
            if (text == id) {
                // The default goes into the languages and is also used directly, so the control
                // shows it in this same pass.
                m_screen.AddMessageToAllLanguages(id, defaultText);
                text = defaultText;
            }
            control->SetText(text);
        }
        if (control->m_Type == kControlRadioButton) {
            // The cast guards the two fields: a control with this type code but of another class
            // is left as it is.
            if (auto *radio = dynamic_cast<CPMRCtrlRadioButton *>(control)) {
                radio->m_StartID = kRadioStartId;
                radio->m_EndID = kRadioEndId;
            }
        }
        ++m_NextTabOrder;
    }
}

void CustomCtrlRecords::AddControlMessages()
{
    for (const auto &record : m_CustomCtrls) {
        const CPMRCtrlBase *control = m_screen.FindControlById(record->m_ID);
        std::string id;
        std::string defaultText;
        if (control && control->GetTextMessage(id, defaultText))
            m_screen.AddMessageToAllLanguages(id, defaultText);
    }
}

void CustomCtrlRecords::AddDefaultMessages(CPMRMessageIDList &list) const
{
    // Fills the caller's list only; the screen's languages are not changed.
    for (const auto &record : m_CustomCtrls) {
        const CPMRCtrlBase *control = m_screen.FindControlById(record->m_ID);
        std::string id;
        std::string defaultText;
        if (control && control->GetTextMessage(id, defaultText))
            CPMRScreenBase::SetMessageInList(list, id, defaultText);
    }
}

bool CustomCtrlRecords::LoadRecordsXml(CXmlDocument &doc)
{
    return LoadCustomCtrlListXml(doc, m_CustomCtrls, kListElement, kItemElement, true);
}

bool CustomCtrlRecords::SaveRecordsXml(CXmlDocument &doc) const
{
    return SaveCustomCtrlListXml(doc, m_CustomCtrls, kListElement, kItemElement);
}

void CustomCtrlRecords::SerializeRecords(pm::Archive &ar)
{
    if (ar.isStoring()) {
        ar.writeObjectList(m_CustomCtrls);
        return;
    }
    // Loaded records replace the old ones. The controls are not renumbered here.
    m_CustomCtrls.clear();
    ar.readObjectList(m_CustomCtrls);
}

Point OriginFromExtra(std::uint32_t extra)
{
    // The 16-bit casts restore the sign: 0xFFF6000A gives x 10 and y -10, where y would otherwise
    // be 65526.
    return {static_cast<std::int16_t>(extra & 0xFFFF), static_cast<std::int16_t>(extra >> 16)};
}

} // namespace pm
