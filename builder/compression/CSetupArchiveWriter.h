#pragma once

#include "builder/compression/ArchiveCompressor.h"
#include "builder/compression/BuildTimeline.h"
#include "builder/compression/SetupArchiveInputs.h"
#include "builder/executable/SetupExecutableWriter.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The object through which a build turns the project's files into the pieces
// of the setup executable. One writer lives for the whole build; the archive
// initialisation fills in its paths and lists, then the pipeline compresses,
// writes and finally deletes the temporary files. The lists belong to the
// build copy; the writer only refers to them.
//
// It holds what the archive initialisation gives and the two halves that work
// on it: the compressor (`pm::ArchiveCompressor`: the entries, their encoding
// and the data part's items) and the setup executable's writer
// (`pm::SetupExecutableWriter`: the header part, the output files, segments
// and the setup-size field). The operations the steps call are theirs.
class CSetupArchiveWriter
{
public:
    CSetupArchiveWriter();
    CSetupArchiveWriter(const CSetupArchiveWriter &) = delete;
    CSetupArchiveWriter &operator=(const CSetupArchiveWriter &) = delete;

    // Drops one trailing path separator. The folder is held from here on:
    // `held` when the build hands over the folder it holds (the same folder),
    // else the folder walked from its path when it can be reached. Its files
    // are made, opened and removed through it.
    void SetTempFolder(const std::string &folder, const pm::HeldFolder *held = nullptr);
    void SetArchivePath(const std::string &path) { m_Inputs.archivePath = path; }
    void SetFileList(CSetupFileDataList *list) { m_Inputs.fileList = list; }
    void SetDependencyList(CSetupDependencyList *list) { m_Inputs.dependencyList = list; }
    // Host paths of the converted images of the setup.
    void SetImageList(const std::vector<std::string> *list) { m_Inputs.imageList = list; }
    // The header files besides the setup's own, each under its name in the
    // setup, in the register of the setup's names (the build's own).
    void SetPrimerList(pm::SetupNames *names) { m_Inputs.names = names; }
    void SetIconPath(const std::string &path) { m_Inputs.iconPath = path; }
    void SetConfigFilePath(const std::string &path) { m_Inputs.configFilePath = path; }
    void SetRuntimePaths(const std::string &launcher, const std::string &engine,
                         const std::string &luaRuntime);
    // Where the writer reports its lines, warnings, errors and progress, and
    // asks whether the build is cancelled (not owned).
    void SetReporter(pm::BuildReporter *reporter) { m_Inputs.reporter = reporter; }

    const std::string &GetTempFolder() const { return m_Inputs.tempFolder; }
    const std::string &GetArchivePath() const { return m_Inputs.archivePath; }
    const std::string &GetConfigFilePath() const { return m_Inputs.configFilePath; }
    const std::string &GetIconPath() const { return m_Inputs.iconPath; }
    const std::string &GetLauncherPath() const { return m_Inputs.launcherPath; }
    const std::string &GetEnginePath() const { return m_Inputs.enginePath; }
    const std::string &GetLuaRuntimePath() const { return m_Inputs.luaRuntimePath; }
    CSetupFileDataList *GetFileList() const { return m_Inputs.fileList; }
    pm::BuildReporter *GetReporter() const { return m_Inputs.reporter; }

    pm::ArchiveCompressor &Compressor() { return m_Compressor; }
    // Where the build's time goes, when PELLMOOR_TIMELINE asks; null otherwise.
    pm::BuildTimeline *Timeline() const { return m_Timeline.get(); }
    pm::SetupExecutableWriter &Executable() { return m_Executable; }

    // The compressor's operations.

    // Compresses the dependency support files' sizes and every archive entry,
    // writing the results into the entries. 0, 1000, 1010, 2090 or 2091.
    int CompressFiles(const CCompressionType &settings)
    {
        return m_Compressor.CompressFiles(settings);
    }
    // One file with the settings' method; a codec code.
    int CompressFile(const std::string &source, const std::string &destination,
                     const CCompressionType &settings)
    {
        return m_Compressor.CompressFile(source, destination, settings);
    }
    // CRC-32 of the whole file; 0, with the last CRC unchanged, when it cannot
    // be read.
    std::uint32_t CalculateFileCRC(const std::string &path)
    {
        return m_Compressor.CalculateFileCRC(path);
    }
    // The same, telling whether the file could be read; `crc` is unchanged
    // when not.
    bool ReadFileCRC(const std::string &path, std::uint32_t &crc)
    {
        return m_Compressor.ReadFileCRC(path, crc);
    }
    // The whole file read once: its CRC-32 and the number of bytes it held,
    // and when asked its write stamp; a codec code, with the system's text in
    // `reason` (ArchiveCompressor).
    int MeasureFile(const std::string &path, std::uint32_t &crc, std::uint64_t &size,
                    std::string &reason, std::int64_t *writeStamp = nullptr)
    {
        return m_Compressor.MeasureFile(path, crc, size, reason, writeStamp);
    }
    // Replaces `destination` by a copy of `source`; false with "File copy
    // failed (%s): %s -> %s" in `message`.
    bool CopyFileTo(const std::string &source, const std::string &destination,
                    std::string &message)
    {
        return m_Compressor.CopyFileTo(source, destination, message);
    }
    // Deletes tmp0.tmp ... of the temporary folder, the converted images and
    // the setup configuration file.
    void DeleteTempFiles();
    // Deletes the temporary archive.
    void DeleteArchive();

    std::uint32_t GetLastCRC() const { return m_Compressor.GetLastCRC(); }
    std::uint64_t GetLastCompressedSize() const { return m_Compressor.GetLastCompressedSize(); }
    const std::string &GetLastErrorText() const { return m_Compressor.GetLastErrorText(); }

    // The allocator every encoder uses (tests make it fail).
    void SetEncoderAllocator(const pm::EncoderAllocator *allocator)
    {
        m_Compressor.SetEncoderAllocator(allocator);
    }
    // Memory the encoders may use together; 0 takes half of the available
    // memory.
    void SetMemoryBudget(std::uint64_t bytes) { m_Compressor.SetMemoryBudget(bytes); }
    // Where LZMA2 files are cut into blocks (tests cut small files).
    void SetLzma2BlockBytes(std::uint64_t bytes) { m_Compressor.SetLzma2BlockBytes(bytes); }
    // "%s/tmp%d.tmp" of the temporary folder.
    std::string TempFilePath(std::size_t number) const
    {
        return m_Compressor.TempFilePath(number);
    }

    // The setup executable's operations. Result codes: 0, or the first
    // error, already reported through the reporter.

    void SetHeaderOptions(const pm::SetupHeaderOptions &options)
    {
        m_Executable.SetHeaderOptions(options);
    }
    // Empties the temporary archive: 0, or 1 when it cannot be created.
    int CreateArchive() { return m_Executable.CreateArchive(); }
    // Launcher, marker, flags, sizes, engine, Lua runtime and header files
    // into the temporary archive.
    int WriteArchiveHeader() { return m_Executable.WriteArchiveHeader(); }
    // 0, or 1 when the file cannot be compressed or its name cannot be
    // stored (over 255 bytes, or outside Windows-1252).
    int AddHeaderFile(const std::string &source, const std::string &name, int archiveFd,
                      int type)
    {
        return m_Executable.AddHeaderFile(source, name, archiveFd, type);
    }
    // The setup and its segments as "<name>.<tag>.part" files beside their
    // targets, in the output folder held (SetupExecutableWriter::WriteOutput).
    int WriteOutput(const pm::HeldFolder &folder, const std::string &outputFolder,
                    const std::string &fileName, std::uint64_t segmentSize)
    {
        return m_Executable.WriteOutput(folder, outputFolder, fileName, segmentSize);
    }
    int WriteOutput(const std::string &outputFolder, const std::string &fileName,
                    std::uint64_t segmentSize)
    {
        return m_Executable.WriteOutput(outputFolder, fileName, segmentSize);
    }
    // Signs the setup written in a copy of the build's temporary folder and
    // brings the signed file in as its part (SetupExecutableWriter::SignOutput).
    int SignOutput(const pm::CodeSignSettings &settings, CBWExecute::CRedirectReceiver &receiver)
    {
        return m_Executable.SignOutput(settings, receiver);
    }
    // The size of a file of the output folder held.
    bool OutputFileSize(const std::string &name, std::uint64_t &size) const
    {
        return m_Executable.OutputFileSize(name, size);
    }
    // This writer's tag in the names of its parts.
    const std::string &GetPartTag() const { return m_Executable.GetPartTag(); }
    int AppendFileToArchive(const std::string &path)
    {
        return m_Executable.AppendFileToArchive(path);
    }
    // Appends at the archive's end; `offset` receives where the bytes begin.
    int AppendBytesToArchive(const void *bytes, std::size_t count,
                             std::uint64_t *offset = nullptr)
    {
        return m_Executable.AppendBytesToArchive(bytes, count, offset);
    }
    // Appends a whole file to the open file `fd` (the file at `fdPath`).
    int CopyFileInto(const std::string &path, int fd, const std::string &fdPath)
    {
        return m_Executable.CopyFileInto(path, fd, fdPath);
    }
    // Appends `length` bytes of a file from `offset` on to the open output.
    int AppendFileRange(const std::string &path, int fd, const std::string &fdPath,
                        std::uint64_t offset, std::uint64_t length)
    {
        return m_Executable.AppendFileRange(path, fd, fdPath, offset, length);
    }

    // The files WriteOutput wrote, the setup first.
    const std::vector<pm::SetupOutputFile> &GetOutputFiles() const
    {
        return m_Executable.GetOutputFiles();
    }
    // Where the setup-size field lies; false before the header part was written.
    bool GetSetupSizeOffset(std::uint64_t &offset) const
    {
        return m_Executable.GetSetupSizeOffset(offset);
    }
    // Writes the first output file's size into its setup-size field, through
    // the descriptor the setup was made with: 0, or the system's error number.
    int WriteSetupSize(std::uint64_t *written = nullptr)
    {
        return m_Executable.WriteSetupSize(written);
    }
    // Why the file `name` of the output folder is not the setup this build
    // wrote ("" when it is).
    std::string WhyNotHeld(const std::string &name) const
    {
        return m_Executable.WhyNotHeld(name);
    }
    // Renames every written file into place, the setup last, then deletes the
    // old segments this build did not write. 0 or 3020.
    int CommitOutput() { return m_Executable.CommitOutput(); }
    // Deletes every file WriteOutput wrote that was not renamed into place.
    void DiscardOutput() { m_Executable.DiscardOutput(); }
    // True for "<base>.<n>": n decimal, from 2, without leading zeros.
    static bool IsSegmentName(const std::string &name, const std::string &base)
    {
        return pm::SetupExecutableWriter::IsSegmentName(name, base);
    }
    // The setup file name up to its last dot, or all of it.
    static std::string SegmentBaseName(const std::string &fileName)
    {
        return pm::SetupExecutableWriter::SegmentBaseName(fileName);
    }

private:
    // Declared before the halves, which refer to them.
    std::unique_ptr<pm::BuildTimeline> m_Timeline;
    pm::SetupArchiveInputs m_Inputs;
    pm::ArchiveCompressor m_Compressor;
    pm::SetupExecutableWriter m_Executable;
};
