#pragma once

#include "scripting/scripts/CCodeTemplate.h"

#include <memory>
#include <string>
#include <vector>

// The code templates of "_code_templates.xml" (root "BWCodeTemplates"), in
// file order. Every embedded script editor keeps one and offers its templates
// in a menu.
class CCodeTemplateManager
{
public:
    CCodeTemplateManager() = default;
    virtual ~CCodeTemplateManager() = default;
    CCodeTemplateManager(const CCodeTemplateManager &) = delete;
    CCodeTemplateManager &operator=(const CCodeTemplateManager &) = delete;

    // Replaces the list by the file's templates. A missing, unreadable or
    // malformed file, or one with another root, gives an empty list; a
    // template without "Name" or "Top" is skipped.
    void Load(const std::string &path);
    // Load of the data folder's "_code_templates.xml".
    void LoadDataFile();
    void RemoveAll() { m_templates.clear(); }

    const std::vector<std::unique_ptr<CCodeTemplate>> &GetTemplates() const { return m_templates; }

private:
    std::vector<std::unique_ptr<CCodeTemplate>> m_templates;
};
