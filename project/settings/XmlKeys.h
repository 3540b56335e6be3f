#pragma once

#include "foundation/xml/XmlValues.h"

#include <cstdint>
#include <string>

// Visitors for records that list their keys once, in file order, and let the
// same list write and read them: numbers as signed decimal, bytes as unsigned
// decimal, texts as they are. A key the element lacks leaves its field as it
// was.
struct XmlKeyWriter
{
    CXmlDocument &doc;
    void operator()(const char *key, const std::int32_t &v) const { WriteXmlInt(doc, key, v); }
    void operator()(const char *key, const std::uint8_t &v) const { WriteXmlByte(doc, key, v); }
    void operator()(const char *key, const std::string &v) const { WriteXmlString(doc, key, v); }
};

struct XmlKeyReader
{
    CXmlDocument &doc;
    void operator()(const char *key, std::int32_t &v) const { ReadXmlInt(doc, key, v); }
    void operator()(const char *key, std::uint8_t &v) const { ReadXmlByte(doc, key, v); }
    void operator()(const char *key, std::string &v) const { ReadXmlString(doc, key, v); }
};
