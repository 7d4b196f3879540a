/* Control interface of the stand-in .NET platform.
 *
 * Plain C functions exported by the stand-in runtime (libcoreclr.so) that
 * tests call, through ctypes or directly, to inspect and steer what the
 * ".NET side" does. Strings returned are owned by the runtime and stay valid
 * until the next call of the same function.
 */
#ifndef KXS_CONTROL_H
#define KXS_CONTROL_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Forgets the call log, every scripted fault and every refused binding, and
 * releases the handles whose release a scripted fault failed. */
void kxs_reset(void);

/* Entry points called since the last reset, one "Class.Method" per line
 * (with the decoded arguments where the entry point logs them; a control
 * character of an argument is written as an escape: "\n", "\x00", "\u0085"). */
const char* kxs_call_log(void);
void kxs_clear_call_log(void);
/* Logging on (the default) or off, for benchmarks. */
void kxs_set_call_log(int enabled);

/* The next calls of the entry point raise a .NET exception of that type with
 * that message (until kxs_reset). The types "native bad_alloc" and
 * "native runtime_error" make the native code behind the entry point throw
 * that C++ exception instead (std::runtime_error with the message). */
void kxs_raise_on(const char* class_name, const char* method_name, const char* exception_type,
                  const char* message);

/* Binding the method fails from now on (until kxs_reset). */
void kxs_refuse_binding(const char* class_name, const char* method_name);

/* Handles issued and not yet released. */
int64_t kxs_live_handles(void);
/* Releases a handle, as ExchangeHost.FreeInstance does; the .NET type name of
 * the object behind a handle. */
void kxs_release_handle(void* handle);
const char* kxs_handle_type_name(void* handle);

/* Bindings asked for since start, one "Class.Method" per line, refused
 * ones included. */
const char* kxs_binding_log(void);

/* The next call of the entry point returns `status`; with null_out set it
 * leaves its out handle null, else it hands out a new handle of its source
 * (cast entry points). The text conversions (ObjectHost.ToStringOfObj,
 * ToStringOfStc) hand out the text and raise an exception beside the status.
 * Queued per entry point, consumed in order. */
void kxs_script_status(const char* class_name, const char* method_name, int64_t status,
                       int null_out);

/* Types and test objects. An undefined type name is a reference type that
 * derives from System.Object. */
int64_t kxs_define_type(const char* name, const char* base, const char* interfaces_csv,
                        int value_type);
int64_t kxs_type_id(const char* name);
/* A new handle of a test object: its hash code, its ToString() text (NULL:
 * no string) and an equality key (objects with the same non-zero key are
 * equal). kxs_new_struct makes a value-type handle. */
void* kxs_new_object(const char* type_name, int32_t hash, const char* text, int64_t equality_key);
void* kxs_new_struct(const char* type_name, int32_t hash, const char* text, int64_t equality_key);
/* A second handle of the same object. */
void* kxs_share_handle(void* handle);
/* How often Dispose() ran on a test object. */
int kxs_disposed_count(void* handle);
int kxs_handle_is_struct(void* handle);

/* Results of generated entry points: the next call of Class.Method returns
 * the queued value (queued per entry point, consumed in order). A queued
 * handle is taken over. */
void kxs_queue_int(const char* class_name, const char* method, int64_t value);
void kxs_queue_float(const char* class_name, const char* method, double value);
void kxs_queue_string(const char* class_name, const char* method, const char* utf8_or_null);
void kxs_queue_null(const char* class_name, const char* method);
void kxs_queue_handle(const char* class_name, const char* method, void* handle);
/* A DateTime result: the ticks with the kind in the top two bits, and the
 * offset word (ticks) that a local time carries. */
void kxs_queue_datetime(const char* class_name, const char* method, int64_t ticks, int64_t offset);
void kxs_clear_queued(void);
// A handle of a new object of a generated type, as its constructors make it
// (the library's own behaviour where the stand-in has it, else defaults).
/* The library's test objects are minted the same way, by .NET type name:
 * "Kxs.Test.EventListener" (logs each HandleEvent), "Kxs.Test.StoppingListener",
 * "Kxs.Test.ImmediateStoppingListener" and "Kxs.Test.PreventingListener" (log,
 * then stop the propagation, stop it at once, or prevent the default);
 * "Kxs.Test.NodeFilter" (logs each AcceptNode and answers what is queued for
 * "Kxs.Test.NodeFilter.AcceptNode", else FILTER_ACCEPT); "Kxs.Test.NSResolver"
 * (logs each LookupNamespaceURI and answers "urn:<prefix>"). */
void* kxs_new_generic_object(const char* type_name);
/* The value a static attribute ("getsa_<Name>") returns from now on. */
void kxs_set_static_int(const char* class_name, const char* member, int64_t value);

/* State of the runtime: 1 once the application domain exists. */
int kxs_domain_initialized(void);
/* 1 once InitServices ran (after every callback was handed over). */
int kxs_services_initialized(void);
/* Number of callbacks handed over through ExchangeHost, in order of arrival,
 * as a comma-separated list of the setter names. */
const char* kxs_callbacks_received(void);
/* The value of one application-domain property given at creation, or NULL. */
const char* kxs_domain_property(const char* key);

/* Simulates a .NET entry point raising an exception: calls the module's
 * exception callback. Either text may be NULL (not handed over). */
void kxs_raise_now(const char* exception_type, const char* message);

/* Builds a Python str through the module's string builder from UTF-16 code
 * units. When the builder fails, .NET takes the Python error as text through
 * the catch-and-clear callback and raises "System.Exception" with it, as it
 * does for every failed callback. Returns a new reference, or NULL with the
 * Python exception set. */
void* kxs_build_string(const uint16_t* units, int32_t length);

/* Builds a string through the unraisable-string builder (NULL on failure,
 * nothing left pending). */
void* kxs_build_unraisable_string(const uint16_t* units, int32_t length);

/* Builds a bytearray through the module's bytes builder. */
void* kxs_build_bytes(const uint8_t* data, int32_t length);

/* Copies UTF-16 code units through the module's UTF-16 buffer builder and
 * reads them back as UTF-8 (a round trip of the native string object). */
const char* kxs_u16_roundtrip(const char* utf8);

/* Object callbacks handed over at start-up: None, increment, decrement. */
void* kxs_py_none(void);
void kxs_py_incref(void* object);
void kxs_py_decref(void* object);

/* What the last entry point of the echo class "Kxs.Test.Echo" received, as
 * the .NET side decoded it (UTF-8), for example "Int32 5",
 * "DateTime kind=1 ticks=638500608000000000" or "Variant kind=6 Int64 1099511627776".
 * Empty before the first echo call. */
const char* kxs_last_echo(void);

/* .NET collections and streams of the stand-in.
 * kxs_new_list: a new handle of a collection of `kind` ("List" an IList,
 * "ArrayList", "Array" an object[], "Collection" an ICollection,
 * "CollectionBase", "ReadOnlyCollectionBase") holding the items of a Python
 * list, read through the list callbacks (str, bool, int and float become
 * .NET values, wrappers their objects; other Python objects are kept, with a
 * reference of the stand-in's own). NULL with a Python error set. */
void* kxs_new_list(const char* kind, void* python_list);
/* Enumerators of the collection fail once it changed (the default) or not;
 * they yield count + skew items. */
void kxs_collection_options(void* handle, int detect_modification, int enumeration_skew);
/* A new handle of a memory stream holding a copy of the bytes. Flags: 1 not
 * seekable, 2 not readable, 4 not writable; max_read > 0 caps what one Read
 * stores. */
void* kxs_new_stream(const uint8_t* data, int32_t length, int32_t flags, int32_t max_read);
/* References to Python objects that the stand-in's collections hold. */
int64_t kxs_py_refs_held(void);
/* The Python object .NET hands out for the object behind the handle (the
 * handle is released): the object-list callbacks for lists, array lists
 * and arrays, the type-object callback otherwise. NULL with an error set. */
void* kxs_to_python(void* handle);

/* Generic collections (the support classes Korvex.Quibex.Generic.SiApi*_<tag>).
 * kxs_gn_new: a new handle of an empty collection of the element type with
 * that interop tag: `what` is "array" (T[], fixed size), "list" (List<T>) or
 * "collection" (Collection<T>); each implements IList<T>, ICollection<T> and
 * IEnumerable<T>, and hands out enumerators that fail once it changed.
 * Items are appended with kxs_gn_add_*: text (NULL: a null element), an
 * object handle (taken over; NULL: null), a number, a colour (0xAARRGGBB) or
 * a Python object (the stand-in keeps a reference). */
void* kxs_gn_new(const char* tag, const char* what);
void kxs_gn_add_text(void* collection, const char* utf8_or_null);
void kxs_gn_add_handle(void* collection, void* item_or_null);
void kxs_gn_add_number(void* collection, double value);
void kxs_gn_add_color(void* collection, uint32_t argb);
void kxs_gn_add_python(void* collection, void* object);
/* The items as .NET holds them, for example ["a", null, <Korvex.Html.Dom.Node>, 1.5]. */
const char* kxs_gn_items(void* collection);
/* "SqLength" reports the item count plus `skew` (the enumerators do not). */
void kxs_gn_set_length_skew(void* collection, int32_t skew);
/* The count that the last "EnsureCapacity" announced. */
int32_t kxs_gn_reserved(void* collection);
/* .NET's side of the generic callbacks of an element tag: reads item `index`
 * of a Python list ("list") or sequence ("seq"), or the next item of an
 * iterator ("iter"), and answers "<status> <item as .NET decoded it>"; a
 * Python error left by the callback is taken as .NET takes it and appended
 * as " ! <text>". */
const char* kxs_gn_read(const char* tag, const char* shape, void* container, int32_t index);
/* The storing and searching callbacks of the full tables: `op` is set_item,
 * add, insert, remove, contains or index_of (list), seq_contains or
 * seq_index_of (sequence). The value is built in the element's form: a str
 * of `text` (NULL: None) for String, a new handle of `handle`'s object for
 * IRule, the Python object `python` or `handle`'s object for Stream.
 * Answers "<status>", with " ! <text>" for a Python error. */
const char* kxs_gn_store(const char* tag, const char* op, void* container, int32_t index,
                         const char* text, void* handle, void* python);

#ifdef __cplusplus
}
#endif

#endif
