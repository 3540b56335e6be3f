#include "desktop/screens/properties/fixed/CScreenPropsScrollingText.h"

#include "platform/HostFile.h"
#include "desktop/screens/properties/core/packages/TextImport.h"
#include "desktop/common/core/FileFilters.h"
#include "desktop/common/interaction/MessageBoxes.h"
#include "desktop/common/interaction/QtText.h"

#include <QFileDialog>
#include <QStringList>

#include <filesystem>
#include <utility>

using namespace pm;

namespace {

constexpr const char *kHtmlFirst = "HTML Files (*.htm;*.html)|*.htm;*.html|"
                                   "Text Files (*.txt;*.text)|*.txt;*.text|"
                                   "All Files (*.*)|*.*||";
constexpr const char *kTextFirst = "Text Files (*.txt;*.text)|*.txt;*.text|"
                                   "HTML Files (*.htm;*.html)|*.htm;*.html|"
                                   "All Files (*.*)|*.*||";

// The radio pairs of the page: the text type and where the text comes from.
constexpr int kTextTypeId = 1540;
constexpr int kFilePathId = 1545;
constexpr int kBodyId = 1084;

} // namespace

CScreenPropsScrollingText::CScreenPropsScrollingText(ProjectSources project, CPMRScreenBase &screen,
                                                     const FixedPageTable &table,
                                                     QWidget *parent)
    : CScreenPropsFixedPage(std::move(project), screen, table, parent)
{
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

std::string CScreenPropsScrollingText::BrowseFolder(const std::string &typedPath) const
{
    const std::string expanded =
        Sources().expandConstants ? Sources().expandConstants(typedPath) : typedPath;
    if (expanded.empty())
        return {};
    const std::filesystem::path path(toNativePath(expanded));
    std::error_code error;
    if (std::filesystem::is_directory(path, error))
        return path.string();
    return path.parent_path().string();
}

std::string CScreenPropsScrollingText::chooseFile(const QString &caption, bool htmlFirst,
                                                  const std::string &folder)
{
    QFileDialog dialog(this, caption, toQString(folder));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    QStringList filters;
    for (const std::string &filter : toDialogNameFilters(htmlFirst ? kHtmlFirst : kTextFirst))
        filters << toQString(filter);
    dialog.setNameFilters(filters);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return toUtf8(dialog.selectedFiles().front());
}

void CScreenPropsScrollingText::OnBrowse()
{
    SaveToScreen();
    const std::string folder = BrowseFolder(toUtf8(FieldText(kFilePathId)));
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
    if (!license)
        SaveToScreen();
    const std::string chosen = chooseFile(QStringLiteral("Import"),
                                          !license && FieldSwitch(kTextTypeId) == 1, {});
    if (chosen.empty())
        return;
    const TextImportResult imported = ImportTextFile(chosen);
    if (!imported.ok) {
        showMessageBox(this, toQString(imported.error), QStringLiteral("Error"),
                       MessageIcon::Error);
        return;
    }
    SetFieldText(kBodyId, toQString(importedTextForEdit(imported.text)));
    SaveToScreen();
}
