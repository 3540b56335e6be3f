#pragma once

// What a print dialog of the program offers, read as the author meets it:
// its options, the printers in its list and whether a file name can be
// typed. Where no printer is installed, Print is pressed and the message
// that follows is answered, its text kept.

#include "support/ui/ModalDialogDriver.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace pm::test {

struct PrintDialogSeen
{
    QAbstractPrintDialog::PrintDialogOptions options;
    QStringList printers;
    bool fileField = true;
    // The message after Print, where one came.
    QString told;
    std::unique_ptr<ModalDialogDriver> message;

    // Reads the dialog `window`; with `pressPrint`, presses Print.
    void look(QWidget &window, bool pressPrint)
    {
        auto *dialog = qobject_cast<QPrintDialog *>(&window);
        ASSERT_NE(dialog, nullptr);
        options = dialog->options();
        if (auto *list = dialog->findChild<QComboBox *>(QStringLiteral("printers"))) {
            for (int i = 0; i < list->count(); ++i)
                printers << list->itemText(i);
        }
        auto *file = dialog->findChild<QLineEdit *>(QStringLiteral("filename"));
        fileField = file != nullptr && file->isVisible();
        if (pressPrint) {
            message = std::make_unique<ModalDialogDriver>([this](QWidget &box) {
                if (auto *shown = qobject_cast<QMessageBox *>(&box))
                    told = shown->text();
                EXPECT_TRUE(clickButton(box, QStringLiteral("OK")));
            });
            dialog->accept();
        }
    }
};

} // namespace pm::test
