#include "project/screens/packages/CPackageTree.h"

#include "foundation/text/CrtNumbers.h"
#include "foundation/xml/XmlDocument.h"
#include "foundation/xml/XmlValues.h"
#include "platform/Archive.h"

#include <memory>
#include <utility>
#include <vector>

CPackageTree::CPackageTree() = default;

CPackageTree::~CPackageTree()
{
    Clear();
}

std::unique_ptr<CBWTreeNode> CPackageTree::SetRoot(std::unique_ptr<CBWTreeNode> root)
{
    std::unique_ptr<CBWTreeNode> previous = std::move(pRoot);
    pRoot = std::move(root);
    return previous;
}

void CPackageTree::Clear()
{
    DeleteSubtree(std::move(pRoot));
}

void CPackageTree::CopyFrom(const CPackageTree &other)
{
    if (&other == this)
        return;
    Clear();
    pRoot = CopySubtree(other.pRoot.get());
}

void DeleteSubtree(std::unique_ptr<CBWTreeNode> node)
{
    if (!node)
        return;
    // Pre-order taking the later siblings before the children; its reverse
    // frees each node after its children and its later siblings.
    std::vector<CBWTreeNode *> order;
    std::vector<CBWTreeNode *> pending{node.release()};
    while (!pending.empty()) {
        CBWTreeNode *n = pending.back();
        pending.pop_back();
        order.push_back(n);
        if (n->pFirstChild)
            pending.push_back(n->pFirstChild.get());
        if (n->pNextSibling)
            pending.push_back(n->pNextSibling.get());
    }
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        CBWTreeNode *n = *it;
        n->pData.reset();
        // What the links own has gone already.
        (void)n->pFirstChild.release();
        (void)n->pNextSibling.release();
        delete n;
    }
}

static std::unique_ptr<CBWTreeNode> copyNode(const CBWTreeNode &source)
{
    return std::make_unique<CBWTreeNode>(
        source.GetData() ? std::make_unique<CPackageTreeData>(*source.GetData()) : nullptr);
}

std::unique_ptr<CBWTreeNode> CopySubtree(const CBWTreeNode *node)
{
    if (!node)
        return nullptr;
    std::unique_ptr<CBWTreeNode> root = copyNode(*node);
    std::vector<std::pair<const CBWTreeNode *, CBWTreeNode *>> pending{{node, root.get()}};
    while (!pending.empty()) {
        const auto [source, copy] = pending.back();
        pending.pop_back();
        if (const CBWTreeNode *child = source->GetFirstChild())
            pending.emplace_back(child, copy->SetFirstChild(copyNode(*child)));
        if (const CBWTreeNode *sibling = source->GetNextSibling())
            pending.emplace_back(sibling, copy->SetNextSibling(copyNode(*sibling)));
    }
    return root;
}

// Reads a link flag: 1 gives a new node, 0 none; either replaces what the link held.
static std::unique_ptr<CBWTreeNode> loadLink(pm::Archive &ar)
{
    std::int32_t flag = 0;
    ar >> flag;
    return flag != 0 && ar.ok() ? std::make_unique<CBWTreeNode>() : nullptr;
}

void SerializePackageNode(pm::Archive &ar, CBWTreeNode *node)
{
    if (!node)
        return;
    const bool storing = ar.isStoring();
    // Nodes whose child level is being walked; their sibling flag comes after it.
    std::vector<CBWTreeNode *> parents;
    CBWTreeNode *current = node;
    while (current) {
        ar.serializeRecordVersion();
        if (storing) {
            ar << std::int32_t(current->GetData() ? 1 : 0);
            if (current->GetData())
                current->GetData()->Serialize(ar);
            ar << std::int32_t(current->GetFirstChild() ? 1 : 0);
            if (current->GetFirstChild()) {
                parents.push_back(current);
                current = current->GetFirstChild();
                continue;
            }
        } else {
            std::int32_t hasData = 0;
            ar >> hasData;
            current->SetData(hasData != 0 && ar.ok() ? std::make_unique<CPackageTreeData>()
                                                     : nullptr);
            if (current->GetData())
                current->GetData()->Serialize(ar);
            if (CBWTreeNode *child = current->SetFirstChild(loadLink(ar))) {
                parents.push_back(current);
                current = child;
                continue;
            }
        }
        // The node's level is done below it: its sibling, or back up a level.
        for (;;) {
            CBWTreeNode *next = nullptr;
            if (storing) {
                ar << std::int32_t(current->GetNextSibling() ? 1 : 0);
                next = current->GetNextSibling();
            } else {
                next = current->SetNextSibling(loadLink(ar));
            }
            if (next) {
                current = next;
                break;
            }
            if (parents.empty()) {
                current = nullptr;
                break;
            }
            current = parents.back();
            parents.pop_back();
        }
    }
}

void CPackageTree::Serialize(pm::Archive &ar)
{
    if (ar.isStoring()) {
        ar << std::int32_t(pRoot ? 1 : 0);
        SerializePackageNode(ar, pRoot.get());
        return;
    }
    Clear();
    std::int32_t hasRoot = 0;
    ar >> hasRoot;
    if (hasRoot != 0 && ar.ok()) {
        pRoot = std::make_unique<CBWTreeNode>();
        SerializePackageNode(ar, pRoot.get());
    }
}

// One element on its own line, as the XML document writes it.
static void appendElement(std::string &out, std::string_view name, std::string_view text)
{
    out += '<';
    out += name;
    if (text.empty()) {
        out += "/>\r\n";
        return;
    }
    out += '>';
    out += CXmlDocument::EncodeEntities(text);
    out += "</";
    out += name;
    out += ">\r\n";
}

static void appendData(std::string &out, const CPackageTreeData &data)
{
    out += "<pck_data>\r\n";
    appendElement(out, "type", pm::formatInt(data.type));
    appendElement(out, "nCtrlID", pm::formatInt(data.nCtrlID));
    appendElement(out, "CtrlID", data.CtrlID);
    appendElement(out, "Install", pm::formatInt(data.Install));
    appendElement(out, "Enabled", pm::formatInt(data.Enabled));
    appendElement(out, "Expanded", pm::formatInt(data.Expanded));
    out += "</pck_data>\r\n";
}

// The "ptr_node" elements of a node, its children and its following siblings,
// in the layout the XML document gives them. The whole tree goes into the
// document in one insertion: adding element by element would update every
// enclosing element for each one, which a deep tree cannot afford.
static void appendNodes(std::string &out, const CBWTreeNode *node)
{
    // Nodes whose "node_children" element is open.
    std::vector<const CBWTreeNode *> parents;
    const CBWTreeNode *current = node;
    while (current) {
        out += "<ptr_node>\r\n";
        if (current->GetData())
            appendData(out, *current->GetData());
        if (current->GetFirstChild()) {
            out += "<node_children>\r\n";
            parents.push_back(current);
            current = current->GetFirstChild();
            continue;
        }
        for (;;) {
            appendElement(out, "node_sibling", current->GetNextSibling() ? "1" : "0");
            out += "</ptr_node>\r\n";
            if (current->GetNextSibling()) {
                current = current->GetNextSibling();
                break;
            }
            if (parents.empty()) {
                current = nullptr;
                break;
            }
            out += "</node_children>\r\n";
            current = parents.back();
            parents.pop_back();
        }
    }
}

bool SavePackageNodeXml(CXmlDocument &doc, const CBWTreeNode *node)
{
    if (!node)
        return true;
    std::string markup;
    appendNodes(markup, node);
    if (!doc.AddMarkupEx(markup, CXmlDocument::AddAsChild))
        return false;
    // The last node of the level is the current child, as after adding one by one.
    for (const CBWTreeNode *n = node->GetNextSibling(); n; n = n->GetNextSibling())
        doc.FindNextChildElement("ptr_node");
    return true;
}

bool CPackageTree::SaveXml(CXmlDocument &doc) const
{
    if (!pRoot)
        return true;
    std::string markup = "<packages>\r\n";
    appendNodes(markup, pRoot.get());
    markup += "</packages>";
    return doc.AddMarkupEx(markup, CXmlDocument::AddAsChild);
}

bool LoadPackageNodeXml(CXmlDocument &doc, CBWTreeNode *node)
{
    if (!node)
        return false;
    // Nodes whose "node_children" the cursor is in.
    std::vector<CBWTreeNode *> parents;
    CBWTreeNode *current = node;
    bool inNode = false;
    while (current) {
        if (!inNode) {
            // A missing element leaves the node as it is and ends its level.
            if (doc.FindNextChildElement("ptr_node") && doc.EnterElement()) {
                auto data = std::make_unique<CPackageTreeData>();
                current->SetData(data->LoadXml(doc) ? std::move(data) : nullptr);
                doc.RewindChildren();
                if (doc.FindNextChildElement("node_children") && doc.EnterElement()) {
                    parents.push_back(current);
                    current = current->SetFirstChild(std::make_unique<CBWTreeNode>());
                    continue;
                }
                inNode = true;
            }
        }
        if (inNode) {
            // Inside the node's "ptr_node", its children read.
            std::string flag;
            doc.RewindChildren();
            if (doc.FindNextChildElement("node_sibling"))
                flag = doc.GetChildText();
            doc.LeaveElement();  // ptr_node
            inNode = false;
            if (pm::crtAtoi(flag) != 0) {
                current = current->SetNextSibling(std::make_unique<CBWTreeNode>());
                continue;
            }
        }
        // The level ends: back to the node whose children these were.
        if (parents.empty())
            break;
        doc.LeaveElement();  // node_children
        current = parents.back();
        parents.pop_back();
        inNode = true;
    }
    return true;
}

bool CPackageTree::LoadXml(CXmlDocument &doc)
{
    Clear();
    doc.RewindChildren();
    if (!doc.FindNextChildElement("packages") || !doc.EnterElement())
        return false;
    pRoot = std::make_unique<CBWTreeNode>();
    LoadPackageNodeXml(doc, pRoot.get());
    doc.LeaveElement();
    return true;
}
