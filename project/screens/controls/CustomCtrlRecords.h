#pragma once

#include "project/screens/controls/CCustomCtrlInfo.h"
#include "project/screens/languages/CPMRLanguageFile.h"
#include "project/screens/packages/PackageTreeSource.h"
#include "project/screens/drawing/ScreenGeometry.h"

#include <cstdint>
#include <memory>

class CBWTreeNode;
class CPMRCtrlBase;
class CPMRScreenBase;
class CXmlDocument;

namespace pm {

class ControlConstants;

// What the Custom and Custom Progress screens keep of their freely placed
// controls: one record per control (ID, rectangle, package tree) in tab
// order, the tab number after the last prepared control, and the
// control-identifier constants that name the controls for the scripts (read
// once for the program and shared). Both screens derive from it, next to
// their own base, and offer these operations as their own.
class CustomCtrlRecords : public PackageTreeSource
{
public:
    // The element names of the record list inside "Screen".
    static constexpr const char *kListElement = "CustomCtrlList";
    static constexpr const char *kItemElement = "CustomCtrlInfo";
    // The first 32 radio button IDs: every radio button placed on these
    // screens belongs to one group.
    static constexpr int kRadioStartId = 604;
    static constexpr int kRadioEndId = 635;

    explicit CustomCtrlRecords(CPMRScreenBase &screen);
    ~CustomCtrlRecords() override;
    CustomCtrlRecords(const CustomCtrlRecords &) = delete;
    CustomCtrlRecords &operator=(const CustomCtrlRecords &) = delete;

    // Places a control (the screen editor's insertion and paste): a control
    // without an ID takes the first free one from its type's ID base; its
    // default text goes into the screen's languages; a record is appended;
    // the screen takes the control and lists its script constants. Returns
    // the control; null for null.
    CPMRCtrlBase *AddControl(std::unique_ptr<CPMRCtrlBase> control);
    // Takes a control off (the screen editor's deletion): its messages, its
    // record and its script constant go; the control itself stays in the
    // screen's list for the caller to take out.
    void RemoveControl(CPMRCtrlBase *control);
    // The first record with the ID; null when none.
    CCustomCtrlInfo *FindCtrlInfo(int id) const;
    // The control's record takes the control's rectangle.
    void UpdateCtrlInfo(const CPMRCtrlBase &control);
    CBWTreeNode *GetPackageTree(int id) const;
    // The record's tree takes `root` and the tree it held is handed back to
    // the caller; without such a record `root` itself comes back. Whatever
    // is returned is the caller's.
    std::unique_ptr<CBWTreeNode> SetPackageTree(int id, std::unique_ptr<CBWTreeNode> root);
    // Deletes the record's tree.
    void ClearPackageTree(int id);
    // One place toward the end of the list (the tab order's end).
    void MoveCtrlForward(int id);
    // To the end of the list.
    void MoveCtrlToFront(int id);
    // To the start of the list.
    void MoveCtrlToBack(int id);
    // One place toward the start; the last record with the ID moves.
    void MoveCtrlBackward(int id);

    // Before the control windows are made: tab orders from the list order,
    // texts from the languages (missing messages added with their default
    // text), rectangles from the records; radio buttons form one group.
    // Records without a control are skipped.
    void PrepareControls(Point origin);
    // Every language table gets the text messages of the recorded controls
    // that it lacks.
    void AddControlMessages();
    // The recorded controls' text messages with their default texts.
    void AddDefaultMessages(CPMRMessageIDList &list) const;

    // The record list in its XML form ("CustomCtrlList"). Reading empties the
    // list first and always reports true.
    bool LoadRecordsXml(CXmlDocument &doc);
    bool SaveRecordsXml(CXmlDocument &doc) const;
    // The record list as an object list.
    void SerializeRecords(pm::Archive &ar);

    CBWTreeNode *PackageTreeForControl(int controlId) const override
    {
        return GetPackageTree(controlId);
    }

    CCustomCtrlInfoList &GetCustomCtrls() { return m_CustomCtrls; }
    const CCustomCtrlInfoList &GetCustomCtrls() const { return m_CustomCtrls; }
    int GetNextTabOrder() const { return m_NextTabOrder; }
    const ControlConstants &GetConstants() const { return *m_Constants; }

protected:
    // The reset's part: no records, NextTabOrder 0, the shared constants.
    void ResetRecords();

    const ControlConstants *m_Constants;
    CCustomCtrlInfoList m_CustomCtrls;
    std::int32_t m_NextTabOrder = 0;

private:
    // The recorded controls' tab orders from the list order, from 1, as
    // PrepareControls gives them.
    void numberTabOrders();

    CPMRScreenBase &m_screen;
};

// The origin a Custom screen's CreateScreen is given in its extra argument:
// x in the low 16 bits, y in the high 16 bits, each signed.
Point OriginFromExtra(std::uint32_t extra);

} // namespace pm
