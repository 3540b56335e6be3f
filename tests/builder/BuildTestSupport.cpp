#include "BuildTestSupport.h"

#include "fixtures/PeBuilder.h"
#include "foundation/process/CBWExecute.h"
#include "platform/pe/PeWriter.h"
#include "support/TestSupport.h"

#include <filesystem>

#include <cstdlib>
#include <sstream>
#include <unistd.h>

namespace pm::test {

namespace {

// The image holds one section of 700 equal bytes at address 0x1000, flagged as readable,
// executable code (0x60000020). A different fill letter gives images of the same shape different
// bytes.
std::string placeholderPe(bool is64, bool dll, char fill)
{
    pm::PeImage image;
    image.is64 = is64;
    image.isDll = dll;
    image.sections.push_back({".text", 0x1000, std::string(700, fill), 0x60000020});
    return pm::writePeImage(image);
}

// Exit code 3 is kept for a missing pefile module, and readWithPefile relies on that number. A
// file pefile cannot parse raises an exception, which ends Python with 1 and so counts as a
// refusal.
constexpr const char *kPefileScript = R"(
import sys
try:
    import pefile
except ImportError:
    print("missing pefile")
    sys.exit(3)
pe = pefile.PE(sys.argv[1])
def ident(entry):
    return str(entry.name) if entry.name is not None else str(entry.id)
if hasattr(pe, 'DIRECTORY_ENTRY_RESOURCE'):
    for t in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        for n in t.directory.entries:
            for l in n.directory.entries:
                print("resource %s %s %d" % (ident(t), ident(n), l.id))
if hasattr(pe, 'VS_FIXEDFILEINFO'):
    f = pe.VS_FIXEDFILEINFO[0]
    print("fixed %08x %08x %08x %08x" % (f.FileVersionMS, f.FileVersionLS,
                                          f.ProductVersionMS, f.ProductVersionLS))
infos = getattr(pe, 'FileInfo', [])
for group in infos:
    for info in (group if isinstance(group, list) else [group]):
        if getattr(info, 'Key', b'') == b'StringFileInfo':
            for table in info.StringTable:
                for k, v in table.entries.items():
                    print("string %s=%s" % (k.decode('utf-8'), v.decode('utf-8')))
print("checksum %s" % ("ok" if pe.verify_checksum() else "bad"))
# A small test image is mostly zeros; pefile's guess about that is no damage.
warnings = [w for w in pe.get_warnings() if not w.startswith("Byte 0x00 makes up")]
print("warnings %d" % len(warnings))
for w in warnings:
    print("warning: %s" % w)
)";

// A set drops the order and any repeats, so tests can ask only whether a line is present, not how
// often.
std::set<std::string> linesOf(const std::string &text)
{
    std::set<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.insert(line);
    return lines;
}

} // namespace

bool haveProgram(const std::string &program)
{
    // A name with a slash is a path already and is checked as it stands, without a search of PATH.
    if (program.find('/') != std::string::npos)
        return ::access(program.c_str(), X_OK) == 0;
    const char *path = std::getenv("PATH");
    std::istringstream folders(path ? path : "/usr/bin:/bin");
    for (std::string folder; std::getline(folders, folder, ':');) {
        // Empty PATH entries, as in "/bin::/usr/bin", are passed over.
        if (!folder.empty() && ::access((folder + "/" + program).c_str(), X_OK) == 0)
            return true;
    }
    return false;
}

int runProgram(const std::string &program, const std::vector<std::string> &arguments,
               std::string *output)
{
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::string out, err;
    CBWExecute::CStringReceiver receiver(&out, &err);
    int exitCode = -1;
    // A start that fails returns before `output` is touched, so the caller's string keeps its old
    // content.
    if (CBWExecute::Execute(receiver, words, {}, &exitCode) != 0)
        return -1;
    // Standard error follows all of standard output here, so the order in which the two were
    // written is lost.
    if (output)
        *output = out + err;
    return exitCode;
}

ReaderLines readWithPefile(const std::string &path)
{
    ReaderLines result;
    if (!haveProgram("/usr/bin/python3")) {
        result.skipped = "/usr/bin/python3 is not installed";
        return result;
    }
    const std::string script = sandboxRoot() + "/read_pe.py";
    writeBytes(script, kPefileScript);
    const int rc = runProgram("/usr/bin/python3", {script, path}, &result.output);
    // This must come before `ok` is set: 3 means that the file was not examined at all. `lines`
    // stays empty, though `output` holds the script's message.
    if (rc == 3) {
        result.skipped = "python3-pefile is not installed";
        return result;
    }
    result.ok = rc == 0;
    result.lines = linesOf(result.output);
    return result;
}

ReaderLines readWithWrestool(const std::string &path)
{
    ReaderLines result;
    if (!haveProgram("wrestool")) {
        result.skipped = "wrestool (icoutils) is not installed";
        return result;
    }
    const int rc = runProgram("wrestool", {"-l", path}, &result.output);
    result.ok = rc == 0;
    std::istringstream in(result.output);
    // The line "--type=3 --name=5 --language=1033 [offset=...]" becomes "3 5 1033". The numbers 7
    // and 11 are the lengths of the option prefixes cut off.
    for (std::string line; std::getline(in, line);) {
        // --type=3 --name=5 --language=1033 [offset=0x... size=...]
        std::string type, name, language;
        std::istringstream words(line);
        for (std::string word; words >> word;) {
            if (word.rfind("--type=", 0) == 0)
                type = word.substr(7);
            else if (word.rfind("--name=", 0) == 0)
                name = word.substr(7);
            else if (word.rfind("--language=", 0) == 0)
                language = word.substr(11);
        }
        // Text without a type, such as a message of the tool, is no resource and is left out.
        if (!type.empty())
            result.lines.insert(type + " " + name + " " + language);
    }
    return result;
}

int makeSigningCertificate(const std::string &key, const std::string &certificate,
                           std::string *output)
{
    // "-nodes" leaves the key without a passphrase, so signing with it does not stop to ask for
    // one.
    return runProgram("openssl",
                      {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out",
                       certificate, "-days", "2", "-subj", "/CN=Pellmoor Test Signer"},
                      output);
}

void writeRuntimeFiles(const std::string &dataFolder)
{
    for (const char *platform : {"x86", "x64"}) {
        const std::string folder = dataFolder + "/Data/" + platform;
        std::filesystem::create_directories(folder);
        const bool is64 = std::string(platform) == "x64";
        // The letters L, E and D keep the three images of a platform different from one another,
        // so a mix-up shows in the bytes.
        writeBytes(folder + "/w32wiz.da1", placeholderPe(is64, false, 'L'));
        writeBytes(folder + "/w32wiz.da2", placeholderPe(is64, false, 'E'));
        writeBytes(folder + "/lua5.1.dll", placeholderPe(is64, true, 'D'));
        for (const char *manifest : {"invokermanifest.bin", "highestavailablemanifest.bin",
                                     "requireadminmanifest.bin"})
            writeBytes(folder + "/" + manifest, "<assembly manifestVersion=\"1.0\"/>");
    }
}

} // namespace pm::test
