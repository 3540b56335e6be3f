// Writes the seeds of the document's fuzz targets with the program's own
// writers, into the two folders given:
//     make_project_seeds <source tree> <project seeds> <image seeds>
// project seeds: a new project's file; image seeds: the binary images of a new
// project and of the sample project.
#include "FuzzDocument.h"
#include "FuzzSupport.h"

#include "document/CDesignDoc.h"
#include "platform/Archive.h"
#include "platform/MemoryFile.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace {

bool writeImage(CDesignDoc &doc, const std::string &path)
{
    pm::MemoryFile file;
    pm::Archive ar(file, pm::Archive::Store);
    doc.Serialize(ar);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(file.bytes().data(), static_cast<std::streamsize>(file.bytes().size()));
    return ar.ok() && static_cast<bool>(out);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <source tree> <project seeds> <image seeds>\n", argv[0]);
        return 2;
    }
    const std::string top = argv[1];
    const std::string projects = argv[2];
    const std::string images = argv[3];
    CDesignDoc &doc = pm::fuzz::fuzzDocument();
    const bool made = doc.OnNewDocument() && doc.OnSaveDocument(pm::HostPath::fromNative(projects + "/New.pmr")).ok()
        && writeImage(doc, images + "/New.img")
        && doc.OnOpenDocument(pm::HostPath::fromNative(top + "/samples/Sample.pmr")).ok()
        && writeImage(doc, images + "/Sample.img");
    if (!made) {
        std::fprintf(stderr, "cannot write the seeds\n");
        return 1;
    }
    return 0;
}
