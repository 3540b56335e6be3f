#pragma once

#include "program/NewProjectWizard.h"

#include <QString>
#include <QWizardPage>

#include <string_view>

class CDesignDoc;
class QLineEdit;
class QToolButton;
class QVBoxLayout;

// What every page of the project wizard shares: the picture band on the
// left, the heading and controls on the right, the help topic, and the
// controls saved into the wizard's answers whenever the page is left.
class CProjectWizardPage : public QWizardPage
{
    Q_OBJECT

public:
    CProjectWizardPage(CDesignDoc &document, CProjectWizardValues &values, const char *helpKey,
                       const QString &heading, QWidget *parent = nullptr);

    const char *HelpKey() const { return m_helpKey; }
    // The answers as the controls show them.
    virtual void SaveValues() {}

    // Next and Finish save first; a page with checks refuses in CheckPage.
    bool validatePage() override;
    // Back keeps what the page shows.
    void cleanupPage() override { SaveValues(); }

protected:
    virtual bool CheckPage() { return true; }
    // A refusal of the page ("Notice"), the focus then in the field.
    static void Refuse(std::string_view text, QWidget *field);
    static QToolButton *BrowseButton(QWidget *parent, const QString &name);
    static QLineEdit *NamedEdit(QWidget *parent, const QString &name);
    QVBoxLayout *Body() const { return m_body; }

    CDesignDoc &m_document;
    CProjectWizardValues &m_values;

private:
    const char *m_helpKey;
    QVBoxLayout *m_body;
};
