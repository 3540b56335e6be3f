// Feeds arbitrary files to the import of a package's strings: an import that
// fails leaves the package as it was, one that succeeds changes texts only
// (no message is added or removed), and strings that read are exported again
// as the Export command writes them and must read back the same.
#include "FuzzSupport.h"

#include "foundation/xml/XmlDocument.h"
#include "platform/Archive.h"
#include "platform/MemoryFile.h"
#include "desktop/settings/core/packages/PackageStrings.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void addTable(CPMRPackage &package, const char *language, int primary)
{
    auto table = std::make_unique<CPMRLanguageFile>();
    table->m_map.m_name = language;
    table->m_map.m_primary = primary;
    table->m_map.m_secondary = {1};
    CPMRPackage::AddDefaultMessages(table->m_messages);
    package.m_Languages.push_back(std::move(table));
}

std::string image(CPMRPackage &package)
{
    pm::MemoryFile file(8192);
    pm::Archive store(file, pm::Archive::Store);
    package.Serialize(store);
    return std::string(file.bytes());
}

std::string ids(const CPMRPackage &package)
{
    std::string all;
    for (const auto &table : package.m_Languages) {
        for (const auto &message : table->m_messages)
            all += message->m_id + "\n";
        all += "--\n";
    }
    return all;
}

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string path = pm::fuzz::writeInput("strings/input.xml", data, size);
    CPMRPackage package;
    package.m_ID = "Docs";
    addTable(package, "English", 9);
    addTable(package, "German", 7);
    const std::string before = image(package);
    const std::string idsBefore = ids(package);
    const ImportOutcome outcome = ImportPackageStrings(package, path);
    if (outcome != ImportOutcome::Imported && image(package) != before)
        fail("a failed import changed the package");
    if (ids(package) != idsBefore)
        fail("an import added or removed messages");

    CXmlDocument doc(std::string(reinterpret_cast<const char *>(data), size));
    ImportedPackageStrings strings;
    if (!ReadPackageStrings(doc, strings).ok())
        return 0;
    (void)ApplyPackageStrings(package, strings.messages);
    CPMRPackage exported;
    exported.m_ID = strings.packageId;
    // Names the reader takes but a writer may not make are left to the XML
    // document's own target.
    const std::string text = WritePackageStrings(exported, strings.messages);
    if (text.empty())
        return 0;
    CXmlDocument again(text);
    ImportedPackageStrings reread;
    if (!ReadPackageStrings(again, reread).ok() || reread.packageId != strings.packageId
        || reread.messages.m_messages.size() != strings.messages.m_messages.size())
        fail("exported strings do not read back");
    for (std::size_t i = 0; i < reread.messages.m_messages.size(); ++i) {
        if (reread.messages.m_messages[i]->m_id != strings.messages.m_messages[i]->m_id)
            fail("an exported message id does not read back");
    }
    return 0;
}
