/*
 * Adds the choice between a file and typed text to the base property dialog. The constructor puts
 * Import and Browse into the base's extra column and routes the source radios to one enabling
 * routine. Both button handlers follow the same path: save the dialog, ask for a file, write a
 * text field, save again, so the result reaches the selected language at once.
 */
#include "desktop/screens/properties/controls/CCustCtrlScrollingTextPropDlg.h"
#include "desktop/common/dialogs/HostFileDialog.h"

#include "desktop/screens/properties/core/controls/ControlDialogTables.h"
#include "desktop/screens/properties/core/packages/TextImport.h"
#include "desktop/common/core/FileFilters.h"
#include "desktop/common/interaction/MessageBoxes.h"
#include "desktop/common/interaction/QtText.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

namespace {
// The texts of the table: the text itself, the file path.
constexpr int kBodyText = 0;
constexpr int kFileText = 1;
// Values of the SpecifyType setting, which double as the indexes of its radio buttons.
constexpr int kFromFile = 0;
constexpr int kSpecifyNow = 1;
} // namespace

CCustCtrlScrollingTextPropDlg::CCustCtrlScrollingTextPropDlg(LanguageChoice languages,
                                                             CPMRCtrlBase &control,
                                                             CPMRScreenBase &screen,
                                                             QWidget *parent)
    : CCustCtrlPropDlg(languages, control, screen, parent)
{
    m_browse = new QPushButton(QStringLiteral("&Browse..."), this);
    m_browse->setToolTip(QStringLiteral("Browse for file"));
    m_import = new QPushButton(QStringLiteral("I&mport..."), this);
    m_import->setToolTip(QStringLiteral("Import text from file"));
    ExtraColumn()->addWidget(m_import);
    ExtraColumn()->addStretch(1);
    ExtraColumn()->addWidget(m_browse);
    connect(m_browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    connect(m_import, &QPushButton::clicked, this, [this] { OnImport(); });
    for (int source : {kFromFile, kSpecifyNow}) {
        if (QAbstractButton *radio = Radio("SpecifyType", source))
            connect(radio, &QAbstractButton::clicked, this, [this] { UpdateSourceControls(); });
    }
    // Sets the initial enabling; both buttons must exist by now, since they are dereferenced
    // there.
    UpdateSourceControls();
}

void CCustCtrlScrollingTextPropDlg::UpdateSourceControls()
{
    // The clicked radio has to reach the working copies first, because the choice is read from
    // Values() below.
    UpdateData(true);
    const pm::ControlFieldValue *source = Values().Find("SpecifyType");
    // Without such a setting the text counts as typed in. A number other than 0 or 1, say 2, would
    // disable both groups.
    const int specify = source ? source->number : kSpecifyNow;
    const bool fromFile = specify == kFromFile;
    const bool now = specify == kSpecifyNow;
    TextField(kFileText)->setEnabled(fromFile);
    TextLabel(kFileText)->setEnabled(fromFile);
    m_browse->setEnabled(fromFile);
    TextField(kBodyText)->setEnabled(now);
    TextLabel(kBodyText)->setEnabled(now);
    m_import->setEnabled(now);
}

QString CCustCtrlScrollingTextPropDlg::chooseFile()
{
    const pm::ControlFieldValue *html = Values().Find("IsHTML");
    // The filter follows the IsHTML working copy, so callers save the dialog before coming here.
    // They take an empty path to mean that nothing was chosen.
    const pm::HostPath chosen = pm::chooseHostPath(
        this, {.caption = QStringLiteral("Open"),
               .nameFilters = pm::fileTypeFilters(
                   pm::scrollingTextFileFilter(html && html->number == 1))});
    return pm::toQString(chosen.native());
}

void CCustCtrlScrollingTextPropDlg::OnBrowse()
{
    UpdateData(true);
    const QString path = chooseFile();
    if (path.isEmpty())
        return;
    SetFieldText(kFileText, path);
    UpdateData(true);
}

void CCustCtrlScrollingTextPropDlg::OnImport()
{
    UpdateData(true);
    const QString path = chooseFile();
    if (path.isEmpty())
        return;
    const pm::TextImportResult result = pm::ImportTextFile(pm::toUtf8(path));
    // Returning before SetFieldText keeps the present text when the read fails.
    if (!result.ok) {
        pm::showMessageBox(this, pm::toQString(result.error), QStringLiteral("Error"),
                           pm::MessageIcon::Error);
        return;
    }
    QString text = pm::toQString(result.text);
    // Line ends become single newlines: "a\r\nb" turns into "a\nb", while a lone "\r" stays.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    SetFieldText(kBodyText, text);
    UpdateData(true);
}
