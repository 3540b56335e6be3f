#include "desktop/files/core/CDesignViewColumnsManager.h"

#include "foundation/text/CrtNumbers.h"
#include "foundation/text/NumberTextHelpers.h"
#include "foundation/xml/XmlDocument.h"
#include "foundation/xml/XmlValues.h"
#include "platform/HeldFolder.h"
#include "platform/HostFile.h"
#include "platform/UserInteraction.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace {

// Wider than any screen: a larger number in a column file is damage.
constexpr std::int64_t kMaxWidth = 100000;

bool fileExists(const pm::HostPath &path)
{
    struct stat info {};
    return pm::lookAtFile(path, info).ok() && S_ISREG(info.st_mode);
}

// The document of a column file, or false when it cannot be read or its root
// is not "Columns"; the root is then the current element.
bool loadColumnsFile(const pm::HostPath &path, CXmlDocument &doc)
{
    if (!doc.LoadFile(path))
        return false;
    doc.RewindDocument();
    return doc.FindNextElement("Columns");
}

void reportError(const std::string &text)
{
    pm::userInteraction().showMessage(text, "Error", pm::MessageIcon::Warning);
}

} // namespace

void CDesignViewColumnsManager::SetPaths(pm::HostPath userPath, pm::HostPath defaultPath)
{
    m_userPath = std::move(userPath);
    m_defaultPath = std::move(defaultPath);
}

void CDesignViewColumnsManager::Load()
{
    if (m_userPath.empty() && m_defaultPath.empty())
        return;
    DeleteAllColumns();
    CXmlDocument user;
    if (!m_userPath.empty() && fileExists(m_userPath) && loadColumnsFile(m_userPath, user)) {
        ReadColumns(user);
        return;
    }
    // Behind another user's link the file is there, but refused: the load
    // says so, naming the link.
    struct stat info {};
    const pm::Status looked = pm::lookAtFile(m_defaultPath, info);
    const bool refused = pm::isRefusedLink(looked);
    if (!refused && !(looked.ok() && S_ISREG(info.st_mode))) {
        reportError("Failed to find column defaults file: " + m_defaultPath.native());
        return;
    }
    CXmlDocument defaults;
    if (refused || !loadColumnsFile(m_defaultPath, defaults)) {
        reportError("Failed to load column defaults file: " + m_defaultPath.native() +
                    pm::refusedLinkNote(looked));
        return;
    }
    ReadColumns(defaults);
}

bool CDesignViewColumnsManager::Save() const
{
    if (m_userPath.empty() && m_defaultPath.empty())
        return true;
    CXmlDocument doc;
    bool ok = doc.AddElementEx("Columns") && WriteColumns(doc);
    if (ok) {
        // The save helper replaces the user file only once the new one is
        // whole, so a failed save keeps the columns of the last good one.
        ok = doc.SaveFile(m_userPath);
    }
    if (!ok)
        reportError("Failed to save column settings file: " + m_userPath.native() + "\n"
                    + doc.GetResult());
    return ok;
}

bool CDesignViewColumnsManager::DeleteUserFile() const
{
    if (m_userPath.empty())
        return true;
    // The settings file's folder is walked and held: a link another user
    // planted on the way is not followed, and one at the file's name is
    // removed itself.
    const pm::Status removed = pm::removeFileAt(m_userPath);
    if (removed.ok() || removed.code() == ENOENT)
        return true;
    reportError("Failed to delete column settings file: " + m_userPath.native() + "\n"
                + removed.message());
    return false;
}

void CDesignViewColumnsManager::ReadColumns(CXmlDocument &doc)
{
    while (doc.FindNextChildElement("ColumnData")) {
        if (!doc.EnterElement())
            break;
        auto column = std::make_unique<CDVColumnData>();
        ReadXmlString(doc, "Text", column->m_Text);
        // A value that is not a number, or lies outside what the field can
        // mean, keeps the default.
        const struct
        {
            const char *name;
            std::int32_t *value;
            std::int64_t highest;
        } fields[] = {{"SortAsc", &column->m_SortAsc, 1},
                      {"Visible", &column->m_Visible, 1},
                      {"Width", &column->m_Width, kMaxWidth}};
        for (const auto &field : fields) {
            std::string text;
            if (!ReadXmlString(doc, field.name, text) || text.empty() || !IsNumber(text, true))
                continue;
            const std::int64_t number = pm::crtStrtoi64(text, 10);
            if (number >= 0 && number <= field.highest && text.size() < 12)
                *field.value = static_cast<std::int32_t>(number);
        }
        m_columns.push_back(std::move(column));
        doc.LeaveElement();
    }
}

bool CDesignViewColumnsManager::WriteColumns(CXmlDocument &doc) const
{
    for (const auto &column : m_columns) {
        if (!doc.AddElementEx("ColumnData", {}, CXmlDocument::AddAsChild) || !doc.EnterElement())
            return false;
        const bool ok = WriteXmlString(doc, "Text", column->m_Text)
            && WriteXmlInt(doc, "SortAsc", column->m_SortAsc)
            && WriteXmlInt(doc, "Visible", column->m_Visible)
            && WriteXmlInt(doc, "Width", column->m_Width);
        doc.LeaveElement();
        if (!ok)
            return false;
    }
    return true;
}

std::vector<CDVColumnData *> CDesignViewColumnsManager::GetVisibleColumns() const
{
    std::vector<CDVColumnData *> shown;
    for (const auto &column : m_columns) {
        if (column->m_Visible == 1)
            shown.push_back(column.get());
    }
    return shown;
}

bool CDesignViewColumnsManager::MoveColumn(int from, int to)
{
    const int count = static_cast<int>(m_columns.size());
    if (from < 0 || from >= count || to < 0 || to >= count)
        return false;
    auto column = std::move(m_columns[static_cast<std::size_t>(from)]);
    m_columns.erase(m_columns.begin() + from);
    m_columns.insert(m_columns.begin() + to, std::move(column));
    return true;
}
