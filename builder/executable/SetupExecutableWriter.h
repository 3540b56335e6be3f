#pragma once

#include "builder/compression/ArchiveCompressor.h"
#include "builder/compression/SetupArchiveInputs.h"

#include <cstdint>
#include <string>
#include <sys/stat.h>
#include <vector>

class CBuildConfig;

namespace pm {

class ArchiveCompressor;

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
// target until the build succeeded, then renamed to `path`.
struct SetupOutputFile
{
    std::string partPath;
    std::string path;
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
    // data part, split into "<base>.<n>.<tag>.part" segments when
    // `segmentSize` is not 0. The tag is this writer's own, so two builds
    // never write into one file; the setup's part is locked from before it
    // has its name until the build lets it go, and a build that finds the
    // part of another running build of the same setup stops with 3041. The
    // parts no running build holds (of killed builds) are deleted.
    int WriteOutput(const std::string &outputFolder, const std::string &fileName,
                    std::uint64_t segmentSize);
    // Holds `path` beside or instead of the setup's part: the file a signing
    // tool is about to put in its place, or has put there. Only a regular file
    // of this user's, never through a link. "" when it is held, else why not.
    std::string HoldOutput(const std::string &path);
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
    // Why the file at `path` is not one this writer holds (the setup it
    // wrote, or the file a tool put in its place): a link or another file is
    // there, or the system's reason; "" when it is.
    std::string WhyNotHeldAt(const std::string &path) const;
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

private:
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
    int OpenOutputPart(const std::string &path, int &fd);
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
    std::string m_OutputFolder;
    std::string m_SegmentBase;
    bool m_OutputCommitted = false;
    std::string m_PartTag;
    // The locks on the setup's part (and on a signed file that took its
    // place) while this build holds it.
    std::vector<int> m_OutputLocks;
    std::vector<unsigned char> m_CopyBuffer;
    // Why the last AppendFileToArchive, AppendBytesToArchive, CopyFileInto
    // or AddHeaderFile failed, when it did not tell it itself.
    std::string m_LastFailure;
    // The scratch files WriteOutput reads, by path.
    std::vector<std::pair<std::string, int>> m_OpenScratch;
};

} // namespace pm
