#pragma once

#include "desktop/screens/properties/fixed/CScreenPropsFixedPage.h"

#include <string>

// The Settings page of the Scrolling Text and License Agreement screens: the
// text plain or HTML, shown from a file (its path per language) or typed
// here (per language), and on the licence page the agree and disagree
// choices. Browse picks the file, starting in the folder of the path as it
// stands with the project's variables expanded; Import fills the text from a
// file read whole in its own encoding (at most 10 MB), or says why it
// cannot and leaves the text as it was.
class CScreenPropsScrollingText : public CScreenPropsFixedPage
{
    Q_OBJECT

public:
    // The ids of the two buttons.
    static constexpr int kBrowseId = 1047;
    static constexpr int kImportId = 1009;

    CScreenPropsScrollingText(ProjectSources project, CPMRScreenBase &screen,
                              const pm::FixedPageTable &table, QWidget *parent = nullptr);

    bool IsLicense() const;
    void OnBrowse();
    void OnImport();

    // The folder Browse starts in for a path as the author typed it (empty
    // when the path names no folder).
    pm::HostPath BrowseFolder(const std::string &typedPath) const;

protected:
    void OnButton(int id) override;

private:
    // The chosen file's full path; empty when the author cancelled.
    std::string chooseFile(const QString &caption, bool htmlFirst, const pm::HostPath &folder);
};
