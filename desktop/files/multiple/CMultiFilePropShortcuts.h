#pragma once

#include "desktop/files/multiple/CMultiPropPage.h"

#include <vector>

class QGroupBox;

// The Shortcut page of several files: the seven shortcut locations, the
// custom location, start-in folder, arguments and run mode. Description,
// comment and hot key keep each file's own.
class CMultiFilePropShortcuts : public CMultiPropPage
{
    Q_OBJECT

public:
    explicit CMultiFilePropShortcuts(const MultiPropContext &context, QWidget *parent = nullptr);

    const std::vector<CMultiPropTriStateBox *> &LocationBoxes() const { return m_locations; }
    QLineEdit *DescriptionEdit() const { return m_description; }

protected:
    void LoadControls() override;

private:
    // Which controls the location boxes enable, and what the description says.
    void UpdateControlStates();

    std::vector<CMultiPropTriStateBox *> m_locations;
    QGroupBox *m_properties;
    QLineEdit *m_description;
    QLineEdit *m_comment;
    QLineEdit *m_hotKey;
    QComboBox *m_runMode;
    QLabel *m_runModeLabel;
};
