#pragma once

#include "builder/compression/ArchiveCompressor.h"
#include "builder/compression/SetupArchiveInputs.h"
#include "foundation/process/CBWExecute.h"
#include "platform/HeldFolder.h"

#include <cstdint>
#include <string>
#include <sys/stat.h>
#include <vector>

class CBuildConfig;

namespace pm {

class ArchiveCompressor;
struct CodeSignSettings;

// What the header part takes from the build besides the writer's own lists:
// the configuration, the project's skin and privilege level, and the
// designer's preferences.
struct SetupHeaderOptions
{
    const CBuildConfig *config = nullptr;
    bool useSkinFile = false;
    std::string skinFile;
    int privilegeLevel = 2;
    bool noUpx = false;
    bool suppressStampErrors = false;
    // The program's data folder, where UPX lies.
    std::string dataFolder;
};

// One file of the setup as it is being written: `partPath` beside the
// target until the build succeeded, then renamed to `path`. The names are
// those of the output folder held; the paths name them in messages.
struct SetupOutputFile
{
    std::string partPath;
    std::string path;
    std::string partName;
    std::string name;
};

// The setup executable's half of a build: the header part in the temporary
// archive (the launcher stamped, the data marker and flags, the prepared
// runtime engine, the Lua runtime, the header files compressed by the
// compressor), then the output files: the archive copied beside the target,
// the data part the compressor left in the entries appended and cut into
// segments, the setup-size field for signing, and the parts put in place or
// discarded. Result codes: 0, or the first error, already reported through
// the build's reporter. The layout is a wire format read by the launcher and
// the runtime engine (docs/formats/setup-executable.md).
class SetupExecutableWriter
{
public:
    // `inputs` and `compressor` outlive the writer.
    SetupExecutableWriter(const SetupArchiveInputs &inputs, ArchiveCompressor &compressor);
    ~SetupExecutableWriter();
    SetupExecutableWriter(const SetupExecutableWriter &) = delete;
    SetupExecutableWriter &operator=(const SetupExecutableWriter &) = delete;

    void SetHeaderOptions(const SetupHeaderOptions &options) { m_HeaderOptions = options; }
    // Empties the temporary archive: 0, or 1 when it cannot be created.
    int CreateArchive();
    // Launcher, marker, flags, sizes, engine, Lua runtime and header files
    // into the temporary archive.
    int WriteArchiveHeader();
    // 0, 1 when the file cannot be compressed or its name cannot be stored
    // (over 255 bytes, or outside Windows-1252), or 1000, told, when the
    // build was stopped while the file was compressed or copied.
    int AddHeaderFile(const std::string &source, const std::string &name, int archiveFd,
                      int type);
    // The temporary archive copied to "<folder>/<name>.<tag>.part", then the
    // data part, split into "<base>.<n>.<tag>.part" segments (names cut
    // short as PartStem says) when
    // `segmentSize` is not 0. The tag is this writer's own, so two builds
    // never write into one file; the setup's part is locked from before it
    // has its name until the build lets it go, and a build that finds the
    // part of another running build of the same setup stops with 3041. The
    // parts no running build holds (of killed builds) are deleted. Every
    // part is the user's alone (0600) until it is complete; a segment gets
    // the mode of a new file (0666 less the umask) as it is closed, the setup
    // as it takes its name.
    //
    // `folder` is the output folder held (`outputFolder` names it in
    // messages): everything that follows in it, the parts, their renaming,
    // the old segments' removal and the signed setup, goes through it. The
    // form with the path alone walks it first (3020 when it cannot).
    int WriteOutput(const HeldFolder &folder, const std::string &outputFolder,
                    const std::string &fileName, std::uint64_t segmentSize);
    int WriteOutput(const std::string &outputFolder, const std::string &fileName,
                    std::uint64_t segmentSize);
    // Signs the setup the build wrote: a copy of the file this writer holds
    // goes into the folder "sign" of the build's temporary folder, the only
    // place the tool reads and writes, and the signed file it gives back
    // (checked to hold at least the setup's bytes up to its data part)
    // becomes the setup's part as the setup itself did: a new file of the
    // output folder, locked before it takes the part's name. 0 or the first
    // error, told.
    int SignOutput(const CodeSignSettings &settings, CBWExecute::CRedirectReceiver &receiver);
    // Where the setup's data part begins: the size of its header part.
    std::uint64_t GetDataPartOffset() const { return m_DataPartOffset; }
    // The size of the file `name` of the output folder held (a link is not
    // followed); false when there is none or no folder is held.
    bool OutputFileSize(const std::string &name, std::uint64_t &size) const;
    // This writer's tag in the names of its parts.
    const std::string &GetPartTag() const { return m_PartTag; }
    int AppendFileToArchive(const std::string &path);
    // Appends at the archive's end; `offset` receives where the bytes begin.
    int AppendBytesToArchive(const void *bytes, std::size_t count,
                             std::uint64_t *offset = nullptr);
    // Appends a whole file to the open file `fd` (the file at `fdPath`): 0,
    // 1 when it fails, or 1000, told, when the build was stopped meanwhile.
    int CopyFileInto(const std::string &path, int fd, const std::string &fdPath);
    // Appends `length` bytes of a file from `offset` on to the open output.
    int AppendFileRange(const std::string &path, int fd, const std::string &fdPath,
                        std::uint64_t offset, std::uint64_t length);

    // The files WriteOutput wrote, the setup first.
    const std::vector<SetupOutputFile> &GetOutputFiles() const { return m_OutputFiles; }
    // Where the setup-size field lies; false before the header part was written.
    bool GetSetupSizeOffset(std::uint64_t &offset) const;
    // Writes the first output file's size into its setup-size field, through
    // the descriptor the setup was made with: 0, or the system's error number.
    int WriteSetupSize(std::uint64_t *written = nullptr);
    // Why the file `name` of the output folder is not one this writer holds
    // (the setup it wrote, or the signed file that took its place): a link
    // or another file is there, or the system's reason; "" when it is.
    std::string WhyNotHeld(const std::string &name) const;
    // Renames every written file into place, the setup last (its locked part
    // shows the build running until then), then deletes the old segments
    // this build did not write. 0 or 3020, also when the setup's part is no
    // longer the file this writer holds.
    int CommitOutput();
    // Deletes every file WriteOutput wrote that was not renamed into place.
    void DiscardOutput();
    // Deletes the converted images and the setup configuration file.
    void DeleteHeaderTempFiles();
    // True for "<base>.<n>": n decimal, from 2, without leading zeros.
    static bool IsSegmentName(const std::string &name, const std::string &base);
    // The setup file name up to its last dot, or all of it.
    static std::string SegmentBaseName(const std::string &fileName);
    // What the names of the parts of the output file `name` start with
    // ("<stem>.<tag>.part", "<stem>.<tag>.claim"): the name itself, cut short
    // (never inside a character, a segment's number kept) when a part's name
    // would not fit in the 255 bytes a name may hold.
    static std::string PartStem(const std::string &name);
    // The name of the copy of the setup `name` that the signing tool signs:
    // cut short (its extension kept) when the tool's "<name>.signed" would
    // not fit in a name.
    static std::string SigningCopyName(const std::string &name);

private:
    // The name of this build's part of the output file `name`:
    // "<stem>.<tag><ending>" (ending ".part" or ".claim").
    std::string PartName(const std::string &name, const char *ending) const;
    // Whether `file` is one of the files this writer holds locked.
    bool Holds(const struct stat &file) const;
    bool PumpAndPoll(int &result);
    int HeaderStep(int code, const std::string &text);
    // HeaderStep, with why the last append or header file failed in
    // parentheses when that is known.
    int HeaderFailure(int code, const std::string &text);
    // The temporary archive could not be opened or written: the failure
    // names it, with the system's reason (a full disk).
    void ArchiveFailed(int error);
    // Makes the part of the output file `name` (the setup's first, locked
    // before it has its part's name) and opens it on `fd`.
    int OpenOutputPart(const std::string &name, int &fd);
    // Flushes the output part last opened on `fd` to the disk and closes it;
    // a segment gets its final mode first: that of the segment it replaces,
    // else of a new output file. False with errno set.
    bool CloseLastPart(int fd);
    // Makes "<name>.<tag>.claim" of the output folder, locks it and gives it
    // the part's name "<name>.<tag>.part", replacing what is there. `fd` is
    // open for reading and writing, `lock` a second descriptor holding the
    // lock. False with errno set.
    bool MakeLockedPart(const std::string &name, int &fd, int &lock);
    // Makes the new file `name` of the output folder, open for reading and
    // writing on `fd`, locked on `lock`. False with errno set.
    bool MakeLockedFile(const std::string &name, int &fd, int &lock);
    // Opens a file of the data part for reading and gives its size; 3037,
    // told, when it cannot.
    int OpenItemFile(const std::string &path, int &in, std::uint64_t &size);
    // Appends `length` bytes from `offset` of the open file `in` (at `path`,
    // `fileSize` bytes when it was opened); with `crc`, the bytes read
    // update it.
    int AppendOpenRange(int in, const std::string &path, int fd, const std::string &fdPath,
                        std::uint64_t offset, std::uint64_t length, std::uint64_t fileSize,
                        std::uint32_t *crc = nullptr);
    // The open scratch file of `range`, opened and its size checked on first
    // use; the files stay open until CloseScratch.
    int OpenScratch(const ArchiveCompressor::DataRange &range, int &in);
    void CloseScratch();
    // Appends one item of the data part, read from its ranges (paths exactly
    // as given), cut into segments where they are full.
    int PlaceItem(const std::vector<ArchiveCompressor::DataRange> &ranges, int &fd,
                  std::uint64_t &current, std::uint64_t segmentSize, const std::string &base,
                  int &segment);
    void DeleteOldSegments();
    // The setup's part of another running build of the same setup, or "";
    // deletes the parts of builds that ended long enough ago.
    std::string FindOtherBuild(const std::string &fileName);
    void ReleaseOutput();

    const SetupArchiveInputs &m_Inputs;
    ArchiveCompressor &m_Compressor;
    std::uint64_t m_SetupSizeOffset = 0;
    bool m_HasSetupSizeOffset = false;
    SetupHeaderOptions m_HeaderOptions;
    std::vector<SetupOutputFile> m_OutputFiles;
    // The output folder as the build gave it, for messages, and held.
    std::string m_OutputFolder;
    HeldFolder m_Output;
    std::uint64_t m_DataPartOffset = 0;
    std::string m_SegmentBase;
    bool m_OutputCommitted = false;
    std::string m_PartTag;
    // The lock on the setup's part (on the signed file once it took the
    // part's place) while this build holds it, open for reading and writing:
    // the setup-size field and the copy the tool signs go through it.
    std::vector<int> m_OutputLocks;
    std::vector<unsigned char> m_CopyBuffer;
    // Why the last AppendFileToArchive, AppendBytesToArchive, CopyFileInto
    // or AddHeaderFile failed, when it did not tell it itself.
    std::string m_LastFailure;
    // The scratch files WriteOutput reads, by path.
    std::vector<std::pair<std::string, int>> m_OpenScratch;
};

} // namespace pm
