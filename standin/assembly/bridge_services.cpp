// The bridge classes Korvex.Quibex.Interop.ExchangeHost and ObjectHost.
#include <cstring>

#include "assembly.h"
#include "kxs_runtime.h"

namespace kxs {
namespace {

// Constant expressions, so the names are ready when the static registrars at the end of each
// section run. Sharing one pointer also lets register_entry see the same class without comparing
// the text.
constexpr const char* kExchange = "Korvex.Quibex.Interop.ExchangeHost";
constexpr const char* kObjectHost = "Korvex.Quibex.Interop.ObjectHost";

// T is the function pointer type of the slot, so each callback keeps its own signature although
// all arrive as void*. A null is stored as it comes; InitServices is what rejects it.
template <typename T>
void store(T& slot, void* fn, const char* setter) {
    slot = reinterpret_cast<T>(fn);
    note_callback(setter);
}

// ExchangeHost

void* GetTypeName(void* handle) {
    // Calls the u16_builder slot without a test, so SetU16StrBuilderCallback must have run before.
    // The length counts UTF-16 units: a character outside the basic plane counts as 2.
    return guarded(kExchange, "GetTypeName", [&]() -> void* {
        const std::u16string name = utf8_to_u16(deref(handle).type_name());
        return callbacks().u16_builder(name.data(), static_cast<std::int32_t>(name.size()));
    });
}

// The setter's name is also the text used for the guard and for note_callback, so renaming a
// setter changes both. Each one must still match its registration below.
#define KXS_SETTER(name, field)                                                       \
    void name(void* fn) {                                                             \
        guarded(kExchange, #name, [&] { store(callbacks().field, fn, #name); });     \
    }
KXS_SETTER(SetExceptionCallback, on_exception)
KXS_SETTER(SetCatchAndClearErrorCallback, catch_and_clear)
KXS_SETTER(SetU16StrBuilderCallback, u16_builder)
KXS_SETTER(SetPyStrBuilderCallback, str_builder)
KXS_SETTER(SetPyUnraisableStrBuilderCallback, unraisable_builder)
KXS_SETTER(SetPyBytesBuilderCallback, bytes_builder)
#undef KXS_SETTER

void SetPyObjApiCallbacks(void** table) {
    guarded(kExchange, "SetPyObjApiCallbacks", [&] {
        // Keeps the pointer and copies nothing, so the caller's table must stay alive and in
        // place.
        callbacks().obj_api = table;
        note_callback("SetPyObjApiCallbacks");
    });
}

void SetPyStaticCallbacks(void*** tables) {
    guarded(kExchange, "SetPyStaticCallbacks", [&] {
        // As above, only the outer pointer is kept; the tables it leads to must outlive their use
        // as well.
        callbacks().static_tables = tables;
        note_callback("SetPyStaticCallbacks");
    });
}

void SetPyGenericCallbacks(void*** tables) {
    guarded(kExchange, "SetPyGenericCallbacks", [&] {
        callbacks().generic_tables = tables;
        note_callback("SetPyGenericCallbacks");
    });
}

void FreePendingArgs(korvex::VariantArg* args, int count) {
    guarded(kExchange, "FreePendingArgs", [&] {
        // Only object handles of the two kinds below are freed; arguments of other kinds and null
        // handles are left as they are. A count of 0 does nothing.
        for (int i = 0; i < count; ++i)
            if ((args[i].kind == korvex::kHandleRefObject ||
                 args[i].kind == korvex::kHandleValueObject) &&
                args[i].value != nullptr) {
                free_handle(args[i].value);
                // Clears the slot after the release, so a second pass over the same array does not
                // free the handle again.
                args[i].value = nullptr;
            }
    });
}

void FreeInstance(void* handle) {
    // Becomes true only once free_handle has returned. If the guarded body ends early, the handle
    // goes to keep_unreleased instead of being lost.
    bool released = false;
    guarded(kExchange, "FreeInstance", [&] {
        free_handle(handle);
        released = true;
    });
    if (!released) keep_unreleased(handle);
}

void InitServices() {
    guarded(kExchange, "InitServices", [&] {
        Callbacks& cb = callbacks();
        // All nine slots must be filled, in whatever order the setters ran. One null slot is
        // enough to throw.
        if (!cb.on_exception || !cb.catch_and_clear || !cb.u16_builder || !cb.str_builder ||
            !cb.unraisable_builder || !cb.bytes_builder || !cb.obj_api || !cb.static_tables ||
            !cb.generic_tables)
            throw_dotnet("System.InvalidOperationException",
                         u"InitServices called before every callback was set");
        // Reached only when the test passed. After a failure the missing setters can be called and
        // InitServices tried again, since it reads the slots afresh.
        cb.services_initialized = true;
    });
}

void* BoxStcTarget(void* handle) {
    return guarded(kExchange, "BoxStcTarget", [&]() -> void* {
        Handle* source = static_cast<Handle*>(handle);
        // The result is dropped; the call stands here so that deref handles the handle before
        // source->object is read.
        deref(handle);
        // Makes a second handle from the same object and leaves the source handle alone, so each
        // needs its own release.
        return new_handle(source->object, false);
    });
}

// Each line creates a static object that registers its function while the assembly loads. The
// place fixes the signature that the function must have, and the class and method strings are what
// a lookup compares.
KXS_ENTRY(kExchange, "GetTypeName", korvex::kExchangeGetTypeName, GetTypeName);
KXS_ENTRY(kExchange, "SetExceptionCallback", korvex::kExchangeSetExceptionCallback, SetExceptionCallback);
KXS_ENTRY(kExchange, "SetCatchAndClearErrorCallback", korvex::kExchangeSetCatchAndClearErrorCallback, SetCatchAndClearErrorCallback);
KXS_ENTRY(kExchange, "SetU16StrBuilderCallback", korvex::kExchangeSetU16StrBuilderCallback, SetU16StrBuilderCallback);
KXS_ENTRY(kExchange, "SetPyStrBuilderCallback", korvex::kExchangeSetPyStrBuilderCallback, SetPyStrBuilderCallback);
KXS_ENTRY(kExchange, "SetPyUnraisableStrBuilderCallback", korvex::kExchangeSetPyUnraisableStrBuilderCallback, SetPyUnraisableStrBuilderCallback);
KXS_ENTRY(kExchange, "SetPyBytesBuilderCallback", korvex::kExchangeSetPyBytesBuilderCallback, SetPyBytesBuilderCallback);
KXS_ENTRY(kExchange, "SetPyObjApiCallbacks", korvex::kExchangeSetPyObjApiCallbacks, SetPyObjApiCallbacks);
KXS_ENTRY(kExchange, "SetPyStaticCallbacks", korvex::kExchangeSetPyStaticCallbacks, SetPyStaticCallbacks);
KXS_ENTRY(kExchange, "SetPyGenericCallbacks", korvex::kExchangeSetPyGenericCallbacks, SetPyGenericCallbacks);
KXS_ENTRY(kExchange, "FreePendingArgs", korvex::kExchangeFreePendingArgs, FreePendingArgs);
KXS_ENTRY(kExchange, "FreeInstance", korvex::kExchangeFreeInstance, FreeInstance);
KXS_ENTRY(kExchange, "InitServices", korvex::kExchangeInitServices, InitServices);
KXS_ENTRY(kExchange, "BoxStcTarget", korvex::kExchangeBoxStcTarget, BoxStcTarget);

// ObjectHost

Object* other_object(const korvex::VariantArg* other) { return variant_object(other); }

// Returns 1 with a str in out, or 0 with out untouched when the object has no text. In the
// scripted case out is already filled, so the caller receives a string together with the
// exception.
int ToStringOf(const char* method, void* handle, void** out) {
    return guarded(kObjectHost, method, [&]() -> int {
        const std::optional<std::u16string> text = deref(handle).to_string();
        // Leaves before take_scripted, so an object without text does not use up a scripted
        // status.
        if (!text) return 0;
        *out = make_py_str(*text);
        // A scripted status comes back with the text handed out and an
        // exception raised after it was built.
        if (const std::optional<ScriptedStatus> next = take_scripted(kObjectHost, method)) {
            // Reported rather than thrown, so that the body goes on and returns the scripted
            // status itself.
            report_exception({"System.Exception", u"failed after the text was built"});
            return static_cast<int>(next->status);
        }
        return 1;
    });
}
// The Obj and Stc forms run the same code. They differ in the method name, which decides the
// guard's label and which scripted status applies.
int ToStringOfObj(void* handle, void** out) { return ToStringOf("ToStringOfObj", handle, out); }
int ToStringOfStc(void* handle, void** out) { return ToStringOf("ToStringOfStc", handle, out); }

std::int32_t GetHashOfObj(void* handle) {
    return guarded(kObjectHost, "GetHashOfObj", [&] { return deref(handle).hash_code(); });
}
std::int32_t GetHashOfStc(void* handle) {
    return guarded(kObjectHost, "GetHashOfStc", [&] { return deref(handle).hash_code(); });
}

bool IsEqualsOf(const char* method, void* handle, const korvex::VariantArg* other) {
    return guarded(kObjectHost, method, [&] {
        // A missing other object compares as unequal, and the handle is then not dereferenced at
        // all.
        const Object* o = other_object(other);
        return o != nullptr && deref(handle).equals(*o);
    });
}
bool IsEqualsOfObj(void* handle, const korvex::VariantArg* other) {
    return IsEqualsOf("IsEqualsOfObj", handle, other);
}
bool IsEqualsOfStc(void* handle, const korvex::VariantArg* other) {
    return IsEqualsOf("IsEqualsOfStc", handle, other);
}

int IsTypeOf(void* handle, const korvex::VariantArg* type) {
    return guarded(kObjectHost, "IsTypeOf", [&] {
        const Object* t = other_object(type);
        // Compares type_name() of both objects for an exact match, so related types with different
        // names give 0. A null type also gives 0.
        return t != nullptr && t->type_name() == deref(handle).type_name() ? 1 : 0;
    });
}

// Registered as "GetTypeName" like the ExchangeHost function, but it takes a variant and hands a
// Python str back through out. It returns 0 and leaves out alone when the variant holds no object.
int ObjectGetTypeName(const korvex::VariantArg* object, void** out) {
    return guarded(kObjectHost, "GetTypeName", [&]() -> int {
        const Object* o = other_object(object);
        if (o == nullptr) return 0;
        *out = make_py_str(utf8_to_u16(o->type_name()));
        return 1;
    });
}

// Shared by GetObjType and GetStcType, which pass only their own name for the guard. A body that
// runs to its end returns 1.
int GetTypeOf(const char* method, void* handle, void** out) {
    return guarded(kObjectHost, method, [&]() -> int {
        *out = new_type_handle(deref(handle).type_name());
        return 1;
    });
}
int GetObjType(void* handle, void** out) { return GetTypeOf("GetObjType", handle, out); }
int GetStcType(void* handle, void** out) { return GetTypeOf("GetStcType", handle, out); }

void Dispose(void* handle) {
    // Disposes the object but does not free the handle, which still has to go through
    // FreeInstance.
    guarded(kObjectHost, "Dispose", [&] { deref(handle).dispose(); });
}

// The change of class name starts a new run in the registry, so these entries stay apart from
// those of ExchangeHost.
KXS_ENTRY(kObjectHost, "ToStringOfObj", korvex::kObjectToStringOfObj, ToStringOfObj);
KXS_ENTRY(kObjectHost, "ToStringOfStc", korvex::kObjectToStringOfStc, ToStringOfStc);
KXS_ENTRY(kObjectHost, "GetHashOfObj", korvex::kObjectGetHashOfObj, GetHashOfObj);
KXS_ENTRY(kObjectHost, "GetHashOfStc", korvex::kObjectGetHashOfStc, GetHashOfStc);
KXS_ENTRY(kObjectHost, "IsEqualsOfObj", korvex::kObjectIsEqualsOfObj, IsEqualsOfObj);
KXS_ENTRY(kObjectHost, "IsEqualsOfStc", korvex::kObjectIsEqualsOfStc, IsEqualsOfStc);
KXS_ENTRY(kObjectHost, "IsTypeOf", korvex::kObjectIsTypeOf, IsTypeOf);
// The same method name under two classes does not clash, because a lookup compares the class
// first.
KXS_ENTRY(kObjectHost, "GetTypeName", korvex::kObjectGetTypeName, ObjectGetTypeName);
KXS_ENTRY(kObjectHost, "GetObjType", korvex::kObjectGetObjType, GetObjType);
KXS_ENTRY(kObjectHost, "GetStcType", korvex::kObjectGetStcType, GetStcType);
KXS_ENTRY(kObjectHost, "Dispose", korvex::kObjectDispose, Dispose);

}  // namespace
}  // namespace kxs
