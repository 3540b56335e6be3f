/*
 * Fills the one set of inputs that the compressor and the executable writer both refer to, and
 * splits the deletion of temporary files between these two.
 */
#include "builder/compression/CSetupArchiveWriter.h"

CSetupArchiveWriter::CSetupArchiveWriter()
    : m_Timeline(pm::BuildTimeline::fromEnvironment()), m_Compressor(m_Inputs),
      m_Executable(m_Inputs, m_Compressor)
{
    m_Inputs.timeline = m_Timeline.get();
}

void CSetupArchiveWriter::SetTempFolder(const std::string &folder, const pm::HeldFolder *held)
{
    std::string &stored = m_Inputs.tempFolder;
    stored = folder;
    // "/" alone becomes empty, so without `held` no folder is opened below.
    if (!stored.empty() && (stored.back() == '\\' || stored.back() == '/'))
        stored.pop_back();
    // Let go first: with no `held` and an empty path, neither branch replaces the former folder.
    m_Inputs.tempHeld.close();
    if (held != nullptr && held->isOpen())
        (void)held->duplicate(m_Inputs.tempHeld);
    else if (!stored.empty())
        (void)pm::HeldFolder::open(pm::HostPath::fromNative(stored), m_Inputs.tempHeld);
}

void CSetupArchiveWriter::SetRuntimePaths(const std::string &launcher, const std::string &engine,
                                          const std::string &luaRuntime)
{
    m_Inputs.launcherPath = launcher;
    m_Inputs.enginePath = engine;
    m_Inputs.luaRuntimePath = luaRuntime;
}

void CSetupArchiveWriter::DeleteArchive()
{
    pm::removeTempFile(m_Inputs, m_Inputs.archivePath);
}

void CSetupArchiveWriter::DeleteTempFiles()
{
    // Without a file list even the header's temporary files stay.
    if (!m_Inputs.fileList)
        return;
    m_Compressor.DeleteNumberedTempFiles();
    m_Executable.DeleteHeaderTempFiles();
}
