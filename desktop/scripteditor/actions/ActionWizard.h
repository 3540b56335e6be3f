#pragma once

#include "desktop/scripteditor/actions/CPMRActionSettingsPage.h"

#include <QDialog>
#include <QWidget>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CActionTemplate;
class CActionWizardSheet;
class CBWActionSettingsGrid;
class CPMRAction;
class CStaticImage;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QStackedWidget;

using ActionDefinitionList = std::vector<std::unique_ptr<CActionTemplate>>;

// The category an action belongs to: its name up to the first "." (the whole
// name without one), cut before a ":"; "Dialog.Message" is in "Dialog".
std::string GetActionCategory(std::string_view actionName);

// One page of the action wizard. The sheet drives it: `OnInitDialog` the
// first time it is shown, `OnSetActive` each time; Next, Back and Finish ask
// the active page, which may refuse and stay.
class CActionWizardPage : public QWidget
{
    Q_OBJECT

public:
    explicit CActionWizardPage(QWidget *parent = nullptr) : QWidget(parent) {}

    virtual void OnInitDialog() {}
    virtual void OnSetActive() {}
    virtual bool OnWizardNext() { return true; }
    virtual bool OnWizardBack() { return true; }
    virtual bool OnWizardFinish() { return true; }
    // The sheet's Help button and F1.
    virtual void ShowHelp() {}

    CActionWizardSheet *Sheet() const;

private:
    friend class CActionWizardSheet;
    bool m_initialised = false;
};

// The sheet the action wizard runs in: its pages one after another with
// Back, Next, Finish, Cancel and Help, kept where the author left it (as
// Action Properties, under "ActionProps"). exec() gives QDialog::Accepted only
// when the author pressed Finish.
class CActionWizardSheet : public QDialog
{
    Q_OBJECT

public:
    enum WizardButton { Back = 1, Next = 2, Finish = 4 };

    explicit CActionWizardSheet(const QString &caption, QWidget *parent = nullptr);

    void AddPage(CActionWizardPage *page);
    // Enables the buttons named by `flags` (WizardButton bits) and disables the others.
    void SetWizardButtons(int flags);
    // As if the author pressed the button (when it is enabled).
    void PressButton(WizardButton button);
    int GetActiveIndex() const;
    CActionWizardPage *GetActivePage() const;
    QPushButton *Button(WizardButton button) const;
    QDialogButtonBox *Buttons() const { return m_buttons; }
    // The caption names the action chosen: the sheet's caption followed by the name.
    void ShowActionName(const QString &name);

public slots:
    // Keeps the sheet's size and position for the next run.
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    // F1: the help of the active page.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void activate(int index);

    QStackedWidget *m_stack;
    QDialogButtonBox *m_buttons;
    QString m_caption;
    QPushButton *m_back;
    QPushButton *m_next;
    QPushButton *m_finish;
    std::vector<CActionWizardPage *> m_pages;
    bool m_started = false;
};

// What both wizard pages are given by the script editor.
struct ActionWizardContext
{
    CPMRAction *action = nullptr;
    const ActionDefinitionList *definitions = nullptr;
    // The side picture (a JPEG file); none when it cannot be read.
    std::string picturePath;
    ActionHelpFunction help;
    // The category chosen last, which the next run starts with.
    std::string *rememberedCategory = nullptr;
    // The screen's controls (the settings page), none for a script of no screen.
    const CBWActionEditorObjectList *objects = nullptr;

    const CActionTemplate *FindDefinition(std::string_view name) const;
};

// The first page: a category, then an action of it, with its description.
class CActWizSelectActionPage : public CActionWizardPage
{
    Q_OBJECT

public:
    explicit CActWizSelectActionPage(ActionWizardContext context, QWidget *parent = nullptr);

    void OnInitDialog() override;
    void OnSetActive() override;
    bool OnWizardNext() override { return takeSelection(); }
    bool OnWizardFinish() override { return takeSelection(); }
    void ShowHelp() override;

    void FillCategories();
    void FillActionList();
    void SelectCurrentAction();
    void OnActionSelChange();
    void OnActionDblClk();

    QComboBox *Categories() const { return m_categories; }
    QListWidget *Actions() const { return m_actions; }
    QLabel *NameLabel() const { return m_name; }
    QLabel *DescriptionLabel() const { return m_description; }
    CStaticImage *Picture() const { return m_picture; }

private:
    const CActionTemplate *selectedDefinition() const;
    bool takeSelection();

    ActionWizardContext m_context;
    std::string m_startName;
    CStaticImage *m_picture;
    QComboBox *m_categories;
    QListWidget *m_actions;
    QLabel *m_name;
    QLabel *m_description;
};

// The second page: the action settings grid of the chosen action.
class CActWizSettingsPage : public CActionWizardPage
{
    Q_OBJECT

public:
    explicit CActWizSettingsPage(ActionWizardContext context, QWidget *parent = nullptr);

    void OnInitDialog() override;
    void OnSetActive() override;
    bool OnWizardBack() override;
    bool OnWizardFinish() override;
    void ShowHelp() override;

    CBWActionSettingsGrid *Grid() const { return m_grid; }
    bool HasGrid() const { return m_bGridCreated; }

private:
    ActionWizardContext m_context;
    CStaticImage *m_picture;
    QLabel *m_instruction;
    CBWActionSettingsGrid *m_grid;
    QLabel *m_link;
    bool m_bGridCreated = false;
};

// Runs the action wizard over `context.action`; true when the author
// finished it (the action then holds the call to insert).
bool RunActionWizard(QWidget *parent, const ActionWizardContext &context);
