#pragma once

#include "desktop/files/core/CDVColumnData.h"
#include "platform/Paths.h"

#include <memory>
#include <string>
#include <vector>

class CXmlDocument;

// The column table of one file list: the column definitions in display order,
// kept between runs in the user's column file, with the product's default
// column file to fall back on.
class CDesignViewColumnsManager
{
public:
    using ColumnList = std::vector<std::unique_ptr<CDVColumnData>>;

    CDesignViewColumnsManager() = default;
    CDesignViewColumnsManager(const CDesignViewColumnsManager &) = delete;
    CDesignViewColumnsManager &operator=(const CDesignViewColumnsManager &) = delete;

    void SetPaths(pm::HostPath userPath, pm::HostPath defaultPath);
    const pm::HostPath &GetUserPath() const { return m_userPath; }
    const pm::HostPath &GetDefaultPath() const { return m_defaultPath; }

    // The definitions of the user file, else of the default file. A user file
    // that cannot be read is passed over; a default file that is missing or
    // cannot be read is reported and leaves the table empty.
    void Load();
    // Writes the definitions to the user file through the save helper: a
    // failure keeps the previous file, is reported, and gives false.
    bool Save() const;
    // Removes the user file, so that the next load takes the defaults; false
    // (reported) when it exists and cannot be removed.
    bool DeleteUserFile() const;

    // One definition per "ColumnData" child of the current element.
    void ReadColumns(CXmlDocument &doc);
    // One "ColumnData" child of the current element per definition.
    bool WriteColumns(CXmlDocument &doc) const;
    void DeleteAllColumns() { m_columns.clear(); }

    ColumnList &GetColumns() { return m_columns; }
    const ColumnList &GetColumns() const { return m_columns; }
    // The shown definitions, in display order.
    std::vector<CDVColumnData *> GetVisibleColumns() const;
    // Takes the definition at `from` out and puts it back at `to`; false when
    // either is out of range.
    bool MoveColumn(int from, int to);

private:
    ColumnList m_columns;
    pm::HostPath m_userPath;
    pm::HostPath m_defaultPath;
};
