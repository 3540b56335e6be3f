#pragma once

#include "desktop/screens/properties/controls/CCustCtrlPropDlg.h"

class QPushButton;

// The scrolling text's property dialog: the text comes from a file (a path
// per language, Browse) or is given now (the text, Import from a file); the
// fields of the source not chosen are disabled but still exchanged.
class CCustCtrlScrollingTextPropDlg : public CCustCtrlPropDlg
{
    Q_OBJECT

public:
    CCustCtrlScrollingTextPropDlg(LanguageChoice languages, CPMRCtrlBase &control,
                                  CPMRScreenBase &screen, QWidget *parent = nullptr);

    // Stores the dialog, then enables the file path and Browse for "Load from
    // file" (0) and the text and Import for "Specify now" (1).
    void UpdateSourceControls();
    // The file path chosen goes into the path field and straight into the
    // selected language.
    void OnBrowse();
    // The chosen file's whole text replaces the text, which goes straight
    // into the selected language; a file that cannot be read is reported and
    // the text stays.
    void OnImport();

    QPushButton *BrowseButton() const { return m_browse; }
    QPushButton *ImportButton() const { return m_import; }

private:
    QString chooseFile();

    QPushButton *m_browse = nullptr;
    QPushButton *m_import = nullptr;
};
