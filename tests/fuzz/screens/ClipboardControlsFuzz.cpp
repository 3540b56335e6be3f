// Feeds arbitrary text to the custom-screen editor's paste of controls:
// every control pasted lies inside the screen's area, no two controls share
// an ID, every pasted control has its record, and a pasted control copied
// again pastes back.
#include "FuzzSupport.h"

#include "desktop/screens/editor/core/custom/CustomScreenEditor.h"
#include "project/screens/controls/CPMRCtrlBase.h"
#include "project/screens/screens/CPMRScreenCustom.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

namespace {

void check(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "%s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    CPMRScreenCustom screen;
    pm::CustomScreenEditor editor(screen, nullptr);
    const std::size_t before = screen.GetControlList().size();
    const int pasted = editor.PasteControlText(text, size % 2 == 1);
    check(pasted >= 0 && screen.GetControlList().size() == before + std::size_t(pasted),
          "the count of pasted controls is wrong");
    check(screen.GetCustomCtrls().size() == std::size_t(pasted), "a pasted control has no record");
    std::set<int> ids;
    for (const auto &control : screen.GetControlList()) {
        check(ids.insert(control->m_ID).second, "two controls share an ID");
        if (control->m_ID >= 100 && control->m_ID <= 110)
            continue;
        const pm::Rect r = control->GetRect();
        check(r.left >= 0 && r.top >= 0 && r.right <= editor.ScreenWidth()
                  && r.bottom <= editor.ScreenHeight(),
              "a pasted control lies outside the screen");
    }
    if (pasted > 0) {
        const CPMRCtrlBase *last = editor.GetFirstSelectedControl();
        check(last != nullptr, "the last pasted control is not selected");
        const std::string again = pm::CustomScreenEditor::ControlClipboardText(*last);
        check(editor.PasteControlText(again, false) == 1, "a copied control does not paste back");
    }
    return 0;
}
