// Peak memory of loading, walking and saving a project file, measured in a
// process that does nothing else:
//   bench_xml_peak_memory --generate FILE [MB]   writes a project file (default 20 MB)
//   bench_xml_peak_memory FILE                   loads, walks and saves it
#include "ProjectXml.h"

#include "foundation/xml/XmlDocument.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// ru_maxrss is a high-water mark that Linux gives in KiB, so dividing by 1024 yields MB. It never
// falls during the process, so a later reading includes every earlier peak.
double peakMegabytes()
{
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

} // namespace

int main(int argc, char **argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "--generate" && argc > 2) {
        const std::size_t megabytes = argc > 3 ? std::strtoul(argv[3], nullptr, 10) : 20;
        CXmlDocument doc(makeProjectXml(megabytes * 1024 * 1024));
        if (!doc.SaveFile(pm::HostPath::fromNative(argv[2]))) {
            std::fprintf(stderr, "%s\n", doc.GetResult().c_str());
            return 1;
        }
        return 0;
    }
    // "--generate" without a file name also ends here, since no argument starting with "--" is
    // taken as a project file.
    if (mode.empty() || mode.rfind("--", 0) == 0) {
        std::fprintf(stderr, "usage: %s [--generate FILE [MB] | FILE]\n", argv[0]);
        return 2;
    }
    struct stat info {};
    if (::stat(argv[1], &info) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    const double fileMegabytes = static_cast<double>(info.st_size) / (1024.0 * 1024.0);
    // Read before the document exists, so that subtracting it leaves what loading, walking and
    // saving add.
    const double baseline = peakMegabytes();
    CXmlDocument doc;
    // A failed load does not end the run; it shows in the printed line and the exit status.
    const bool loaded = doc.LoadFile(pm::HostPath::fromNative(argv[1]));
    const double afterLoad = peakMegabytes();
    std::size_t elements = 0, textBytes = 0;
    doc.RewindDocument();
    // Depth first: each element found is entered at once, and when a level has no more elements
    // the walk climbs one level. It ends when there is no level left to leave.
    while (true) {
        if (doc.FindNextElement()) {
            ++elements;
            textBytes += doc.GetNodeName().size() + doc.GetText().size();
            doc.RewindChildren();
            doc.EnterElement();
        } else if (!doc.LeaveElement()) {
            break;
        }
    }
    const bool saved = doc.SaveFile(pm::HostPath::fromNative(std::string(argv[1]) + ".saved"));
    const double peak = peakMegabytes();
    std::printf("file %.1f MB, %zu elements, loaded %d (%s), saved %d\n", fileMegabytes, elements,
                loaded, doc.GetResult().c_str(), saved);
    std::printf("peak RSS: start %.1f MB, after load %.1f MB, after walk and save %.1f MB\n",
                baseline, afterLoad, peak);
    // With a 20 MB file, a 5 MB start and a 65 MB peak, this prints 3.25 and 3.00.
    std::printf("peak / file size: %.2f (without the %.1f MB the process starts with: %.2f)\n",
                peak / fileMegabytes, baseline, (peak - baseline) / fileMegabytes);
    (void)textBytes;
    return loaded && saved ? 0 : 1;
}
