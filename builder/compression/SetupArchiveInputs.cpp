/*
 * Opens, makes and removes the build's temporary files through a held folder, and asks the
 * reporter whether to stop. The three file operations all find their folder with tempFileFolder,
 * which prefers the folder already held in the inputs and otherwise walks the path anew. Opening
 * and making share reachTempFile and differ only in its `create` flag.
 */
#include "builder/compression/SetupArchiveInputs.h"
#include "builder/BuildCodes.h"

#include "builder/BuildReporter.h"

#include <cerrno>

namespace pm {

Status tempFileFolder(const SetupArchiveInputs &inputs, const std::string &path, HeldFolder &own,
                      const HeldFolder *&folder, std::string &name)
{
    folder = nullptr;
    const std::size_t slash = path.rfind('/');
    name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string parent =
        slash == std::string::npos ? std::string(".") : slash == 0 ? "/" : path.substr(0, slash);
    // The texts are compared as they stand, so another spelling of the same folder is walked again
    // instead.
    if (inputs.tempHeld.isOpen() && parent == inputs.tempFolder) {
        folder = &inputs.tempHeld;
        return Status::success();
    }
    if (Status held = HeldFolder::open(HostPath::fromNative(parent), own); !held.ok())
        return held;
    // `folder` now points into the caller's `own`, which must live as long as `folder` is used.
    folder = &own;
    return Status::success();
}

namespace {

Status reachTempFile(const SetupArchiveInputs &inputs, const std::string &path, bool create,
                     FileWriting writing, int &fd)
{
    // Set first, so that a folder that cannot be reached also leaves -1.
    fd = -1;
    HeldFolder own;
    const HeldFolder *folder = nullptr;
    std::string name;
    Status opened = tempFileFolder(inputs, path, own, folder, name);
    if (opened.ok())
        opened = create ? createFileIn(*folder, name, writing, fd)
                        : openFileIn(*folder, name, writing, fd);
    // Callers that report the system's reason read it from errno as well.
    if (!opened.ok())
        errno = opened.code();
    return opened;
}

} // namespace

Status openTempFile(const SetupArchiveInputs &inputs, const std::string &path,
                    FileWriting writing, int &fd)
{
    return reachTempFile(inputs, path, false, writing, fd);
}

Status createTempFile(const SetupArchiveInputs &inputs, const std::string &path,
                      FileWriting writing, int &fd)
{
    return reachTempFile(inputs, path, true, writing, fd);
}

void removeTempFile(const SetupArchiveInputs &inputs, const std::string &path)
{
    // An empty path means there is no file; it would otherwise be split into the folder "." and an
    // empty name.
    if (path.empty())
        return;
    HeldFolder own;
    const HeldFolder *folder = nullptr;
    std::string name;
    if (tempFileFolder(inputs, path, own, folder, name).ok())
        (void)folder->remove(name);
}

// Messages are pumped first, so a cancel that arrives with them is seen in the same call. Once
// `result` is non-zero, later calls still return false but report nothing more, and an earlier
// error keeps its code.
bool pumpAndPoll(BuildReporter &reporter, int &result)
{
    reporter.PumpMessages();
    if (!reporter.IsCancelled())
        return true;
    if (result == 0) {
        reporter.Error("Build cancelled by user", build_codes::kBuildCancelled);
        result = build_codes::kBuildCancelled;
    }
    return false;
}

// Without a reporter nobody can ask to stop, so the answer is false.
bool stopAsked(BuildReporter *reporter)
{
    return reporter != nullptr && reporter->StopAsked();
}

} // namespace pm
