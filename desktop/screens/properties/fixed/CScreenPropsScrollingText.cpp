/*
 * Fills the page's path field or its text body from a file on the host, on top of the table-driven
 * page the base class builds. A button click arrives in OnButton, which hands it to OnBrowse or
 * OnImport, and both ask chooseFile for a path, where an empty answer means no file was chosen. A
 * result goes into the field first and reaches the screen through SaveToScreen, so that call has
 * to come after SetFieldText.
 */
#include "desktop/screens/properties/fixed/CScreenPropsScrollingText.h"

#include "desktop/screens/properties/core/packages/TextImport.h"
#include "desktop/common/core/FileFilters.h"
#include "desktop/common/interaction/MessageBoxes.h"
#include "desktop/common/interaction/QtText.h"
#include "desktop/common/dialogs/HostFileDialog.h"
#include "platform/HostFile.h"

#include <QStringList>

#include <utility>

using namespace pm;

namespace {

// Label and pattern pairs separated by single bars and closed by a double one. This list and the
// next hold the same three types and differ only in which comes first.
constexpr const char *kHtmlFirst = "HTML Files (*.htm;*.html)|*.htm;*.html|"
                                   "Text Files (*.txt;*.text)|*.txt;*.text|"
                                   "All Files (*.*)|*.*||";
constexpr const char *kTextFirst = "Text Files (*.txt;*.text)|*.txt;*.text|"
                                   "HTML Files (*.htm;*.html)|*.htm;*.html|"
                                   "All Files (*.*)|*.*||";

// The radio pairs of the page: the text type and where the text comes from.
constexpr int kTextTypeId = 1540;
// The base class finds fields by these ids, so they have to match the rows of the page's table.
constexpr int kFilePathId = 1545;
constexpr int kBodyId = 1084;

} // namespace

CScreenPropsScrollingText::CScreenPropsScrollingText(ProjectSources project, CPMRScreenBase &screen,
                                                     const FixedPageTable &table,
                                                     QWidget *parent)
    : CScreenPropsFixedPage(std::move(project), screen, table, parent)
{
    // Control gives null when the table has no such button, so the same class serves tables with
    // either button missing.
    if (QWidget *browse = Control(kBrowseId))
        browse->setToolTip(QStringLiteral("Browse for file"));
    if (QWidget *import = Control(kImportId))
        import->setToolTip(QStringLiteral("Import text from file"));
}

bool CScreenPropsScrollingText::IsLicense() const
{
    return Table().type == 125;
}

void CScreenPropsScrollingText::OnButton(int id)
{
    if (id == kBrowseId)
        OnBrowse();
    else if (id == kImportId)
        OnImport();
}

HostPath CScreenPropsScrollingText::BrowseFolder(const std::string &typedPath) const
{
    if (typedPath.empty())
        return {};
    // The resolver may be unset, and calling an empty std::function throws, so the typed text is
    // then taken as a stored path.
    const HostPath path = Sources().resolveTypedPath ? Sources().resolveTypedPath(typedPath)
                                                     : HostPath::fromStoredText(typedPath);
    if (path.empty())
        return {};
    // A path that is itself a folder is where browsing starts; for any other path, such as one
    // naming a file, it starts in the folder part.
    if (isFolder(path.native()))
        return path;
    return path.folder();
}

std::string CScreenPropsScrollingText::chooseFile(const QString &caption, bool htmlFirst,
                                                  const HostPath &folder)
{
    return chooseHostPath(this, {.caption = caption,
                                 .start = folder,
                                 .nameFilters = fileTypeFilters(htmlFirst ? kHtmlFirst : kTextFirst)})
        .native();
}

void CScreenPropsScrollingText::OnBrowse()
{
    // Edits already typed reach the screen here, even if the dialog is then cancelled.
    SaveToScreen();
    const HostPath folder = BrowseFolder(toUtf8(FieldText(kFilePathId)));
    const std::string chosen =
        chooseFile(QStringLiteral("Open"), FieldSwitch(kTextTypeId) == 1, folder);
    if (chosen.empty())
        return;
    SetFieldText(kFilePathId, toQString(chosen));
    SaveToScreen();
}

void CScreenPropsScrollingText::OnImport()
{
    // The licence text is imported as text whatever its type; the scrolling
    // text offers HTML first for an HTML text.
    const bool license = IsLicense();
    // On the licence page nothing is written to the screen until a file has been imported, so a
    // cancel leaves the screen as it was.
    if (!license)
        SaveToScreen();
    const std::string chosen = chooseFile(QStringLiteral("Import"),
                                          !license && FieldSwitch(kTextTypeId) == 1, {});
    if (chosen.empty())
        return;
    const TextImportResult imported = ImportTextFile(chosen);
    // Returning before SetFieldText keeps the text the author had.
    if (!imported.ok) {
        showMessageBox(this, toQString(imported.error), QStringLiteral("Error"),
                       MessageIcon::Error);
        return;
    }
    SetFieldText(kBodyId, toQString(importedTextForEdit(imported.text)));
    SaveToScreen();
}
