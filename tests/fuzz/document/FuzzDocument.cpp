#include "FuzzDocument.h"

#include "FuzzSupport.h"

#include "document/CDesignDoc.h"
#include "foundation/files/CDirectoryManager.h"
#include "project/shell/DesignApplication.h"

namespace pm::fuzz {

CDesignDoc &fuzzDocument()
{
    // Made once and kept for the whole run, as the program keeps its own.
    static CDesignDoc *document = [] {
        (void)privateFolder();
        static const FixedClock clock(1700000000);
        auto *application = new HeadlessApplication;
        application->m_unattended = true;
        return new CDesignDoc(
            CDesignDoc::Environment{*application, *CDirectoryManager::GetInstance(), clock});
    }();
    return *document;
}

} // namespace pm::fuzz
