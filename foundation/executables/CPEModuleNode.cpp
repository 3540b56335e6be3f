#include "foundation/executables/CPEModuleNode.h"

CPEModuleNode::CPEModuleNode(std::string_view path) : m_fullPath(path)
{
    const std::size_t separator = path.find_last_of("\\/");
    m_fileName = separator == std::string_view::npos ? std::string(path)
                                                     : std::string(path.substr(separator + 1));
}

CPEModuleNode::~CPEModuleNode()
{
    // Lists of thousands of nodes are freed one after the other, not by a
    // chain of nested destructor calls.
    for (std::unique_ptr<CPEModuleNode> node = std::move(m_next); node;)
        node = std::move(node->m_next);
    for (std::unique_ptr<CPEModuleNode> node = std::move(m_firstChild); node;)
        node = std::move(node->m_next);
}

CPEModuleNode *CPEModuleNode::AddChild(std::string_view name)
{
    auto child = std::make_unique<CPEModuleNode>(name);
    child->m_next = std::move(m_firstChild);
    m_firstChild = std::move(child);
    return m_firstChild.get();
}
