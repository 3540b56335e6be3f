#pragma once

#include "desktop/common/lists/CManagerListCtrl.h"

// The Preferences' language list: "Language" and "Default", their widths
// kept under "LangMgr"; a selection change is told to the page.
class CPrefsLanguageListCtrl : public CManagerListCtrl
{
    Q_OBJECT

public:
    explicit CPrefsLanguageListCtrl(QWidget *parent = nullptr);

signals:
    void languageListChanged();

protected:
    std::string GetCellText(const pm::ArchiveObject *object, int column,
                            const std::string &heading) const override;
    void NotifySelectionChange() override { emit languageListChanged(); }
};
