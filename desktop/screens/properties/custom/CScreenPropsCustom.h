#pragma once

#include "project/screens/drawing/ScreenGeometry.h"
#include "desktop/common/controls/LanguageChoice.h"
#include "desktop/common/sheets/CBWPropertyPage.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

class CLanguageSelectorComboBox;
class CPMRCtrlBase;
class CPMRScreenBase;
class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QToolButton;
class QVBoxLayout;

namespace pm {
class CScreenEditorWnd;
}

// The Settings page of Custom and Custom Progress screens: the screen editor
// canvas, the Insert palette, the list of the controls by their Lua constant
// names, Properties and Delete, the position and size of the selected
// control and the language of the screen's texts.
class CScreenPropsCustom final : public CBWPropertyPage
{
    Q_OBJECT

public:
    static constexpr int kCustomType = 170;
    static constexpr int kCustomProgressType = 175;

    // Runs the property dialog of a control of the screen over `parent`: true
    // when the author confirmed it. The page keeps the backup around it.
    using ControlDialog = std::function<bool(QWidget *parent, CPMRCtrlBase &control)>;

    CScreenPropsCustom(LanguageChoice languages, CPMRScreenBase &screen,
                       ControlDialog controlDialog, QWidget *parent = nullptr);
    ~CScreenPropsCustom() override;

    void OnInitDialog() override;
    void OnSetActive() override;
    bool OnKillActive() override;

    std::string GetHelpKey() const;

    // The page's parts, as the author sees them (null before the page was
    // first shown, for the canvas).
    pm::CScreenEditorWnd *Canvas() const { return m_canvas; }
    QToolButton *InsertButton() const { return m_insert; }
    QToolButton *PropertiesButton() const { return m_properties; }
    QToolButton *DeleteButton() const { return m_delete; }
    QComboBox *ControlCombo() const { return m_controls; }
    CLanguageSelectorComboBox *LanguageCombo() const { return m_language; }
    // 0 X, 1 Y, 2 W, 3 H.
    QLabel *PositionLabel(int index) const;
    // The palette's action of a tool command.
    QAction *PaletteAction(int command);
    // The Insert palette ("DLGEDITORADD"); the caller owns it.
    std::unique_ptr<QMenu> MakePaletteMenu();
    // Tells of the palette just before it shows (tests answer it).
    std::function<void(QMenu &)> paletteShown;

private:
    void onInsertButton();
    void fillControlCombo();
    void onControlComboChange(int index);
    void onSelectionChanged(CPMRCtrlBase *control, bool refill);
    void updatePositionStatus(const std::optional<pm::Rect> &rect, bool frameCorrection);

    LanguageChoice m_languages;
    CPMRScreenBase &m_screen;
    ControlDialog m_controlDialog;
    QVBoxLayout *m_canvasHolder = nullptr;
    QWidget *m_placeholder = nullptr;
    pm::CScreenEditorWnd *m_canvas = nullptr;
    QToolButton *m_insert = nullptr;
    QToolButton *m_properties = nullptr;
    QToolButton *m_delete = nullptr;
    QComboBox *m_controls = nullptr;
    CLanguageSelectorComboBox *m_language = nullptr;
    std::array<QLabel *, 4> m_position{};
    std::map<int, QAction *> m_palette;
};
