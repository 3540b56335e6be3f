#include "foundation/xml/XmlValues.h"

#include "foundation/text/CaseFold.h"
#include "foundation/text/CrtNumbers.h"

namespace {

bool writeValue(CXmlDocument &doc, std::string_view name, std::string_view text)
{
    return doc.AddElementEx(name, text, CXmlDocument::AddAsChild);
}

// Finds the element from the first child on and gives its text.
bool readValue(CXmlDocument &doc, std::string_view name, std::string &text)
{
    doc.RewindChildren();
    if (!doc.FindNextChildElement(name))
        return false;
    text = doc.GetChildText();
    return true;
}

// Reads the element's text and stores what `convert` makes of it.
template <class T, class Convert>
bool readConverted(CXmlDocument &doc, std::string_view name, T &value, Convert convert)
{
    std::string text;
    if (!readValue(doc, name, text))
        return false;
    value = static_cast<T>(convert(text));
    return true;
}

uint32_t decimalUInt32(std::string_view text)
{
    return pm::crtStrtoul(text, 10);
}

uint64_t decimalUInt64(std::string_view text)
{
    return pm::crtStrtoui64(text, 10);
}

uint8_t nonZero(std::string_view text)
{
    return pm::crtAtoi(text) != 0 ? 1 : 0;
}

} // namespace

bool WriteXmlString(CXmlDocument &doc, std::string_view name, std::string_view value)
{
    return writeValue(doc, name, value);
}

bool ReadXmlString(CXmlDocument &doc, std::string_view name, std::string &value)
{
    return readValue(doc, name, value);
}

bool WriteXmlInt(CXmlDocument &doc, std::string_view name, int32_t value)
{
    return writeValue(doc, name, pm::formatInt(value));
}

bool ReadXmlInt(CXmlDocument &doc, std::string_view name, int32_t &value)
{
    return readConverted(doc, name, value, pm::crtAtoi);
}

bool WriteXmlUInt(CXmlDocument &doc, std::string_view name, uint32_t value)
{
    return writeValue(doc, name, pm::formatUInt(value));
}

bool ReadXmlUInt(CXmlDocument &doc, std::string_view name, uint32_t &value)
{
    // Read as unsigned: the whole range WriteXmlUInt writes comes back.
    return readConverted(doc, name, value, decimalUInt32);
}

bool WriteXmlDWord(CXmlDocument &doc, std::string_view name, uint32_t value)
{
    return writeValue(doc, name, pm::formatUInt(value));
}

bool ReadXmlULong(CXmlDocument &doc, std::string_view name, uint32_t &value)
{
    return readConverted(doc, name, value, decimalUInt32);
}

bool ReadXmlLong(CXmlDocument &doc, std::string_view name, int32_t &value)
{
    return readConverted(doc, name, value, pm::crtAtol);
}

bool WriteXmlUInt64(CXmlDocument &doc, std::string_view name, uint64_t value)
{
    return writeValue(doc, name, pm::formatUInt(value));
}

bool ReadXmlUInt64(CXmlDocument &doc, std::string_view name, uint64_t &value)
{
    return readConverted(doc, name, value, decimalUInt64);
}

bool ReadXmlUnsigned(CXmlDocument &doc, std::string_view name, uint64_t &value)
{
    return readConverted(doc, name, value, decimalUInt32);
}

bool WriteXmlLowInt(CXmlDocument &doc, std::string_view name, int64_t value)
{
    const auto low = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
    return writeValue(doc, name, pm::formatInt(low));
}

bool WriteXmlFloat(CXmlDocument &doc, std::string_view name, float value)
{
    return writeValue(doc, name, pm::formatFixed(static_cast<double>(value), 6));
}

bool ReadXmlFloat(CXmlDocument &doc, std::string_view name, float &value)
{
    return readConverted(doc, name, value, pm::crtAtof);
}

bool WriteXmlBool(CXmlDocument &doc, std::string_view name, uint8_t value)
{
    return writeValue(doc, name, pm::formatUInt(value));
}

bool ReadXmlBool(CXmlDocument &doc, std::string_view name, uint8_t &value)
{
    return readConverted(doc, name, value, nonZero);
}

bool WriteXmlByte(CXmlDocument &doc, std::string_view name, uint8_t value)
{
    return writeValue(doc, name, pm::formatUInt(value));
}

bool ReadXmlByte(CXmlDocument &doc, std::string_view name, uint8_t &value)
{
    return readConverted(doc, name, value, pm::crtAtoi);
}

bool WriteXmlWord(CXmlDocument &doc, std::string_view name, uint16_t value)
{
    return writeValue(doc, name, pm::formatUInt(value));
}

bool ReadXmlWord(CXmlDocument &doc, std::string_view name, uint16_t &value)
{
    return readConverted(doc, name, value, pm::crtAtoi);
}

bool WriteXmlColor(CXmlDocument &doc, std::string_view name, uint32_t colour, char format)
{
    const bool hex = format == 'h';
    std::string text;
    if (hex) {
        // Stored as RRGGBB, the order people read colours in.
        const uint32_t rgb = (colour & 0xFF000000u) | ((colour & 0xFFu) << 16) |
                             (colour & 0xFF00u) | ((colour >> 16) & 0xFFu);
        text = pm::formatHex(rgb, 6);
    } else {
        text = pm::formatUInt(colour);
    }
    if (!writeValue(doc, name, text))
        return false;
    return doc.SetChildAttribute("format", hex ? "hex" : "dec");
}

bool ReadXmlColor(CXmlDocument &doc, std::string_view name, uint32_t &colour)
{
    std::string text;
    if (!readValue(doc, name, text))
        return false;
    if (pm::equalsNoCase(doc.GetChildAttribute("format"), "hex")) {
        const uint32_t n = static_cast<uint32_t>(pm::crtStrtol(text, 16));
        colour = ((n >> 16) & 0xFFu) | (n & 0xFF00u) | ((n & 0xFFu) << 16);
    } else {
        colour = pm::crtStrtoul(text, 10);
    }
    return true;
}

bool WriteXmlBase64(CXmlDocument &doc, std::string_view name, std::string_view bytes)
{
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.data());
    return writeValue(doc, name, CXmlDocument::BytesToBase64(data, bytes.size()));
}

bool ReadXmlBase64(CXmlDocument &doc, std::string_view name, std::string &bytes)
{
    std::string text;
    if (!readValue(doc, name, text))
        return false;
    const std::size_t room = CXmlDocument::Base64ToBytes(text, nullptr, 0) + 10;
    std::string buffer(room, '\0');
    CXmlDocument::Base64ToBytes(text, reinterpret_cast<unsigned char *>(buffer.data()), room);
    bytes.assign(buffer.c_str());
    return true;
}

bool WriteXmlStringList(CXmlDocument &doc, std::string_view container, std::string_view item,
                        const std::vector<std::string> &list)
{
    if (!doc.AddElementEx(container, {}, CXmlDocument::AddAsChild) || !doc.EnterElement())
        return false;
    for (const std::string &value : list)
        doc.AddElementEx(item, value, CXmlDocument::AddAsChild);
    doc.LeaveElement();
    return true;
}

bool ReadXmlStringList(CXmlDocument &doc, std::string_view container, std::string_view item,
                       std::vector<std::string> &list)
{
    list.clear();
    doc.RewindChildren();
    if (!doc.FindNextChildElement(container) || !doc.EnterElement())
        return false;
    while (doc.FindNextChildElement(item))
        list.push_back(doc.GetChildText());
    doc.LeaveElement();
    return true;
}

bool WriteXmlIntArray(CXmlDocument &doc, std::string_view name,
                      const std::vector<int32_t> &values)
{
    if (!doc.AddElementEx(name, {}, CXmlDocument::AddAsChild) || !doc.EnterElement())
        return false;
    bool ok = true;
    for (int32_t value : values) {
        if (!doc.AddElementEx("array_item", pm::formatInt(value), CXmlDocument::AddAsChild)) {
            ok = false;
            break;
        }
    }
    doc.LeaveElement();
    return ok;
}

bool ReadXmlWordArray(CXmlDocument &doc, std::string_view name, std::vector<uint16_t> &values)
{
    doc.RewindChildren();
    if (!doc.FindNextChildElement(name) || !doc.EnterElement())
        return false;
    values.clear();
    while (doc.FindNextChildElement("array_item"))
        values.push_back(static_cast<uint16_t>(pm::crtAtoi(doc.GetChildText())));
    doc.LeaveElement();
    return true;
}

bool FindXmlElement(CXmlDocument &doc, std::string_view name)
{
    if (doc.GetChildPosition() != 0 && doc.GetChildElementName() == name)
        return true;
    doc.RewindChildren();
    return doc.FindNextChildElement(name);
}
