// Strings, exceptions, Python objects and handles of the stand-in runtime.
#include <cstring>
#include <functional>
#include <new>
#include <stdexcept>
#include <vector>

#include "kxs_control.h"
#include "kxs_runtime.h"
#include "runtime_state.h"

namespace kxs {

std::u16string ascii_lower(std::u16string text) {
    for (char16_t& c : text)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    return text;
}

std::u16string utf8_to_u16(const std::string& text) {
    std::u16string out;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        char32_t cp;
        std::size_t n;
        if (c < 0x80) {
            cp = c;
            n = 1;
        } else if ((c >> 5) == 0x6) {
            cp = c & 0x1F;
            n = 2;
        } else if ((c >> 4) == 0xE) {
            cp = c & 0x0F;
            n = 3;
        } else {
            cp = c & 0x07;
            n = 4;
        }
        for (std::size_t k = 1; k < n && i + k < text.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += n;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::string u16_to_utf8(const std::u16string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] < 0xE000) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

std::u16string read_string_arg(const korvex::PyStringArg& arg) {
    std::u16string out;
    if (arg.length <= 0) return out;
    switch (arg.char_size) {
        case 1: {
            const auto* p = static_cast<const unsigned char*>(arg.data);
            out.assign(p, p + arg.length);
            break;
        }
        case 2: {
            const auto* p = static_cast<const char16_t*>(arg.data);
            out.assign(p, p + arg.length);
            break;
        }
        case 4: {
            const auto* p = static_cast<const char32_t*>(arg.data);
            for (std::int32_t i = 0; i < arg.length; ++i) {
                char32_t cp = p[i];
                if (cp >= 0x10000) {
                    cp -= 0x10000;
                    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
                    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
                } else {
                    out.push_back(static_cast<char16_t>(cp));
                }
            }
            break;
        }
        default:
            throw_dotnet("System.ArgumentException", u"bad character size");
    }
    return out;
}

void throw_dotnet(std::string type, std::u16string message) {
    throw DotNetException{std::move(type), std::move(message)};
}

void throw_argument_null(const std::u16string& parameter) {
    throw_dotnet("System.ArgumentNullException", u"Value cannot be null. (Parameter '" + parameter + u"')");
}

void report_exception(const DotNetException& e) {
    const Callbacks& cb = callbacks();
    if (cb.on_exception == nullptr || cb.str_builder == nullptr) return;
    const std::u16string type = utf8_to_u16(e.type);
    PyObj first = cb.str_builder(type.data(), static_cast<std::int32_t>(type.size()));
    PyObj second = cb.str_builder(e.message.data(), static_cast<std::int32_t>(e.message.size()));
    cb.on_exception(first, second);
}

void report_native_exception(std::exception_ptr failure) {
    DotNetException e{"System.Exception", u"Exception of type 'System.Exception' was thrown."};
    try {
        std::rethrow_exception(failure);
    } catch (const std::bad_alloc&) {
        e = {"System.OutOfMemoryException",
             u"Exception of type 'System.OutOfMemoryException' was thrown."};
    } catch (const std::length_error&) {
        e = {"System.OutOfMemoryException",
             u"Exception of type 'System.OutOfMemoryException' was thrown."};
    } catch (const std::exception& native) {
        std::u16string text;
        for (const char* c = native.what(); *c != '\0'; ++c)
            text.push_back(static_cast<char16_t>(static_cast<unsigned char>(*c)));
        e.message = text;
    } catch (...) {
    }
    report_exception(e);
}

void claim_memory(std::uint64_t count, std::uint64_t unit) {
    if (unit != 0 && count > kMemoryBudget / unit) throw std::bad_alloc();
}

void rethrow_python_error() {
    const Callbacks& cb = callbacks();
    std::u16string text = u"<no text>";
    PyObj kept = nullptr;
    korvex::PyStringArg view{0, 0, nullptr};
    if (cb.catch_and_clear != nullptr && cb.catch_and_clear(&kept, &view) == 0) {
        text = read_string_arg(view);
        py_decref(kept);
    }
    throw_dotnet("System.Exception", text);
}

namespace {
// An object callback, typed as its place gives it; null before start-up.
template <korvex::ObjApiEntry Place>
korvex::entry_t<Place> obj_entry() {
    void** table = callbacks().obj_api;
    return table ? reinterpret_cast<korvex::entry_t<Place>>(table[Place]) : nullptr;
}
}  // namespace

PyObj py_none() {
    const auto get_none = obj_entry<korvex::kObjGetNone>();
    return get_none ? get_none() : nullptr;
}

void py_incref(PyObj object) {
    if (const auto incref = obj_entry<korvex::kObjIncRef>()) incref(object);
}

void py_decref(PyObj object) {
    if (const auto decref = obj_entry<korvex::kObjDecRef>()) decref(object);
}

int g_calls_in_progress = 0;
bool g_releases_waiting = false;

namespace {

// The references released while a call was in progress, in the order of
// their release.
std::vector<PyObj>& waiting_releases() {
    static auto* waiting = new std::vector<PyObj>;
    return *waiting;
}

}  // namespace

void py_release(PyObj object) {
    if (object == nullptr) return;
    if (g_calls_in_progress > 0) {
        try {
            waiting_releases().push_back(object);
            g_releases_waiting = true;
            return;
        } catch (const std::bad_alloc&) {
            // No room to wait: released at once, as before the wait existed.
        }
    }
    py_decref(object);
}

void end_of_calls() {
    std::vector<PyObj>& waiting = waiting_releases();
    // The Python code these releases run may call into .NET, and what it
    // releases in turn waits for the next round of this loop.
    ++g_calls_in_progress;
    while (!waiting.empty()) {
        std::vector<PyObj> round;
        round.swap(waiting);
        for (PyObj object : round) py_decref(object);
    }
    g_releases_waiting = false;
    --g_calls_in_progress;
}

PyObj make_py_str(const std::u16string& text) {
    PyObj s = callbacks().str_builder(text.data(), static_cast<std::int32_t>(text.size()));
    if (s == nullptr) rethrow_python_error();
    return s;
}

std::int32_t Object::hash_code() const {
    const auto bits = reinterpret_cast<std::uintptr_t>(this);
    return static_cast<std::int32_t>(bits ^ (bits >> 32));
}

void* new_handle(std::shared_ptr<Object> object, bool is_struct) {
    ++state().live_handles;
    return new Handle{std::move(object), is_struct};
}

std::shared_ptr<Object> shared(void* handle) {
    deref(handle);
    return static_cast<Handle*>(handle)->object;
}

Object* variant_object(const korvex::VariantArg* arg) {
    if (arg == nullptr || arg->value == nullptr) return nullptr;
    if (arg->kind != korvex::kHandleRefObject && arg->kind != korvex::kHandleValueObject)
        throw_dotnet("System.ArgumentException", u"not a handle");
    return &deref(arg->value);
}

Object& deref(void* handle) {
    if (handle == nullptr)
        throw_dotnet("System.NullReferenceException",
                     u"Object reference not set to an instance of an object.");
    return *static_cast<Handle*>(handle)->object;
}

void free_handle(void* handle) {
    if (handle == nullptr) return;
    --state().live_handles;
    auto* h = static_cast<Handle*>(handle);
    // Held by a call in progress: freed when the call ends. A second
    // release frees it at once, which the sanitizer then reports.
    if (h->calls > 0 && !h->released) {
        h->released = true;
        return;
    }
    delete h;
}

void free_held_handle(Handle* handle) { delete handle; }

void keep_unreleased(void* handle) {
    if (handle != nullptr) state().unreleased.push_back(handle);
}

}  // namespace kxs

#define KXS_EXPORT extern "C" __attribute__((visibility("default")))

KXS_EXPORT int64_t kxs_live_handles(void) { return kxs::state().live_handles; }

KXS_EXPORT void kxs_raise_now(const char* exception_type, const char* message) {
    const kxs::Callbacks& cb = kxs::callbacks();
    if (cb.on_exception == nullptr) return;
    auto build = [&](const char* text) -> kxs::PyObj {
        if (text == nullptr) return nullptr;
        const std::u16string u = kxs::utf8_to_u16(text);
        return cb.str_builder(u.data(), static_cast<std::int32_t>(u.size()));
    };
    cb.on_exception(build(exception_type), build(message));
}

KXS_EXPORT void* kxs_build_string(const uint16_t* units, int32_t length) {
    return kxs::guarded("Kxs.Control", "BuildString", [&]() -> void* {
        const kxs::Callbacks& cb = kxs::callbacks();
        void* s = cb.str_builder(reinterpret_cast<const char16_t*>(units), length);
        if (s == nullptr) kxs::rethrow_python_error();
        return s;
    });
}

KXS_EXPORT void* kxs_build_unraisable_string(const uint16_t* units, int32_t length) {
    return kxs::callbacks().unraisable_builder(reinterpret_cast<const char16_t*>(units), length);
}

KXS_EXPORT void* kxs_build_bytes(const uint8_t* data, int32_t length) {
    return kxs::callbacks().bytes_builder(data, length);
}

KXS_EXPORT const char* kxs_u16_roundtrip(const char* utf8) {
    const std::u16string u = kxs::utf8_to_u16(utf8);
    auto* copy = static_cast<std::u16string*>(
        kxs::callbacks().u16_builder(u.data(), static_cast<std::int32_t>(u.size())));
    kxs::state().returned_text = kxs::u16_to_utf8(*copy);
    delete copy;
    return kxs::state().returned_text.c_str();
}

KXS_EXPORT void* kxs_py_none(void) { return kxs::py_none(); }
KXS_EXPORT void kxs_py_incref(void* object) { kxs::py_incref(static_cast<kxs::PyObj>(object)); }
KXS_EXPORT void kxs_py_decref(void* object) { kxs::py_decref(static_cast<kxs::PyObj>(object)); }

// Used by the stand-in sibling modules, whose wrappers own .NET handles.
KXS_EXPORT void kxs_release_handle(void* handle) { kxs::free_handle(handle); }

KXS_EXPORT const char* kxs_handle_type_name(void* handle) {
    if (handle == nullptr) return "null";
    kxs::state().returned_text = static_cast<kxs::Handle*>(handle)->object->type_name();
    return kxs::state().returned_text.c_str();
}
