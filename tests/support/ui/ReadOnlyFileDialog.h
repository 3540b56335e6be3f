#pragma once

// What a file dialog of the program offers that would change a file by its
// path (Qt's Delete, Rename, a drop on a folder, its own New Folder): none
// of it. Checked on the dialog as the author meets it.

#include <QAction>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QWidget>

#include <gtest/gtest.h>

namespace pm::test {

inline void expectReadOnlyFileDialog(QWidget &window, const char *which)
{
    auto *dialog = qobject_cast<QFileDialog *>(&window);
    ASSERT_NE(dialog, nullptr) << which << ": no file dialog";
    EXPECT_TRUE(dialog->testOption(QFileDialog::ReadOnly)) << which;
    EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog)) << which;
    // The list's model renames nothing in place and takes no drop.
    const auto models = dialog->findChildren<QFileSystemModel *>();
    EXPECT_FALSE(models.isEmpty()) << which;
    for (const QFileSystemModel *model : models)
        EXPECT_TRUE(model->isReadOnly()) << which;
    for (const char *name : {"qt_rename_action", "qt_delete_action"}) {
        const auto *action = dialog->findChild<QAction *>(QString::fromLatin1(name));
        EXPECT_TRUE(action == nullptr || !action->isEnabled()) << which << ": " << name;
    }
}

} // namespace pm::test
