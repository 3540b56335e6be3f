#pragma once

#include "desktop/common/controls/CPMREdit.h"

// The in-place editor of a grid's text item: the standard edit with the grid's
// keys (Ctrl+C, X, V, A; Ctrl+B a variable, Ctrl+D a folder path, Ctrl+I a
// file path; no key for a file reference) and its menu, whose Insert submenu
// goes when variable, file-path and folder-path insertion are all off. When
// the item's value is Lua text, inserted paths and references are escaped
// for a Lua string.
class CPMRXTPPropertyGridInplaceEdit : public CPMREdit
{
    Q_OBJECT

public:
    explicit CPMRXTPPropertyGridInplaceEdit(QWidget *parent = nullptr);

    // Copied from the item each time it starts editing.
    bool m_bLuaText = false;

    std::unique_ptr<QMenu> CreateContextMenu() override;

protected:
    int commandOfKey(const QKeyEvent &event) const override;
    QString insertedText(const QString &text) const override;
};
