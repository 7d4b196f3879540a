#include "collections.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

#include "generic_model.h"
#include "kxs_control.h"

namespace kxs::col {
namespace {

using korvex::PyObjectOutArg;
using korvex::PyStringArg;
using korvex::VariantArg;

std::int64_t g_python_refs = 0;

// The .NET types of the model, defined once.
void define_collection_types() {
    static bool done = false;
    if (done) return;
    done = true;
    const std::string enumerable = "System.Collections.IEnumerable";
    const std::string collection = "System.Collections.ICollection";
    const std::string list = "System.Collections.IList";
    define_type("System.Collections.IEnumerator", "System.Object", {}, false);
    define_type(enumerable, "System.Object", {}, false);
    define_type(collection, "System.Object", {enumerable}, false);
    define_type(list, "System.Object", {collection, enumerable}, false);
    define_type("System.Array", "System.Object", {list, collection, enumerable}, false);
    define_type("System.Object[]", "System.Array", {}, false);
    define_type("System.Collections.ArrayList", "System.Object", {list, collection, enumerable},
                false);
    define_type("System.Collections.CollectionBase", "System.Object",
                {list, collection, enumerable}, false);
    define_type("System.Collections.ReadOnlyCollectionBase", "System.Object",
                {collection, enumerable}, false);
    define_type("Kxs.Test.List", "System.Object", {list, collection, enumerable}, false);
    define_type("Kxs.Test.Collection", "System.Object", {collection, enumerable}, false);
    define_type("Kxs.Test.CollectionBase", "System.Collections.CollectionBase", {}, false);
    define_type("Kxs.Test.ReadOnlyCollectionBase", "System.Collections.ReadOnlyCollectionBase", {},
                false);
    define_type("Kxs.Test.Enumerator", "System.Object", {"System.Collections.IEnumerator"}, false);
    define_type("System.IO.Stream", "System.Object", {"System.IDisposable"}, false);
    define_type("System.IO.MemoryStream", "System.IO.Stream", {}, false);
}

// A failed callback: .NET takes the Python error as text and raises.
[[noreturn]] void callback_failed() { rethrow_python_error(); }

[[noreturn]] void out_of_range(const char* what) {
    throw_dotnet("System.ArgumentOutOfRangeException", utf8_to_u16(what));
}

}  // namespace

void** table(korvex::StaticTable index) {
    void*** tables = callbacks().static_tables;
    if (tables == nullptr || tables[index] == nullptr)
        throw_dotnet("System.InvalidOperationException", u"no callback tables");
    return tables[index];
}

// Item

Item Item::boolean(bool value) {
    Item item;
    item.kind_ = Kind::kBool;
    item.b_ = value;
    return item;
}

Item Item::integer(std::int64_t value) {
    Item item;
    item.kind_ = Kind::kInt;
    item.i_ = value;
    return item;
}

Item Item::real(double value) {
    Item item;
    item.kind_ = Kind::kFloat;
    item.f_ = value;
    return item;
}

Item Item::string(std::u16string value) {
    Item item;
    item.kind_ = Kind::kString;
    item.s_ = std::move(value);
    return item;
}

Item Item::object(std::shared_ptr<Object> value) {
    Item item;
    if (!value) return item;
    item.kind_ = Kind::kObject;
    item.object_ = std::move(value);
    return item;
}

Item Item::python(PyObj borrowed) {
    Item item;
    item.kind_ = Kind::kPython;
    item.py_ = borrowed;
    py_incref(borrowed);
    ++g_python_refs;
    return item;
}

Item::Item(const Item& other)
    : kind_(other.kind_), b_(other.b_), i_(other.i_), f_(other.f_), s_(other.s_),
      object_(other.object_), py_(other.py_) {
    if (py_ != nullptr) {
        py_incref(py_);
        ++g_python_refs;
    }
}

Item& Item::operator=(const Item& other) {
    if (this != &other) {
        Item copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Item::Item(Item&& other) noexcept
    : kind_(other.kind_), b_(other.b_), i_(other.i_), f_(other.f_), s_(std::move(other.s_)),
      object_(std::move(other.object_)), py_(other.py_) {
    other.py_ = nullptr;
    other.kind_ = Kind::kNull;
}

Item& Item::operator=(Item&& other) noexcept {
    if (this != &other) {
        release();
        kind_ = other.kind_;
        b_ = other.b_;
        i_ = other.i_;
        f_ = other.f_;
        s_ = std::move(other.s_);
        object_ = std::move(other.object_);
        py_ = other.py_;
        other.py_ = nullptr;
        other.kind_ = Kind::kNull;
    }
    return *this;
}

Item::~Item() { release(); }

void Item::release() {
    if (py_ != nullptr) {
        py_release(py_);
        --g_python_refs;
        py_ = nullptr;
    }
}

std::string Item::describe() const {
    char buffer[64];
    switch (kind_) {
        case Kind::kNull: return "null";
        case Kind::kBool: return b_ ? "true" : "false";
        case Kind::kInt: return std::to_string(i_);
        case Kind::kFloat:
            std::snprintf(buffer, sizeof buffer, "%.17g", f_);
            return buffer;
        case Kind::kString: return "\"" + u16_to_utf8(s_) + "\"";
        case Kind::kObject: return "<" + object_->type_name() + ">";
        case Kind::kPython: return "<python object>";
    }
    return "?";
}

std::int64_t python_refs_held() { return g_python_refs; }

Item item_from_variant(const VariantArg* value) {
    using namespace korvex;
    if (value == nullptr) return Item();
    switch (value->kind) {
        case kVarNone: return Item();
        case kVarRefObject:
        case kVarValueObject:
            return value->value == nullptr ? Item() : Item::object(shared(value->value));
        case kVarString: {
            PyStringArg view{0, 0, nullptr};
            if (entry<kReadString>()(static_cast<PyObj>(value->value), &view) == 0)
                callback_failed();
            return Item::string(read_string_arg(view));
        }
        case kVarBool: {
            const bool b = entry<kReadBool>()(static_cast<PyObj>(value->value));
            PyObj kept = nullptr;
            PyStringArg text{0, 0, nullptr};
            if (callbacks().catch_and_clear(&kept, &text) == 0) {
                const std::u16string message = read_string_arg(text);
                py_decref(kept);
                throw_dotnet("System.Exception", message);
            }
            return Item::boolean(b);
        }
        case kVarInt: {
            std::int64_t n = 0;
            const int width = entry<kReadVersLong>()(static_cast<PyObj>(value->value), &n);
            if (width == 0) callback_failed();
            if (width == 3) return Item::python(static_cast<PyObj>(value->value));  // UInt64 beyond Int64
            return Item::integer(n);
        }
        case kVarFloat: {
            double d = 0;
            if (entry<kReadDouble>()(static_cast<PyObj>(value->value), &d) == 0)
                callback_failed();
            return Item::real(d);
        }
        default:
            return Item::python(static_cast<PyObj>(value->value));
    }
}

PyObj py_int(std::int64_t value) {
    return entry<korvex::kWriteLongLong>()(value);
}

PyObj py_bool(bool value) {
    return entry<korvex::kWriteBool>()(value ? 1 : 0);
}

PyObj item_to_python(const Item& item) {
    switch (item.kind()) {
        case Item::Kind::kNull: return py_none();
        case Item::Kind::kBool: return py_bool(item.b());
        case Item::Kind::kInt: return py_int(item.i());
        case Item::Kind::kFloat:
            return entry<korvex::kWriteDouble>()(item.f());
        case Item::Kind::kString:
            return callbacks().str_builder(item.s().data(),
                                           static_cast<std::int32_t>(item.s().size()));
        case Item::Kind::kPython:
            py_incref(item.py());
            return item.py();
        case Item::Kind::kObject: break;
    }
    const std::shared_ptr<Object>& object = item.obj();
    void* handle = new_handle(object, type_info(object->type_name()).value_type);
    if (auto* list = dynamic_cast<ListObject*>(object.get())) {
        if (list->kind == ListKind::kList) return entry<korvex::kOlistWriteIList>()(handle);
        if (list->kind == ListKind::kArrayList) return entry<korvex::kOlistWriteArrayList>()(handle);
        if (list->kind == ListKind::kArray) return entry<korvex::kOlistWriteArray>()(handle);
    }
    PyObj out = nullptr;
    const int found = entry<korvex::kTpoTryWrite>()(handle, object->type_id(), &out);
    if (found == 1) return out;
    if (found == 0)  // the callback released the handle
        report_exception(DotNetException{
            "System.InvalidOperationException",
            utf8_to_u16("no Python type for " + object->type_name())});
    return nullptr;
}

bool items_equal(const Item& a, const Item& b) {
    using K = Item::Kind;
    const bool a_number = a.kind() == K::kInt || a.kind() == K::kFloat;
    const bool b_number = b.kind() == K::kInt || b.kind() == K::kFloat;
    if (a_number && b_number) {
        if (a.kind() == K::kInt && b.kind() == K::kInt) return a.i() == b.i();
        const double x = a.kind() == K::kInt ? static_cast<double>(a.i()) : a.f();
        const double y = b.kind() == K::kInt ? static_cast<double>(b.i()) : b.f();
        return x == y;
    }
    if (a.kind() != b.kind()) return false;
    switch (a.kind()) {
        case K::kNull: return true;
        case K::kBool: return a.b() == b.b();
        case K::kString: return a.s() == b.s();
        case K::kObject: return a.obj()->equals(*b.obj());
        case K::kPython: return a.py() == b.py();
        default: return false;
    }
}

int compare_items(const Item& a, const Item& b) {
    using K = Item::Kind;
    auto rank = [](const Item& x) {
        switch (x.kind()) {
            case K::kNull: return 0;
            case K::kInt:
            case K::kFloat: return 1;
            case K::kString: return 2;
            default: return -1;
        }
    };
    const int ra = rank(a), rb = rank(b);
    if (ra < 0 || rb < 0 || (ra != rb && ra != 0 && rb != 0))
        throw_dotnet("System.InvalidOperationException",
                     u"Failed to compare two elements in the array.");
    if (ra != rb) return ra < rb ? -1 : 1;
    if (ra == 0) return 0;
    if (ra == 2) return a.s() < b.s() ? -1 : a.s() == b.s() ? 0 : 1;
    const double x = a.kind() == K::kInt ? static_cast<double>(a.i()) : a.f();
    const double y = b.kind() == K::kInt ? static_cast<double>(b.i()) : b.f();
    return x < y ? -1 : x == y ? 0 : 1;
}

// Objects of the model.

ListObject::ListObject(ListKind k, std::vector<Item> values) : kind(k), items(std::move(values)) {
    define_collection_types();
}

std::string ListObject::type_name() const {
    switch (kind) {
        case ListKind::kList: return "Kxs.Test.List";
        case ListKind::kArrayList: return "System.Collections.ArrayList";
        case ListKind::kArray: return "System.Object[]";
        case ListKind::kCollection: return "Kxs.Test.Collection";
        case ListKind::kCollectionBase: return "Kxs.Test.CollectionBase";
        case ListKind::kReadOnlyCollectionBase: return "Kxs.Test.ReadOnlyCollectionBase";
    }
    return "Kxs.Test.List";
}

EnumeratorObject::EnumeratorObject(std::shared_ptr<ListObject> list)
    : list_(std::move(list)), version_(list_->version) {
    define_collection_types();
}

bool EnumeratorObject::move_next(Item& out) {
    if (list_->detect_modification && list_->version != version_)
        throw_dotnet("System.InvalidOperationException",
                     u"Collection was modified; enumeration operation may not execute.");
    const std::int64_t end = static_cast<std::int64_t>(list_->items.size()) + list_->enumeration_skew;
    if (static_cast<std::int64_t>(position_) >= end) return false;
    out = position_ < list_->items.size() ? list_->items[position_] : Item();
    ++position_;
    return true;
}

StreamObject::StreamObject(std::vector<std::uint8_t> bytes, int stream_flags, std::int32_t most)
    : data(std::move(bytes)), flags(stream_flags), max_read(most) {
    define_collection_types();
}

void StreamObject::require_open() const {
    if (closed) throw_dotnet("System.ObjectDisposedException", u"Cannot access a closed Stream.");
}

void StreamObject::require_seekable() const {
    require_open();
    if ((flags & kNotSeekable) != 0)
        throw_dotnet("System.NotSupportedException", u"Stream does not support seeking.");
}

std::int64_t StreamObject::length() const {
    require_seekable();
    return static_cast<std::int64_t>(data.size());
}

std::int64_t StreamObject::position() const {
    require_seekable();
    return pos;
}

std::int32_t StreamObject::read(std::uint8_t* buffer, std::int32_t count) {
    require_open();
    if ((flags & kNotReadable) != 0)
        throw_dotnet("System.NotSupportedException", u"Stream does not support reading.");
    if (count < 0) out_of_range("count");
    const std::int64_t available =
        pos < static_cast<std::int64_t>(data.size()) ? static_cast<std::int64_t>(data.size()) - pos : 0;
    std::int64_t n = std::min<std::int64_t>(count, available);
    if (max_read > 0) n = std::min<std::int64_t>(n, max_read);
    if (n > 0) std::memcpy(buffer, data.data() + pos, static_cast<std::size_t>(n));
    pos += n;
    return static_cast<std::int32_t>(n);
}

std::int64_t StreamObject::seek(std::int64_t offset, std::int32_t origin) {
    require_seekable();
    const std::int64_t base =
        origin == 0 ? 0 : origin == 1 ? pos : static_cast<std::int64_t>(data.size());
    if (origin < 0 || origin > 2) throw_dotnet("System.ArgumentException", u"Invalid seek origin.");
    // A position beyond the 64-bit range is no position at all.
    if (offset > 0 ? base > std::numeric_limits<std::int64_t>::max() - offset
                   : base < std::numeric_limits<std::int64_t>::min() - offset)
        out_of_range("offset");
    const std::int64_t target = base + offset;
    if (target < 0)
        throw_dotnet("System.IO.IOException",
                     u"An attempt was made to move the position before the beginning of the stream.");
    pos = target;
    return pos;
}

std::int64_t StreamObject::set_length(bool at_position, std::int64_t length) {
    require_seekable();
    if ((flags & kNotWritable) != 0)
        throw_dotnet("System.NotSupportedException", u"Stream does not support writing.");
    const std::int64_t size = at_position ? pos : length;
    if (size < 0) out_of_range("value");
    claim_memory(static_cast<std::uint64_t>(size), 1);
    data.resize(static_cast<std::size_t>(size));
    if (pos > size) pos = size;
    return size;
}

void StreamObject::write(const std::uint8_t* buffer, std::int32_t count) {
    require_open();
    if ((flags & kNotWritable) != 0)
        throw_dotnet("System.NotSupportedException", u"Stream does not support writing.");
    if (count < 0) out_of_range("count");
    const auto end = static_cast<std::size_t>(pos) + static_cast<std::size_t>(count);
    claim_memory(end, 1);
    if (end > data.size()) data.resize(end);
    if (count > 0) std::memcpy(data.data() + pos, buffer, static_cast<std::size_t>(count));
    pos = static_cast<std::int64_t>(end);
}

std::shared_ptr<ListObject> shared_list(void* handle) {
    std::shared_ptr<Object> object = shared(handle);
    if (auto list = std::dynamic_pointer_cast<ListObject>(object)) return list;
    // An object of a generated type that is a collection: the list behind it.
    gen::GenericObject* generic = object != nullptr ? object->as_generic() : nullptr;
    if (generic != nullptr)
        if (auto list = std::dynamic_pointer_cast<ListObject>(generic->collection())) return list;
    throw_dotnet("System.InvalidCastException", u"not a collection");
}

ListObject& list_of(void* handle) {
    // The object that holds the list keeps it alive.
    return *shared_list(handle);
}

StreamObject& stream_of(void* handle) {
    auto* stream = dynamic_cast<StreamObject*>(&deref(handle));
    if (stream == nullptr) throw_dotnet("System.InvalidCastException", u"not a stream");
    return *stream;
}

std::shared_ptr<ListObject> list_of_variant(const VariantArg* arg) {
    if (arg == nullptr || arg->value == nullptr) return nullptr;
    if (arg->kind != korvex::kHandleRefObject && arg->kind != korvex::kHandleValueObject)
        return nullptr;
    return std::dynamic_pointer_cast<ListObject>(shared(arg->value));
}

// Python views.

namespace {

// An item read through a table entry: the value decoded, then the item
// reference .NET received released.
Item decode_and_release(PyObj item, const VariantArg& value) {
    struct Release {
        PyObj object;
        ~Release() { py_decref(object); }
    } release{item};
    return item_from_variant(&value);
}

// A new reference to hand over to a callback that takes it.
PyObj hand_over(PyObj value) {
    py_incref(value);
    return value;
}

}  // namespace

void PySequenceView::require_list(const char* operation) const {
    if (!list_)
        throw_dotnet("System.NotSupportedException",
                     utf8_to_u16(std::string("a read-only sequence has no ") + operation));
}

std::int32_t PySequenceView::count() const {
    const std::int32_t n = (list_ ? entry<korvex::kUcolListLength>()
                                   : entry<korvex::kUcolSequenceLength>())(object_);
    if (n < 0) callback_failed();
    return n;
}

Item PySequenceView::get(std::int32_t index) const {
    // The value refers to the item as the container holds it, or as the
    // call in progress does.
    VariantArg value{0, nullptr};
    const std::int32_t status = (list_ ? entry<korvex::kOlistGetItem>()
                                        : entry<korvex::kOseqGetItem>())(object_, index, &value);
    if (status != 0) callback_failed();
    return item_from_variant(&value);
}

void PySequenceView::set(std::int32_t index, PyObj value) const {
    require_list("item assignment");
    if (entry<korvex::kOlistSetItem>()(object_, index, hand_over(value)) != 0)
        callback_failed();
}

std::int32_t PySequenceView::add(PyObj value) const {
    require_list("Add");
    const std::int32_t n = entry<korvex::kOlistAdd>()(object_, hand_over(value));
    if (n < 0) callback_failed();
    return n;
}

void PySequenceView::insert(std::int32_t index, PyObj value) const {
    require_list("Insert");
    if (entry<korvex::kOlistInsert>()(object_, index, hand_over(value)) != 0)
        callback_failed();
}

void PySequenceView::remove(PyObj value) const {
    require_list("Remove");
    if (entry<korvex::kOlistRemove>()(object_, hand_over(value)) != 0)
        callback_failed();
}

bool PySequenceView::contains(PyObj value) const {
    const std::int32_t found =
        (list_ ? entry<korvex::kOlistContains>() : entry<korvex::kOseqContains>())(
            object_, hand_over(value));
    if (found < 0) callback_failed();
    return found == 1;
}

std::int32_t PySequenceView::index_of(PyObj value) const {
    const std::int32_t index =
        (list_ ? entry<korvex::kOlistIndexOf>() : entry<korvex::kOseqIndexOf>())(
            object_, hand_over(value));
    if (index == -2) callback_failed();
    return index;
}

void PySequenceView::remove_at(std::int32_t index) const {
    require_list("RemoveAt");
    if (entry<korvex::kUcolRemoveAt>()(object_, index) != 0)
        callback_failed();
}

void PySequenceView::clear() const {
    require_list("Clear");
    if (entry<korvex::kUcolClear>()(object_) != 0) callback_failed();
}

std::vector<Item> PySequenceView::items() const {
    std::vector<Item> out;
    const std::int32_t n = count();
    for (std::int32_t i = 0; i < n; ++i) out.push_back(get(i));
    return out;
}

std::vector<Item> iterate_python(PyObj iterable) {
    PyObj iterator = entry<korvex::kUcolGetEnumerator>()(iterable);
    if (iterator == nullptr) callback_failed();
    struct Release {
        PyObj object;
        ~Release() { py_decref(object); }
    } release{iterator};
    std::vector<Item> out;
    const auto next = entry<korvex::kIterNext>();
    for (;;) {
        PyObj item = nullptr;
        VariantArg value{0, nullptr};
        const std::int32_t status = next(iterator, &item, &value);
        if (status == 1) break;
        if (status != 0) callback_failed();
        out.push_back(decode_and_release(item, value));
    }
    return out;
}

PyObj python_list_of(const std::vector<Item>& items) {
    PyObj list = nullptr;
    PyObj* slots = entry<korvex::kUcolCreateFastList>()(static_cast<std::int32_t>(items.size()), &list);
    if (slots == nullptr) return nullptr;
    const auto set = entry<korvex::kOlistSetFastItem>();
    for (std::size_t i = 0; i < items.size(); ++i) {
        PyObj value = item_to_python(items[i]);
        if (value == nullptr) {
            py_decref(list);  // the slots not filled are empty
            return nullptr;
        }
        set(slots, static_cast<std::int32_t>(i), value);
    }
    return list;
}

namespace {

template <typename R>
R checked(R status, R failure) {
    if (status == failure) callback_failed();
    return status;
}

}  // namespace

std::int32_t PyStreamView::read(std::uint8_t* buffer, std::int32_t count) const {
    return checked(entry<korvex::kRawioRead>()(stream_, buffer, count),
                   -1);
}

std::int32_t PyStreamView::read_byte() const {
    return checked(entry<korvex::kRawioReadByte>()(stream_), -2);
}

std::int32_t PyStreamView::write(const std::uint8_t* buffer, std::int32_t count) const {
    return checked(entry<korvex::kRawioWrite>()(stream_, buffer, count),
                   -1);
}

std::int32_t PyStreamView::write_byte(std::int32_t value) const {
    return checked(entry<korvex::kRawioWriteByte>()(stream_, value), -1);
}

std::int64_t PyStreamView::seek(std::int64_t offset, std::int32_t whence) const {
    return checked(entry<korvex::kRawioSeek>()(stream_, offset, whence),
                   std::int64_t{-1});
}

std::int64_t PyStreamView::tell() const {
    return checked(entry<korvex::kRawioTell>()(stream_), std::int64_t{-1});
}

std::int64_t PyStreamView::length() const {
    return checked(entry<korvex::kRawioLength>()(stream_), std::int64_t{-1});
}

void PyStreamView::truncate(std::int64_t length) const {
    checked(entry<korvex::kRawioTruncate>()(stream_, length), -1);
}

void PyStreamView::flush() const {
    checked(entry<korvex::kRawioFlush>()(stream_), -1);
}

void PyStreamView::close() const { entry<korvex::kRawioClose>()(stream_); }

std::int32_t PyStreamView::readable() const {
    return checked(entry<korvex::kRawioReadable>()(stream_), -1);
}

std::int32_t PyStreamView::writable() const {
    return checked(entry<korvex::kRawioWritable>()(stream_), -1);
}

std::int32_t PyStreamView::seekable() const {
    return checked(entry<korvex::kRawioSeekable>()(stream_), -1);
}

}  // namespace kxs::col

#define KXS_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

kxs::col::ListKind list_kind(const std::string& name) {
    using kxs::col::ListKind;
    if (name == "ArrayList") return ListKind::kArrayList;
    if (name == "Array") return ListKind::kArray;
    if (name == "Collection") return ListKind::kCollection;
    if (name == "CollectionBase") return ListKind::kCollectionBase;
    if (name == "ReadOnlyCollectionBase") return ListKind::kReadOnlyCollectionBase;
    if (name == "List") return ListKind::kList;
    kxs::throw_dotnet("System.ArgumentException", kxs::utf8_to_u16("unknown list kind " + name));
}

}  // namespace

KXS_EXPORT void* kxs_new_list(const char* kind, void* python_list) {
    return kxs::guarded("Kxs.Control", "NewList", [&]() -> void* {
        const kxs::col::ListKind k = list_kind(kind);
        std::vector<kxs::col::Item> items =
            kxs::col::PySequenceView(static_cast<kxs::PyObj>(python_list), true).items();
        return kxs::new_handle(std::make_shared<kxs::col::ListObject>(k, std::move(items)));
    });
}

KXS_EXPORT void kxs_collection_options(void* handle, int detect_modification,
                                       int enumeration_skew) {
    kxs::col::ListObject& list = kxs::col::list_of(handle);
    list.detect_modification = detect_modification != 0;
    list.enumeration_skew = enumeration_skew;
}

KXS_EXPORT void* kxs_new_stream(const uint8_t* data, int32_t length, int32_t flags,
                                int32_t max_read) {
    std::vector<std::uint8_t> bytes;
    if (data != nullptr && length > 0) bytes.assign(data, data + length);
    return kxs::new_handle(std::make_shared<kxs::col::StreamObject>(std::move(bytes), flags, max_read));
}

KXS_EXPORT int64_t kxs_py_refs_held(void) { return kxs::col::python_refs_held(); }

KXS_EXPORT void* kxs_to_python(void* handle) {
    return kxs::guarded("Kxs.Control", "ToPython", [&]() -> void* {
        kxs::col::Item item = kxs::col::Item::object(kxs::shared(handle));
        kxs::free_handle(handle);
        return kxs::col::item_to_python(item);
    });
}
