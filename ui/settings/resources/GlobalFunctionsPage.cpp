/*
 * Shows the script of one project event in a code editor and writes it back on OK. The page class
 * stays private to this unit, and callers get it as a plain QWidget from the factory function.
 * Text travels from the event to the editor in OnInitDialog and back in OnOK, so edits stay in the
 * editor until then.
 */
#include "ui/settings/resources/GlobalFunctionsPage.h"

#include "document/CDesignDoc.h"
#include "scripting/editor/CBWCodeEditorWnd.h"
#include "ui/common/sheets/CBWPropertyPage.h"

#include <QLabel>
#include <QVBoxLayout>

namespace pm {

namespace {

// The script of the project's "Global Functions" event in a plain editor.
class GlobalFunctionsPage final : public CBWPropertyPage
{
public:
    GlobalFunctionsPage(CDesignDoc &doc, QWidget *parent)
        : CBWPropertyPage(parent), m_doc(doc), m_editor(new CBWCodeEditorWnd(this))
    {
        setObjectName(QStringLiteral("GlobalFunctionsPage"));
        setWindowTitle(QStringLiteral("Global Functions"));
        m_editor->setObjectName(QStringLiteral("GlobalFunctionsEditor"));
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(QStringLiteral("Global functions:"), this));
        layout->addWidget(m_editor, 1);
    }

    void OnInitDialog() override
    {
        m_editor->Initialize();
        // Without such an event the editor gets no text from here.
        if (const CBWEvent *event = m_doc.m_Content.m_ProjectData.FindEvent("Global Functions"))
            m_editor->SetText(event->m_script);
    }

    void OnOK() override
    {
        // The event is looked up again instead of keeping the pointer from OnInitDialog, so
        // nothing dangles if the project's events changed in between. No event is created when
        // none is found.
        if (CBWEvent *event = m_doc.m_Content.m_ProjectData.FindEvent("Global Functions"))
            event->m_script = m_editor->GetText();
    }

private:
    CDesignDoc &m_doc;
    CBWCodeEditorWnd *m_editor;
};

} // namespace

// The page keeps a reference to doc, so the document must outlive it.
QWidget *makeGlobalFunctionsPage(CDesignDoc &doc, QWidget *parent)
{
    return new GlobalFunctionsPage(doc, parent);
}

} // namespace pm
