#pragma once

#include "project/screens/languages/CPMRLanguageMap.h"
#include "project/screens/languages/CPMRMessageID.h"

#include "platform/ArchiveClass.h"
#include "platform/Status.h"

#include <memory>
#include <string_view>
#include <vector>

class CXmlDocument;

// One language's message table: the language and its messages in table order.
// Screens, packages and the project keep one per project language; the
// Languages folder holds one messages file ("PMR70Messages") per language.
class CPMRLanguageFile : public pm::ArchiveObject
{
public:
    CPMRLanguageFile() = default;
    CPMRLanguageFile(const CPMRLanguageFile &) = delete;
    CPMRLanguageFile &operator=(const CPMRLanguageFile &) = delete;

    static const pm::ArchiveClass &archiveClass();
    const pm::ArchiveClass &runtimeClass() const override { return archiveClass(); }

    // Archive form: record version 1, the language, then the messages as an
    // object list of CPMRMessageID.
    void Serialize(pm::Archive &ar) override;

    // Writes "PMR70Messages" with "Language" and "Messages" (one element per
    // message, named by its id). At top level it is added at the current level
    // (the root of an empty document), otherwise as a child of the current element.
    bool WriteXml(CXmlDocument &doc, bool topLevel) const;
    // Reads "PMR70Messages" as the current child (tried first) or the current
    // element. False, with the cursor where it was, when it is missing or lacks
    // "Language" or "Messages"; a language without "Name" or "Primary" still
    // lets the messages be read. The messages read replace the table's.
    bool ReadXml(CXmlDocument &doc);

    // The first message with exactly this id; null when there is none.
    CPMRMessageID *FindMessage(std::string_view id) const;

    CPMRLanguageMap m_map;
    CPMRMessageIDList m_messages;
};

// Message tables in list order, owned by the list.
using CPMRLanguageFileList = std::vector<std::unique_ptr<CPMRLanguageFile>>;

// Loads a messages file: true when it exists, is XML with the root
// "PMR70Messages" and reads; false for a null table.
// `why`, when given, receives the reason: the file, the XML result text and
// its byte offset (pm::xmlLoadStatus), or success.
bool LoadLanguageFileXml(std::string_view path, CPMRLanguageFile *file,
                         pm::Status *why = nullptr);

// Adds "Languages" as a child of the current element with every table of the
// list inside it.
bool WriteLanguageFileList(CXmlDocument &doc, const CPMRLanguageFileList &list);

// Appends every table of the current element's "Languages" child to the list
// (which is not emptied first); tables that fail to read are skipped. Afterwards
// the current element is the one that holds "Languages". False when there is no
// "Languages".
bool ReadLanguageFileList(CXmlDocument &doc, CPMRLanguageFileList &list);
