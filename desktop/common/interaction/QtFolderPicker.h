#pragma once

#include "project/shell/FolderPicker.h"

#include <QPointer>
#include <QWidget>

namespace pm {

// The document's folder picker answered with the folder dialog.
class QtFolderPicker final : public FolderPicker
{
public:
    explicit QtFolderPicker(QWidget *owner = nullptr) : m_owner(owner) {}

    // The window the dialog belongs to from now on (none: the active window),
    // for a picker made before its window.
    void setOwner(QWidget *owner) { m_owner = owner; }

    std::string ChooseFolder(std::string_view title, std::string_view initialFolder) override;

private:
    QPointer<QWidget> m_owner;
};

} // namespace pm
