// A "BorShade" frame as a screen reader meets it: a group named by its heading (the text that heads the
// part it holds, as platform/common/groups finds it), where the system's accessibility knows it only as
// a window of a class it does not know. The object answers the frame's WM_GETOBJECT for its client area;
// everything but the role and the name comes from the system's standard object for the window.
// oleacc and oleaut32 are loaded when a screen reader first asks, so that the program imports neither.
#include "platform/win32/win32_api.h"

#include "platform/common/groups.h"

#include <oleacc.h>

#include <string>

namespace platform {

namespace {

struct Oleacc {
    decltype(&CreateStdAccessibleObject) createStandard = nullptr;
    decltype(&LresultFromObject) resultFromObject = nullptr;
    decltype(&SysAllocString) allocString = nullptr;
};

const Oleacc &oleacc()
{
    static const Oleacc functions = [] {
        Oleacc loaded;
        HMODULE accessibility = LoadLibraryExW(L"oleacc.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        HMODULE automation = LoadLibraryExW(L"oleaut32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        auto function = [](HMODULE module, const char *name) {
            return module ? reinterpret_cast<void *>(GetProcAddress(module, name)) : nullptr;
        };
        loaded.createStandard = reinterpret_cast<decltype(&CreateStdAccessibleObject)>(function(accessibility, "CreateStdAccessibleObject"));
        loaded.resultFromObject = reinterpret_cast<decltype(&LresultFromObject)>(function(accessibility, "LresultFromObject"));
        loaded.allocString = reinterpret_cast<decltype(&SysAllocString)>(function(automation, "SysAllocString"));
        return loaded;
    }();
    return functions;
}

bool isSelf(const VARIANT &child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

// The standard object of the frame's client area with the role and the name of a group.
class FrameGroup final : public IAccessible {
public:
    FrameGroup(IAccessible *standard, std::wstring name) : standard_(standard), name_(std::move(name)) {}

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void **object) override
    {
        if (!object)
            return E_POINTER;
        if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) || iid == __uuidof(IAccessible)) {
            *object = static_cast<IAccessible *>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references_)); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const LONG left = InterlockedDecrement(&references_);
        if (left == 0)
            delete this;
        return static_cast<ULONG>(left);
    }

    // IDispatch
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT *count) override { return standard_->GetTypeInfoCount(count); }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo **info) override
    {
        return standard_->GetTypeInfo(index, locale, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR *names, UINT count, LCID locale, DISPID *ids) override
    {
        return standard_->GetIDsOfNames(iid, names, count, locale, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS *parameters, VARIANT *result,
                                     EXCEPINFO *exception, UINT *argument) override
    {
        return standard_->Invoke(id, iid, locale, flags, parameters, result, exception, argument);
    }

    // IAccessible: the role and the name are the group's
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT *role) override
    {
        if (!isSelf(child))
            return standard_->get_accRole(child, role);
        if (!role)
            return E_POINTER;
        role->vt = VT_I4;
        role->lVal = ROLE_SYSTEM_GROUPING;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR *name) override
    {
        if (!isSelf(child))
            return standard_->get_accName(child, name);
        if (!name)
            return E_POINTER;
        *name = name_.empty() || !oleacc().allocString ? nullptr : oleacc().allocString(name_.c_str());
        return *name ? S_OK : S_FALSE;
    }

    // the rest as the system's standard object answers it
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch **parent) override { return standard_->get_accParent(parent); }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG *count) override { return standard_->get_accChildCount(count); }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch **object) override { return standard_->get_accChild(child, object); }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR *value) override { return standard_->get_accValue(child, value); }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR *text) override
    {
        return standard_->get_accDescription(child, text);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT *state) override { return standard_->get_accState(child, state); }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR *help) override { return standard_->get_accHelp(child, help); }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR *file, VARIANT child, LONG *topic) override
    {
        return standard_->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR *shortcut) override
    {
        return standard_->get_accKeyboardShortcut(child, shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT *focus) override { return standard_->get_accFocus(focus); }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT *selection) override { return standard_->get_accSelection(selection); }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR *action) override
    {
        return standard_->get_accDefaultAction(child, action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override { return standard_->accSelect(flags, child); }
    HRESULT STDMETHODCALLTYPE accLocation(LONG *left, LONG *top, LONG *width, LONG *height, VARIANT child) override
    {
        return standard_->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT *end) override
    {
        return standard_->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG left, LONG top, VARIANT *child) override { return standard_->accHitTest(left, top, child); }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override { return standard_->accDoDefaultAction(child); }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

private:
    ~FrameGroup() { standard_->Release(); }
    IAccessible *standard_;
    std::wstring name_;
    LONG references_ = 1;
};

} // namespace

std::wstring frameHeading(HWND frame)
{
    HWND dialog = GetParent(frame);
    const RunningDialog *running = runningDialog(dialog);
    if (!running)
        return std::wstring();
    const std::vector<common::Control> &controls = running->resource.controls;
    // The frame's place in the template: the dialog's child windows are in template order.
    std::size_t index = 0;
    HWND child = GetWindow(dialog, GW_CHILD);
    for (; child && child != frame; child = GetWindow(child, GW_HWNDNEXT))
        ++index;
    if (!child || index >= controls.size())
        return std::wstring();
    const common::Control &box = controls[index];
    // The first group whose heading lies in the frame: groups come after the groups they lie in, so it
    // is the outermost one the frame holds.
    for (const common::ControlGroup &group : common::controlGroups(controls)) {
        if (group.heading >= controls.size())
            continue;
        const common::Control &heading = controls[group.heading];
        const int x = heading.x + heading.width / 2, y = heading.y + heading.height / 2;
        if (x >= box.x && x < box.x + box.width && y >= box.y && y < box.y + box.height)
            return common::withoutAccessKeys(wide(heading.text));
    }
    return std::wstring();
}

LRESULT frameObject(HWND frame, WPARAM wParam, LPARAM lParam)
{
    if (static_cast<LONG>(lParam) != static_cast<LONG>(OBJID_CLIENT))
        return 0;
    const Oleacc &functions = oleacc();
    if (!functions.createStandard || !functions.resultFromObject)
        return 0;
    const std::wstring heading = frameHeading(frame);
    if (heading.empty())
        return 0;   // a frame that heads no group stays what the system makes of it
    IAccessible *standard = nullptr;
    if (FAILED(functions.createStandard(frame, OBJID_CLIENT, __uuidof(IAccessible), reinterpret_cast<void **>(&standard))) || !standard)
        return 0;
    auto *group = new FrameGroup(standard, heading);
    const LRESULT result = functions.resultFromObject(__uuidof(IAccessible), wParam, static_cast<IAccessible *>(group));
    group->Release();
    return result;
}

} // namespace platform
