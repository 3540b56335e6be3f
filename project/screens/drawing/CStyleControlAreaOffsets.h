#pragma once

#include "platform/ArchiveClass.h"

#include <cstdint>

class CXmlDocument;

// The control area's margins inside a screen's body for one banner style.
class CStyleControlAreaOffsets : public pm::ArchiveObject
{
public:
    // Banner styles a record is for (TP).
    enum { TopBanner = 0, SideBanner = 1, NoBanner = 2 };

    CStyleControlAreaOffsets() = default;
    CStyleControlAreaOffsets(std::int32_t tp, std::int32_t margin)
        : m_TP(tp), m_L(margin), m_T(margin), m_R(margin), m_B(margin)
    {
    }

    static const pm::ArchiveClass &archiveClass();
    const pm::ArchiveClass &runtimeClass() const override { return archiveClass(); }

    bool operator==(const CStyleControlAreaOffsets &other) const;

    // Archive form: record version 1, TP, L, T, R, B.
    void Serialize(pm::Archive &ar) override;
    // "CAOff" with "TP", "L", "T", "R", "B", added as a child of the current element.
    bool SaveXml(CXmlDocument &doc) const;
    // Reads the current child when it is "CAOff", else the first "CAOff" child;
    // false when there is none. Missing values keep theirs.
    bool LoadXml(CXmlDocument &doc);

    std::int32_t m_TP = 0;
    std::int32_t m_L = 0;
    std::int32_t m_T = 0;
    std::int32_t m_R = 0;
    std::int32_t m_B = 0;
};
