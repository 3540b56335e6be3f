#pragma once

#include "desktop/common/core/FileFilters.h"
#include "desktop/common/interaction/QtText.h"

#include <QString>
#include <QStringList>

#include <string_view>
#include <utility>
#include <vector>

namespace pm {

// One choice of the file dialog's list of file types: a pair of the
// product's filters, or a text a window writes as "Description (*.a *.b)"
// (dialogNameFilterOf), shown as written.
struct FileTypeFilter
{
    // A window's texts convert as they stand: `{QStringLiteral("All Files (*)")}`.
    FileTypeFilter(const QString &text) : choice(dialogNameFilterOf(toUtf8(text))) {}
    FileTypeFilter(DialogNameFilter pair) : choice(std::move(pair)) {}

    DialogNameFilter choice;
};

using FileTypeFilters = std::vector<FileTypeFilter>;

// The product's filter text ("Text Files (*.txt)|*.txt|All Files (*.*)|*.*||")
// as the dialog's choices.
inline FileTypeFilters fileTypeFilters(std::string_view productFilter)
{
    FileTypeFilters filters;
    for (DialogNameFilter &pair : toDialogNameFilters(productFilter))
        filters.emplace_back(std::move(pair));
    return filters;
}

inline FileTypeFilters fileTypeFilters(const QStringList &texts)
{
    return FileTypeFilters(texts.begin(), texts.end());
}

} // namespace pm
