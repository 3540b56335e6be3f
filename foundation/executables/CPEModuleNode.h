#pragma once

#include <memory>
#include <string>
#include <string_view>

// One module found by the dependency walk: its file name and full path, and as
// children the names of the libraries it imports that were not found.
class CPEModuleNode
{
public:
    // The file name is the text after the last separator ("\" or "/"), the
    // whole path when it has none.
    explicit CPEModuleNode(std::string_view path);
    ~CPEModuleNode();
    CPEModuleNode(const CPEModuleNode &) = delete;
    CPEModuleNode &operator=(const CPEModuleNode &) = delete;

    // Puts a node for `name` at the front of the child list and gives it.
    CPEModuleNode *AddChild(std::string_view name);

    const std::string &GetFileName() const { return m_fileName; }
    const std::string &GetFullPath() const { return m_fullPath; }
    CPEModuleNode *GetNextNode() const { return m_next.get(); }
    CPEModuleNode *GetFirstChild() const { return m_firstChild.get(); }

    // The list the node leads; the owner links nodes through these.
    std::unique_ptr<CPEModuleNode> TakeNext() { return std::move(m_next); }
    void SetNext(std::unique_ptr<CPEModuleNode> next) { m_next = std::move(next); }

private:
    std::unique_ptr<CPEModuleNode> m_next;
    std::unique_ptr<CPEModuleNode> m_firstChild;
    std::string m_fileName;
    std::string m_fullPath;
};
