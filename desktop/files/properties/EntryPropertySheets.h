#pragma once

#include "desktop/common/sheets/CBWResizePropSheet.h"

class CDesignView;
class CFilePropAdvanced;
class CFilePropConditions;
class CFilePropInfo;
class CFilePropNotes;
class CFilePropPackages;
class CFilePropShortcut;
class CFolderPropAdvanced;
class CFolderPropInfo;
class CSetupFileData;

// The "Properties" sheet of one file: General, Shortcut, Advanced,
// Conditions, Packages and Notes. It is given the entry's values when it is
// made; the entry changes only when WriteBack is called after OK.
class CFilePropertiesSheet : public CBWResizePropSheet
{
    Q_OBJECT

public:
    // `view` is the list that holds the entry (its document, add-files
    // memory and base folders); it may be null.
    CFilePropertiesSheet(const CSetupFileData &entry, CDesignView *view, bool external,
                         QWidget *parent = nullptr);

    // Every page's values into the entry; its full name follows its folder
    // and name, its attributes the four boxes of the Advanced page.
    void WriteBack(CSetupFileData &entry) const;

    CFilePropInfo *m_pInfo;
    CFilePropShortcut *m_pShortcut;
    CFilePropAdvanced *m_pAdvanced;
    CFilePropConditions *m_pConditions;
    CFilePropPackages *m_pPackages;
    CFilePropNotes *m_pNotes;
};

// The "Folder Reference Properties" sheet of one folder reference: General,
// Advanced, Conditions, Packages and Notes.
class CFolderReferencePropertiesSheet : public CBWResizePropSheet
{
    Q_OBJECT

public:
    CFolderReferencePropertiesSheet(const CSetupFileData &entry, CDesignView *view,
                                    bool external, QWidget *parent = nullptr);

    void WriteBack(CSetupFileData &entry) const;

    CFolderPropInfo *m_pInfo;
    CFolderPropAdvanced *m_pAdvanced;
    CFilePropConditions *m_pConditions;
    CFilePropPackages *m_pPackages;
    CFilePropNotes *m_pNotes;
};
