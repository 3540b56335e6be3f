#pragma once

#include "builder/compression/LzmaEncoding.h"
#include "project/build/CCompressionType.h"
#include "project/files/CSetupFileData.h"
#include "project/settings/CSetupDependency.h"

#include <cstdint>
#include <string>
#include <vector>

class CBuildConfig;

namespace pm {

class BuildReporter;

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

} // namespace pm

// The object through which a build turns the project's files into the pieces
// of the setup executable. One writer lives for the whole build; the archive
// initialisation fills in its paths and lists, then the pipeline compresses,
// writes and finally deletes the temporary files. The lists belong to the
// build copy; the writer only refers to them.
class CSetupArchiveWriter
{
public:
    CSetupArchiveWriter();
    ~CSetupArchiveWriter();
    CSetupArchiveWriter(const CSetupArchiveWriter &) = delete;
    CSetupArchiveWriter &operator=(const CSetupArchiveWriter &) = delete;

    // Drops one trailing path separator.
    void SetTempFolder(const std::string &folder);
    void SetArchivePath(const std::string &path) { m_ArchivePath = path; }
    void SetFileList(CSetupFileDataList *list) { m_FileList = list; }
    void SetDependencyList(CSetupDependencyList *list) { m_DependencyList = list; }
    // Host paths of the converted images of the setup.
    void SetImageList(const std::vector<std::string> *list) { m_ImageList = list; }
    void SetPrimerList(const std::vector<std::string> *list) { m_PrimerList = list; }
    void SetIconPath(const std::string &path) { m_IconPath = path; }
    void SetConfigFilePath(const std::string &path) { m_ConfigFilePath = path; }
    void SetRuntimePaths(const std::string &launcher, const std::string &engine,
                         const std::string &luaRuntime);
    // Where the writer reports its lines, warnings, errors and progress, and
    // asks whether the build is cancelled (not owned).
    void SetReporter(pm::BuildReporter *reporter) { m_Builder = reporter; }

    // Compresses the dependency support files' sizes and every archive entry,
    // writing the results into the entries. 0, 1000, 1010, 2090 or 2091.
    int CompressFiles(const CCompressionType &settings);
    // One file with the settings' method; a codec code.
    int CompressFile(const std::string &source, const std::string &destination,
                     const CCompressionType &settings);
    // CRC-32 of the whole file; 0, with the last CRC unchanged, when it cannot
    // be read.
    std::uint32_t CalculateFileCRC(const std::string &path);
    // The same, telling whether the file could be read; `crc` is unchanged
    // when not.
    bool ReadFileCRC(const std::string &path, std::uint32_t &crc);
    // Replaces `destination` by a copy of `source`; false with "File copy
    // failed (%s): %s -> %s" in `message`.
    bool CopyFileTo(const std::string &source, const std::string &destination,
                    std::string &message);
    // Deletes tmp0.tmp ... of the temporary folder, the converted images and
    // the setup configuration file.
    void DeleteTempFiles();

    std::uint32_t GetLastCRC() const { return m_LastCRC; }
    std::uint64_t GetLastCompressedSize() const { return m_LastCompressedSize; }
    const std::string &GetLastErrorText() const { return m_LastErrorText; }
    const std::string &GetTempFolder() const { return m_TempFolder; }
    const std::string &GetArchivePath() const { return m_ArchivePath; }
    const std::string &GetConfigFilePath() const { return m_ConfigFilePath; }
    const std::string &GetIconPath() const { return m_IconPath; }
    const std::string &GetLauncherPath() const { return m_LauncherPath; }
    const std::string &GetEnginePath() const { return m_EnginePath; }
    const std::string &GetLuaRuntimePath() const { return m_LuaRuntimePath; }
    CSetupFileDataList *GetFileList() const { return m_FileList; }
    pm::BuildReporter *GetReporter() const { return m_Builder; }

    // The allocator every encoder uses (tests make it fail).
    void SetEncoderAllocator(const pm::EncoderAllocator *allocator) { m_Allocator = allocator; }
    // Memory the encoders may use together; 0 takes half of the available
    // memory.
    void SetMemoryBudget(std::uint64_t bytes) { m_MemoryBudget = bytes; }
    // Where LZMA2 files are cut into blocks (tests cut small files).
    void SetLzma2BlockBytes(std::uint64_t bytes) { m_Lzma2BlockBytes = bytes; }
    // "%s/tmp%d.tmp" of the temporary folder.
    std::string TempFilePath(std::size_t number) const;

    // The setup executable (SetupExecutableWriter.cpp). Result codes: 0, or
    // the first error, already reported through the builder.

    void SetHeaderOptions(const pm::SetupHeaderOptions &options) { m_HeaderOptions = options; }
    // Empties the temporary archive: 0, or 1 when it cannot be created.
    int CreateArchive();
    // Launcher, marker, flags, sizes, engine, Lua runtime and header files
    // into the temporary archive.
    int WriteArchiveHeader();
    // 0, or 1 when the file cannot be compressed or its name cannot be
    // stored (over 255 bytes, or outside Windows-1252).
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
    // Holds `path` instead of the setup's part: the file a tool is about to
    // put in its place (signing writes a new file). False when it cannot be
    // locked.
    bool HoldOutput(const std::string &path);
    // This writer's tag in the names of its parts.
    const std::string &GetPartTag() const { return m_PartTag; }
    int AppendFileToArchive(const std::string &path);
    // Appends at the archive's end; `offset` receives where the bytes begin.
    int AppendBytesToArchive(const void *bytes, std::size_t count,
                             std::uint64_t *offset = nullptr);
    // Appends a whole file to the open file `fd` (the file at `fdPath`).
    int CopyFileInto(const std::string &path, int fd, const std::string &fdPath);
    // Appends `length` bytes of a file from `offset` on to the open output.
    int AppendFileRange(const std::string &path, int fd, const std::string &fdPath,
                        std::uint64_t offset, std::uint64_t length);

    // The files WriteOutput wrote, the setup first.
    const std::vector<pm::SetupOutputFile> &GetOutputFiles() const { return m_OutputFiles; }
    // Where the setup-size field lies; false before the header part was written.
    bool GetSetupSizeOffset(std::uint64_t &offset) const;
    // Writes the first output file's size into its setup-size field: 0, or
    // the system's error number.
    int WriteSetupSize(std::uint64_t *written = nullptr);
    // Renames every written file into place, the setup last (its locked part
    // shows the build running until then), then deletes the old segments
    // this build did not write. 0 or 3020.
    int CommitOutput();
    // Deletes every file WriteOutput wrote that was not renamed into place.
    void DiscardOutput();
    // True for "<base>.<n>": n decimal, from 2, without leading zeros.
    static bool IsSegmentName(const std::string &name, const std::string &base);
    // The setup file name up to its last dot, or all of it.
    static std::string SegmentBaseName(const std::string &fileName);

private:
    int CompressDependencyFiles();
    // Steps the dictionary down until one encoder fits the memory budget.
    int FitDictionary(CCompressionType &settings);
    pm::LzmaEncoderSettings EncoderSettings(const CCompressionType &settings) const;
    bool PumpAndPoll(int &result);
    void DeleteNumberedTempFiles();
    int HeaderStep(int code, const std::string &text);
    int OpenOutputPart(const std::string &path, int &fd);
    // Appends one item of the data part, read from `path` exactly as given.
    int PlaceItem(const std::string &path, std::uint64_t size, int &fd, std::uint64_t &current,
                  std::uint64_t segmentSize, const std::string &base, int &segment);
    void DeleteOldSegments();
    // The setup's part of another running build of the same setup, or "";
    // deletes the parts of builds that ended long enough ago.
    std::string FindOtherBuild(const std::string &fileName);
    void ReleaseOutput();

    std::string m_ArchivePath;
    std::string m_TempFolder;
    std::uint32_t m_LastCRC = 0xFFFFFFFF;
    std::uint64_t m_LastCompressedSize = 0;
    std::string m_LastErrorText;
    std::vector<unsigned char> m_WorkBuffer;
    CSetupFileDataList *m_FileList = nullptr;
    CSetupDependencyList *m_DependencyList = nullptr;
    const std::vector<std::string> *m_ImageList = nullptr;
    const std::vector<std::string> *m_PrimerList = nullptr;
    std::string m_IconPath;
    std::string m_ConfigFilePath;
    std::string m_LauncherPath;
    std::string m_EnginePath;
    std::string m_LuaRuntimePath;
    // The build's reporter (SetReporter).
    pm::BuildReporter *m_Builder = nullptr;
    std::uint64_t m_SetupSizeOffset = 0;
    bool m_HasSetupSizeOffset = false;
    pm::SetupHeaderOptions m_HeaderOptions;
    std::vector<pm::SetupOutputFile> m_OutputFiles;
    std::string m_OutputFolder;
    std::string m_SegmentBase;
    bool m_OutputCommitted = false;
    std::string m_PartTag;
    // The locks on the setup's part (and on a signed file that took its
    // place) while this build holds it.
    std::vector<int> m_OutputLocks;
    std::vector<unsigned char> m_CopyBuffer;
    const pm::EncoderAllocator *m_Allocator = nullptr;
    std::uint64_t m_MemoryBudget = 0;
    std::uint64_t m_Lzma2BlockBytes = pm::LzmaEncoderSettings().blockBytes;
};
