#pragma once

#include "project/screens/screens/CPMRScreenNavigateBtnsBase.h"
#include "project/screens/controls/CustomCtrlRecords.h"

// The free-form installer screen (type 170): the author places any control
// anywhere in the control area with the screen editor. Besides the controls
// it keeps one record per placed control (ID, rectangle, package tree) whose
// order is the controls' tab order.
class CPMRScreenCustom : public CPMRScreenNavigateBtnsBase, public pm::CustomCtrlRecords
{
public:
    CPMRScreenCustom();
    ~CPMRScreenCustom() override;

    static const pm::ArchiveClass &archiveClass();
    const pm::ArchiveClass &runtimeClass() const override { return archiveClass(); }

    // The screen base part, record version 1, then the records as an object
    // list of "CCustomCtrlInfo".
    void Serialize(pm::Archive &ar) override;
    // The navigation-buttons reset, no records, type 170.
    void ResetToDefaults() override;
    // The base clearing, then every record deleted.
    void Clear() override;
    // The navigation-buttons layout; with a parent window the controls are
    // prepared from the records, `extra` giving the origin (OriginFromExtra).
    void CreateScreen(pm::ScreenParentWindow *parent, bool designMode, pm::Rect rect,
                      std::uint32_t extra) override;
    void GetDefaultMessages(CPMRMessageIDList &list) const override;
    // "CustomCtrlList" inside "Screen".
    bool LoadTypeXml(CXmlDocument &doc) override;
    bool SaveTypeXml(CXmlDocument &doc) const override;
    void RemoveUnusedItemMessages() override;
    void AddItemMessages() override;
    void OnControlRectChanged(CPMRCtrlBase &control) override;
};
