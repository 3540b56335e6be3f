#pragma once

#include "desktop/common/controls/EditServices.h"
#include "desktop/common/core/FileReferences.h"

#include <functional>

class CDesignDoc;

namespace pm {

// What the edit fields of every dialog take from the designer's one document:
// its variable names, its files and primer files for file references, and its
// preferences, whose spelling settings every field's checker shares (the
// document saves them when it closes). Installed by runDesigner for the run.
class DesignerEditServices : public EditServices, public FileReferenceProject
{
public:
    explicit DesignerEditServices(CDesignDoc &document)
        : m_document(document)
    {
    }
    // Saves the preferences once when a field's spell checker changed them
    // (dictionaries opened, options), as the run ends.
    ~DesignerEditServices() override;
    DesignerEditServices(const DesignerEditServices &) = delete;
    DesignerEditServices &operator=(const DesignerEditServices &) = delete;

    // How a file joins a list from the insert-file-reference dialog: the
    // file-list view of that kind adds it (nothing until the views say how).
    std::function<CSetupFileData *(bool archive, const std::string &path)> m_addFile;

    // EditServices
    void GetVariableNames(std::vector<std::string> &names) override;
    FileReferenceProject *FileReferences() override { return this; }
    CPreferences *Preferences() override;
    SpellingFiles DictionaryFiles() override;
    void SpellingStateChanged() override { m_spellingChanged = true; }

    // FileReferenceProject
    const CSetupFileDataList &Files(bool archive) const override;
    CPrimerFileList &PrimerFiles() override;
    CSetupFileData *AddFileToList(bool archive, const std::string &path) override;

private:
    CDesignDoc &m_document;
    bool m_spellingChanged = false;
};

} // namespace pm
