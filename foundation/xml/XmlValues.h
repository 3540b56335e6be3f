#pragma once

#include "foundation/xml/XmlDocument.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Typed values in XML: every scalar is one child element of the current
// element, named after the field, whose text is the value. Writers add the
// element after the current child and leave it current; readers look it up
// from the first child, so element order does not matter, and a missing
// element leaves the caller's value (its default) untouched.

bool WriteXmlString(CXmlDocument &doc, std::string_view name, std::string_view value);
bool ReadXmlString(CXmlDocument &doc, std::string_view name, std::string &value);
bool WriteXmlInt(CXmlDocument &doc, std::string_view name, int32_t value);
bool ReadXmlInt(CXmlDocument &doc, std::string_view name, int32_t &value);
bool WriteXmlUInt(CXmlDocument &doc, std::string_view name, uint32_t value);
bool ReadXmlUInt(CXmlDocument &doc, std::string_view name, uint32_t &value);
bool WriteXmlDWord(CXmlDocument &doc, std::string_view name, uint32_t value);
bool ReadXmlULong(CXmlDocument &doc, std::string_view name, uint32_t &value);
bool ReadXmlLong(CXmlDocument &doc, std::string_view name, int32_t &value);
bool WriteXmlUInt64(CXmlDocument &doc, std::string_view name, uint64_t value);
bool ReadXmlUInt64(CXmlDocument &doc, std::string_view name, uint64_t &value);
// Reads only 32 bits: the high half of the value becomes 0.
bool ReadXmlUnsigned(CXmlDocument &doc, std::string_view name, uint64_t &value);
// Writes only the low 32 bits, as a signed number.
bool WriteXmlLowInt(CXmlDocument &doc, std::string_view name, int64_t value);
bool WriteXmlFloat(CXmlDocument &doc, std::string_view name, float value);
bool ReadXmlFloat(CXmlDocument &doc, std::string_view name, float &value);
bool WriteXmlBool(CXmlDocument &doc, std::string_view name, uint8_t value);
bool ReadXmlBool(CXmlDocument &doc, std::string_view name, uint8_t &value);
bool WriteXmlByte(CXmlDocument &doc, std::string_view name, uint8_t value);
bool ReadXmlByte(CXmlDocument &doc, std::string_view name, uint8_t &value);
bool WriteXmlWord(CXmlDocument &doc, std::string_view name, uint16_t value);
bool ReadXmlWord(CXmlDocument &doc, std::string_view name, uint16_t &value);

// Colours are 0x00BBGGRR. Format 'h' writes six hexadecimal digits RRGGBB with
// format="hex"; any other letter the decimal number with format="dec".
bool WriteXmlColor(CXmlDocument &doc, std::string_view name, uint32_t colour, char format);
bool ReadXmlColor(CXmlDocument &doc, std::string_view name, uint32_t &colour);

// Bytes held in a string, as Base64 text. Reading stops at the first zero byte.
bool WriteXmlBase64(CXmlDocument &doc, std::string_view name, std::string_view bytes);
bool ReadXmlBase64(CXmlDocument &doc, std::string_view name, std::string &bytes);

bool WriteXmlStringList(CXmlDocument &doc, std::string_view container, std::string_view item,
                        const std::vector<std::string> &list);
// Empties the list first, also when the container is missing.
bool ReadXmlStringList(CXmlDocument &doc, std::string_view container, std::string_view item,
                       std::vector<std::string> &list);
bool WriteXmlIntArray(CXmlDocument &doc, std::string_view name,
                      const std::vector<int32_t> &values);
// Leaves the array as it was when the container is missing.
bool ReadXmlWordArray(CXmlDocument &doc, std::string_view name, std::vector<uint16_t> &values);

// Makes the child element of that name current: at once when the current
// child already has it, else searching from the first child.
bool FindXmlElement(CXmlDocument &doc, std::string_view name);

namespace pm {

// Writes an object list as a container element (a child of the current
// element) holding the objects' own elements, in list order. Each object
// writes its element as a child of the container with `writeItem(doc,
// object)`; after the first failure the rest are skipped and the result is
// false.
template <class T, class WriteItem>
bool writeXmlSection(CXmlDocument &doc, std::string_view container,
                     const std::vector<std::unique_ptr<T>> &list, WriteItem writeItem)
{
    if (!doc.AddElementEx(container, {}, CXmlDocument::AddAsChild) || !doc.EnterElement())
        return false;
    bool ok = true;
    for (const auto &object : list) {
        if (!writeItem(doc, *object)) {
            ok = false;
            break;
        }
    }
    doc.LeaveElement();
    return ok;
}

// Reads an object list written by writeXmlSection. The list is emptied first.
// A missing container is an empty list (true). For every item element a new
// object is made and appended; it reads itself with `readItem(doc, object)`,
// called with that element as the current child, until one read fails; the
// objects after a failure keep their defaults and the result is false.
template <class T, class ReadItem>
bool readXmlSection(CXmlDocument &doc, std::string_view container, std::string_view item,
                    std::vector<std::unique_ptr<T>> &list, ReadItem readItem)
{
    list.clear();
    doc.RewindChildren();
    if (!doc.FindNextChildElement(container))
        return true;
    if (!doc.EnterElement())
        return false;
    bool ok = true;
    while (doc.FindNextChildElement(item)) {
        auto object = std::make_unique<T>();
        if (ok && !readItem(doc, *object))
            ok = false;
        list.push_back(std::move(object));
    }
    doc.LeaveElement();
    return ok;
}

} // namespace pm
