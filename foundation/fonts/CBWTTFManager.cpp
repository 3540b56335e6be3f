/*
 * Finds installed fonts through fontconfig, copies the needed face out of its file and keeps the
 * bytes with the description that was asked for. AddFont() runs the chain: duplicate and skip
 * checks, search, file read, face extraction, embedding check, and only then storage, so a refusal
 * at any step leaves the collection unchanged. The collection is stored and read back as an
 * archive object list, in which each font serializes itself. SaveToFile() builds that archive in
 * memory before it touches the disk.
 */
#include "foundation/fonts/CBWTTFManager.h"

#include "foundation/text/ArchiveWindows1252.h"
#include "foundation/text/CaseFold.h"
#include "platform/SaveFile.h"
#include "foundation/fonts/TrueTypeFile.h"
#include "platform/Archive.h"
#include "platform/HostFile.h"
#include "platform/MemoryFile.h"
#include "platform/UserInteraction.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <memory>
#include <tuple>

const pm::ArchiveClass &CBWTTFInfo::archiveClass()
{
    // A local static is built on the first call, so the registration below can use it whatever the
    // order in which other static objects are initialized.
    static const pm::ArchiveClass cls("CBWTTFInfo", 1, true,
                                      pm::ArchiveClass::factoryOf<CBWTTFInfo>);
    return cls;
}

// Known before the first archive that names it is read.
static const bool registeredCBWTTFInfo = (CBWTTFInfo::archiveClass(), true);

void CBWTTFInfo::Serialize(pm::Archive &ar)
{
    if (ar.isStoring()) {
        pm::Archive::ItemScope item(ar, "Collected font");
        ar << m_weight << m_italic << m_charset << m_faceName;
        ar.writeCount(m_fontData.size());
        ar.writeBytes(m_fontData.data(), m_fontData.size());
        return;
    }
    // The order must match the storing branch field by field, because the record carries no
    // version or field names to tell a difference.
    ar >> m_weight >> m_italic >> m_charset >> m_faceName;
    // The count is checked against the bytes left before anything is allocated.
    const std::uint64_t size = ar.readCount(1);
    // The bytes go to a local string first, so a failed read leaves the font data already held as
    // it was.
    std::string data(static_cast<std::size_t>(size), '\0');
    if (ar.readBytes(data.data(), data.size()))
        m_fontData = std::move(data);
}

namespace {

// The defaults matter: a fontconfig entry without an index, weight or slant leaves these fields
// alone and is then ranked as a regular upright face with index 0.
struct InstalledFace
{
    std::string family;
    std::string file;
    int index = 0;
    int weight = FC_WEIGHT_REGULAR;
    int slant = FC_SLANT_ROMAN;
};

struct PatternDeleter
{
    void operator()(FcPattern *pattern) const { FcPatternDestroy(pattern); }
};
struct ObjectSetDeleter
{
    void operator()(FcObjectSet *set) const { FcObjectSetDestroy(set); }
};
struct FontSetDeleter
{
    void operator()(FcFontSet *set) const { FcFontSetDestroy(set); }
};

// The installed face whose family is `faceName` (without regard to case) and
// whose style comes closest to the description: the slant first, then the
// weight. Fonts are listed, not matched, so no configured substitute for a
// missing family can stand in for it.
bool findInstalledFace(const CBWTTFInfo &description, InstalledFace &found)
{
    std::unique_ptr<FcPattern, PatternDeleter> pattern(FcPatternCreate());
    std::unique_ptr<FcObjectSet, ObjectSetDeleter> objects(
        FcObjectSetBuild(FC_FAMILY, FC_FILE, FC_INDEX, FC_WEIGHT, FC_SLANT, nullptr));
    if (!pattern || !objects
        || !FcPatternAddString(
            pattern.get(), FC_FAMILY,
            reinterpret_cast<const FcChar8 *>(description.GetFaceName().c_str())))
        return false;
    std::unique_ptr<FcFontSet, FontSetDeleter> fonts(
        FcFontList(nullptr, pattern.get(), objects.get()));
    if (!fonts)
        return false;

    // Fontconfig has its own weight scale, on which 400 becomes 80 and 700 becomes 200, so the
    // wanted weight is converted before the two are compared. Zero or a negative weight counts as
    // normal.
    const int wantedWeight
        = FcWeightFromOpenType(description.GetWeight() > 0 ? description.GetWeight() : 400);
    bool haveOne = false;
    // The smallest tuple wins, compared from left to right. When bold italic is wanted, a regular
    // italic ranks (false, 120) and beats an upright bold at (true, 0), because the slant is
    // compared before the weight.
    std::tuple<bool, int, std::string, int> best;
    for (int i = 0; i < fonts->nfont; ++i) {
        FcPattern *font = fonts->fonts[i];
        InstalledFace face;
        FcChar8 *text = nullptr;
        // One font can list several family names, for instance in different languages, so each is
        // tried. The installed spelling is kept for the message in AddFont().
        for (int n = 0; FcPatternGetString(font, FC_FAMILY, n, &text) == FcResultMatch; ++n) {
            const std::string family(reinterpret_cast<const char *>(text));
            if (pm::equalsNoCase(family, description.GetFaceName())) {
                face.family = family;
                break;
            }
        }
        if (face.family.empty() || FcPatternGetString(font, FC_FILE, 0, &text) != FcResultMatch)
            continue;
        face.file = reinterpret_cast<const char *>(text);
        FcPatternGetInteger(font, FC_INDEX, 0, &face.index);
        FcPatternGetInteger(font, FC_WEIGHT, 0, &face.weight);
        FcPatternGetInteger(font, FC_SLANT, 0, &face.slant);

        // Any slant other than roman counts as italic, so an oblique face satisfies an italic
        // request too.
        const bool slantDiffers = (face.slant != FC_SLANT_ROMAN) != description.IsItalic();
        // Ties go to the first file in name order, so the same fonts give the same choice.
        auto rank = std::make_tuple(slantDiffers, std::abs(face.weight - wantedWeight), face.file,
                                    face.index);
        if (!haveOne || rank < best) {
            best = std::move(rank);
            found = std::move(face);
            haveOne = true;
        }
    }
    return haveOne;
}

} // namespace

bool CBWTTFManager::AddFont(const CBWTTFInfo &description)
{
    // Compares descriptions, not files: two descriptions that lead to the same installed file are
    // both collected, each with its own copy of the data.
    for (const auto &font : m_fonts) {
        if (font->HasSameDescription(description))
            return false;
    }
    for (const std::string &skipped : m_skipList) {
        if (pm::equalsNoCase(skipped, description.GetFaceName()))
            return false;
    }

    InstalledFace face;
    if (!findInstalledFace(description, face))
        return false;
    std::string file;
    if (!pm::readWholeFile(pm::HostPath::fromNative(face.file), file, pm::kFontFileLimit).ok())
        return false;
    // The low 16 bits number the face within a collection; the rest name a
    // style of a variable font, which lives in the same face.
    std::string data;
    // An index of 0x20001, for example, asks for face 1.
    if (!pm::extractFontFace(file, static_cast<unsigned>(face.index) & 0xffffu, data).ok())
        return false;

    if (pm::fontEmbeddingFlags(data) & pm::kFontRestrictedLicense) {
        pm::userInteraction().showMessage("Cannot include font \"" + face.family
                                              + "\" with this application.\r\n"
                                                "It is a non-embeddable font.",
                                          "Warning", pm::MessageIcon::Warning);
        return false;
    }

    // The name asked for is stored, not the installed spelling, since HasSameDescription()
    // compares byte for byte and must recognize the same request next time.
    auto font = std::make_unique<CBWTTFInfo>(description.GetFaceName(), description.GetWeight(),
                                             description.IsItalic(), description.GetCharset());
    font->SetFontData(std::move(data));
    m_fonts.push_back(std::move(font));
    return true;
}

void CBWTTFManager::Serialize(pm::Archive &ar)
{
    if (ar.isStoring()) {
        ar.writeObjectList(m_fonts);
    } else {
        // Reading replaces the collection instead of adding to it; the skip list is not part of
        // the archive and stays.
        m_fonts.clear();
        ar.readObjectList(m_fonts);
    }
}

pm::Status CBWTTFManager::WriteToFile(pm::ArchiveStream &file)
{
    pm::Archive ar(file, pm::Archive::Store);
    Serialize(ar);
    return ar.status();
}

pm::Status CBWTTFManager::SaveToFile(const pm::HostPath &path,
                                     std::vector<pm::ArchiveTextWarning> *warnings)
{
    pm::MemoryFile memory(4096);
    pm::Archive ar(memory, pm::Archive::Store);
    ar.setTextCodec(&pm::windows1252ArchiveCodec());
    Serialize(ar);
    // An archive error ends the save here, before the target file or the caller's warnings are
    // touched.
    if (!ar.ok())
        return ar.status();
    // Handed over before the file is written, so the caller has the warnings even when the save
    // then fails.
    if (warnings)
        *warnings = ar.textWarnings();
    return pm::saveFileContents(path, memory.bytes());
}

void CBWTTFManager::RemoveAllFonts()
{
    m_fonts.clear();
    m_skipList.clear();
}
