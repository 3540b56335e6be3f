/*
 * Converts global script files to clipboard text and back. Both directions hand the common record
 * functions a callback per file or per element, so that the files' own SaveXml and LoadXml define
 * the format.
 */
#include "desktop/settings/resources/files/ScriptFilesClipboard.h"

#include "foundation/xml/XmlDocument.h"
#include "desktop/settings/core/resources/ResourceListRules.h"

#include <functional>

namespace pm {

std::string writeClipboardScriptFiles(const std::vector<const CGlobalIncludeLuaFile *> &files)
{
    std::vector<std::function<bool(CXmlDocument &)>> writers;
    // Each writer keeps only the pointer; the files must last until writeClipboardRecords returns.
    for (const CGlobalIncludeLuaFile *file : files)
        writers.push_back([file](CXmlDocument &doc) { return file->SaveXml(doc); });
    return writeClipboardRecords(kScriptFilesRoot, writers);
}

Status readClipboardScriptFiles(std::string_view text,
                                std::vector<std::unique_ptr<CGlobalIncludeLuaFile>> &files)
{
    // Entries the caller already had are dropped even when the text is then refused.
    files.clear();
    return readClipboardRecords(text, kScriptFilesRoot, "GlobalIncludeScriptFile",
                                [&files](CXmlDocument &doc) {
                                    auto file = std::make_unique<CGlobalIncludeLuaFile>();
                                    // On failure the half-read object is freed on return and never
                                    // reaches files.
                                    if (!file->LoadXml(doc))
                                        return false;
                                    files.push_back(std::move(file));
                                    return true;
                                });
}

} // namespace pm
