/*
 * Runs the folder dialog modally and returns the chosen path as UTF-8, or an empty string unless
 * DoModal answers 1.
 */
#include "desktop/common/interaction/QtFolderPicker.h"

#include "desktop/common/dialogs/CShellFolderDialog.h"
#include "desktop/common/interaction/QtText.h"

namespace pm {

std::string QtFolderPicker::ChooseFolder(std::string_view title, std::string_view initialFolder)
{
    CShellFolderDialog dialog(toQString(title), toQString(initialFolder), m_owner);
    if (dialog.DoModal() != 1)
        return {};
    return toUtf8(dialog.m_szPath);
}

} // namespace pm
