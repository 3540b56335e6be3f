#pragma once

#include "project/screens/screens/CPMRProgressScreenBase.h"
#include "project/screens/controls/CustomCtrlRecords.h"

// The progress screen whose controls the author places freely (type 175): the
// progress counterpart of the Custom screen, with the progress base's footer,
// Cancel button and two event sets, and the Custom screen's control records.
// Its while-installing mode comes from its construction (the project makes
// the screens of its while-installing lists with the flag set) and from the
// archive form; its XML form does not carry it.
class CPMRScreenCustomProgress : public CPMRProgressScreenBase, public pm::CustomCtrlRecords
{
public:
    // `whileInstalling` becomes the mode without rebuilding the events.
    explicit CPMRScreenCustomProgress(int whileInstalling = 0);
    ~CPMRScreenCustomProgress() override;

    static const pm::ArchiveClass &archiveClass();
    const pm::ArchiveClass &runtimeClass() const override { return archiveClass(); }

    // The progress base's form (with the mode), record version 1, then the
    // records as an object list of "CCustomCtrlInfo".
    void Serialize(pm::Archive &ar) override;
    // The progress base's reset (ordinary mode), no records, type 175, and
    // "On Ctrl Message" among the ordinary events.
    void ResetToDefaults() override;
    void SetDefaultEvents() override;
    void Clear() override;
    void CreateScreen(pm::ScreenParentWindow *parent, bool designMode, pm::Rect rect,
                      std::uint32_t extra) override;
    void GetDefaultMessages(CPMRMessageIDList &list) const override;
    // "CustomCtrlList" in place of the progress base's "IsWhileInstallingMode".
    bool LoadTypeXml(CXmlDocument &doc) override;
    bool SaveTypeXml(CXmlDocument &doc) const override;
    void RemoveUnusedItemMessages() override;
    void AddItemMessages() override;
    void OnControlRectChanged(CPMRCtrlBase &control) override;
};
