// The constants a screen offers to its scripts in the action editor: one per
// control, named after the control-identifier constants file, and the
// package-tree categories.

#include "project/screens/screens/CPMRScreenBase.h"

#include "project/screens/controls/ControlConstants.h"

#include <algorithm>

namespace {

constexpr int kScreenCustom = 170;
constexpr int kScreenCustomProgress = 175;
constexpr int kControlButton = 1;
constexpr int kControlPackageTree = 8;

constexpr const char *kCategoryKind = "PackageCategory";

bool isCustomType(int type)
{
    return type == kScreenCustom || type == kScreenCustomProgress;
}

// A control placed freely on a Custom screen is named by its own constant; a
// fixed control and every button by the constants file.
std::string constantNameOf(const CPMRScreenBase &screen, const CPMRCtrlBase &control,
                           const pm::ControlConstants &constants)
{
    if (isCustomType(screen.m_Type) && control.m_Type != kControlButton)
        return control.GetConstantName();
    std::string name = CPMRScreenBase::LookupConstantName(control.m_ID, constants);
    // The constants file names the first items of each type; the setup's
    // scripts define every other control of the project by its own name, in
    // the file's scheme.
    if (name == pm::kConstantNotFound && !constants.empty()) {
        if (std::string own = control.GetScriptConstantName(); !own.empty())
            return own;
    }
    return name;
}

void insertAtFront(CBWActionEditorObjectList &list, std::string kind, std::string name)
{
    list.insert(list.begin(),
                std::make_unique<CBWActionEditorObject>(std::move(kind), std::move(name)));
}

} // namespace

std::string CPMRScreenBase::GetControlTypeKey(int type)
{
    static constexpr const char *kKeys[] = {
        "Button",   "StaticText", "ScrollingText", "ComboBox", "RadioButton",
        "EditField", "ProgressBar", "SelectPackages", "Category", "CheckBox",
        "ListBox",  "GroupBox",   "Billboard",
    };
    if (type < 1 || type > static_cast<int>(std::size(kKeys)))
        return std::string(pm::kConstantNotFound);
    return kKeys[type - 1];
}

std::string CPMRScreenBase::LookupConstantName(int value, const pm::ControlConstants &constants)
{
    return constants.LookupName(value);
}

void CPMRScreenBase::BuildActionEditorObjects()
{
    BuildActionEditorObjects(pm::ControlConstants::Shared());
}

void CPMRScreenBase::BuildActionEditorObjects(const pm::ControlConstants &constants)
{
    const bool custom = isCustomType(m_Type);
    // The fixed screens' constants never change once listed.
    if (m_ActionEditorObjects && !custom)
        return;
    if (m_ActionEditorObjects)
        m_ActionEditorObjects->clear();
    else
        m_ActionEditorObjects = std::make_unique<CBWActionEditorObjectList>();
    if (constants.empty())
        return;
    if (custom) {
        for (std::string &name : constants.NamesStartingWith(pm::kCategoryConstantPrefix))
            insertAtFront(*m_ActionEditorObjects, kCategoryKind, std::move(name));
    }
    for (const auto &control : m_Controls)
        AddControlConstants(control.get(), constants);
}

void CPMRScreenBase::AddControlConstants(const CPMRCtrlBase *control,
                                         const pm::ControlConstants &constants)
{
    // Without a list the constants are listed when it is built.
    if (!control || !m_ActionEditorObjects)
        return;
    std::string kind = GetControlTypeKey(control->m_Type);
    std::string name = constantNameOf(*this, *control, constants);
    if (kind != pm::kConstantNotFound && name != pm::kConstantNotFound)
        insertAtFront(*m_ActionEditorObjects, std::move(kind), std::move(name));
    if (control->m_Type == kControlPackageTree) {
        for (std::string &category : constants.NamesStartingWith(pm::kCategoryConstantPrefix))
            insertAtFront(*m_ActionEditorObjects, kCategoryKind, std::move(category));
    }
}

void CPMRScreenBase::RemoveControlConstants(const CPMRCtrlBase *control,
                                            const pm::ControlConstants &constants)
{
    if (!control || !m_ActionEditorObjects)
        return;
    // The name the control was listed under, so that a Custom screen's own
    // names are found again.
    const std::string kind = GetControlTypeKey(control->m_Type);
    const std::string name = constantNameOf(*this, *control, constants);
    CBWActionEditorObjectList &list = *m_ActionEditorObjects;
    const auto it = std::find_if(list.begin(), list.end(), [&](const auto &object) {
        return object->m_kind == kind && object->m_name == name;
    });
    if (it != list.end())
        list.erase(it);
}
