#pragma once

#include "platform/Status.h"
#include "project/files/CPMRPackage.h"
#include "project/files/CSetupFileData.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// What the Packages page decides without a window: new and pasted IDs, the
// clipboard text, the tree's texts and tips, and the page's undo history.

// Packages on the clipboard: the XML text "PMR7_CB_PACKAGES" with one
// "Package" element per package, exactly as in the project file.
inline constexpr std::string_view kClipboardPackagesRoot = "PMR7_CB_PACKAGES";

// Every package's ID, in list order.
std::vector<std::string> PackageIds(const CPMRPackageList &packages);
// The first free "Package" name with a two-digit counter from "Package01".
std::string NewPackageId(const CPMRPackageList &packages);
// A pasted ID as it enters the list: a taken one (case ignored) gets " [n]".
std::string PastedPackageId(std::string_view id, const CPMRPackageList &packages);

// The clipboard text of one package; "" when it cannot be written.
std::string WriteClipboardPackage(const CPMRPackage &package);
// Reads every package of a clipboard text. The text comes from anywhere: one
// that does not parse, has another root or holds no readable package gives an
// error in the program's words and no packages. Packages that do not read are
// skipped.
pm::Status ReadClipboardPackages(std::string_view text, CPMRPackageList &packages);

// A copy of a package made through its stored form; null when it does not read back.
std::unique_ptr<CPMRPackage> CopyPackage(CPMRPackage &package);

// A file's line under its package: "(Archive) dest\name" or "(External) dest\name".
std::string PackageFileItemText(const CSetupFileData &entry, bool external);
// The info tips of the tree's items; messages in the package's selected language.
std::string PackageTip(CPMRPackage &package);
std::string PackageFileTip(const CSetupFileData &entry);
// A tip for a buffer of `capacity` characters (the terminating null counted):
// one that does not fit is cut so that it ends with "...".
std::string FitTip(std::string tip, std::size_t capacity);

// The page's undo history: each snapshot holds the stored package list and the
// working file-package memberships, so that undoing a removal or a new ID
// brings the files' memberships back with the package. At most 25 levels.
// The memberships are kept by their owner: `captureMemberships` returns what
// puts the present ones back.
class PackagePageHistory
{
public:
    static constexpr std::size_t kMaxLevels = 25;
    using MembershipCapture = std::function<std::function<void()>()>;

    PackagePageHistory(CPMRPackageList &packages, MembershipCapture captureMemberships)
        : m_packages(packages), m_capture(std::move(captureMemberships))
    {
    }

    void Clear();
    // Records the current state; the redo list is emptied.
    bool Checkpoint();
    bool CanUndo() const { return m_undo.size() > 1; }
    bool CanRedo() const { return !m_redo.empty(); }
    // Load the previous (next) state into the list and the map; false when
    // there is none or it does not read back.
    bool Undo();
    bool Redo();

private:
    struct Snapshot
    {
        std::string packages;
        std::function<void()> restoreMemberships;
    };
    Snapshot take() const;
    bool load(const Snapshot &snapshot);

    CPMRPackageList &m_packages;
    MembershipCapture m_capture;
    std::deque<Snapshot> m_undo;
    std::deque<Snapshot> m_redo;
};
