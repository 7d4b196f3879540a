// The stand-in's generic .NET collections: arrays, List<T>, Collection<T>
// and their enumerators over real in-memory items, behind the support
// classes "Korvex.Quibex.Generic.SiApi<Kind>_<tag>" of the interop assembly,
// and .NET's side of the generic callbacks (reading and changing Python
// lists, sequences and iterators passed for its arrays, lists and
// enumerables).
//
// The assembly's entry points (generated from generic/elements.py) are the
// templates at the end, bound to an Instance and to the Form of the element,
// which fixes the C form of an element argument and of an out-element.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "generic_model.h"
#include "kxs_runtime.h"

#pragma GCC visibility push(default)

namespace kxs::generic {

// An element as .NET holds it.
struct Item {
    enum class Kind { kNull, kString, kObject, kNumber, kColor, kPython };
    Kind kind = Kind::kNull;
    std::u16string text;
    std::shared_ptr<Object> object;  // kObject (a struct when `is_struct`)
    bool is_struct = false;
    double number = 0;
    std::uint64_t color = 0;
    std::shared_ptr<void> python;  // kPython: an owned reference, released with the last copy

    static Item of_python(PyObj borrowed);
    std::string describe() const;
    bool equals(const Item& other) const;
    bool less(const Item& other) const;
};

// How elements of an element type cross.
enum class Form { kString, kStringArray, kObject, kClass, kValue, kInterface, kSingle, kDouble,
                  kColor, kChar, kSByte, kInt16, kInt32, kUInt16, kUInt32, kStream, kPointF };

struct ElementType {
    const char* tag;
    Form form;
    const char* net;  // the .NET full name of the element type
    // Positions of its callback tables in the generic table of tables (-1: none).
    int list, seq, iter;
    bool full;  // the list and sequence tables that also store and search
};
// Registered by the assembly's generated units at load.
void define_element(const ElementType& element);
const ElementType& element_type(const std::string& tag);

// The .NET type names of the kinds over an element.
std::string kind_type_name(const std::string& kind, const std::string& element_net);

// A T[], List<T> or Collection<T> of the stand-in.
class Collection : public Object {
public:
    Collection(std::string type, std::string tag, bool fixed)
        : type_(std::move(type)), tag_(std::move(tag)), fixed_(fixed) {}
    std::string type_name() const override { return type_; }
    const std::string& tag() const { return tag_; }
    bool fixed() const { return fixed_; }

    std::vector<Item> items;
    std::int32_t length_skew = 0;  // fault mode: "SqLength" reports size + skew
    std::uint64_t version = 0;     // changes invalidate the enumerators
    std::int32_t reserved = 0;     // the last "EnsureCapacity" count

    void changed() { ++version; }

private:
    std::string type_, tag_;
    bool fixed_;
};

// The enumerator of a collection.
class Enumerator : public Object {
public:
    Enumerator(std::shared_ptr<Collection> source, std::string type);
    std::string type_name() const override { return type_; }
    void dispose() override { disposed_ = true; }
    // 0 with the item, 1 at the end; throws when the collection changed or
    // the enumerator was disposed.
    int next(Item& out);

private:
    std::shared_ptr<Collection> source_;
    std::string type_;
    std::size_t position_ = 0;
    std::uint64_t version_;
    bool disposed_ = false;
};

// One instantiation: its support class, kind and element.
struct Instance {
    const char* class_name;
    const char* kind;  // iterable, iter, array, icol, ilist, list, col
    const char* tag;
};

Collection& collection_of(void* handle);
// A new, empty collection of the element type: "array", "list" or "collection".
std::shared_ptr<Collection> new_collection(const std::string& tag, const std::string& what);
// An element from a value of the generated-entry object model.
Item item_of(const gen::Value& value);

// What the entry points do, on decoded items.
std::int32_t sq_length(const Instance& i, void* self);
std::int32_t sq_contains(const Instance& i, void* self, const Item& value);
int get_item(const Instance& i, void* self, std::int32_t index, Item& out);
Item get_item_nocheck(const Instance& i, void* self, std::int32_t index);
std::int32_t set_item(const Instance& i, void* self, std::int32_t index, Item value);
void set_item_nocheck(const Instance& i, void* self, std::int32_t index, Item value);
std::int32_t mp_set_items(const Instance& i, void* self, const korvex::VariantArg* source,
                          std::int32_t start, std::int32_t count, std::int32_t step);
void mp_remove_items(const Instance& i, void* self, std::int32_t start, std::int32_t count,
                     std::int32_t step);
void reverse(const Instance& i, void* self);
void sort(const Instance& i, void* self, std::int32_t descending);
std::int32_t index_by(const Instance& i, void* self, std::int32_t has_start, std::int32_t start,
                      std::int32_t has_stop, std::int32_t stop, const Item& value);
std::int32_t count_of(const Instance& i, void* self, const Item& value);
void add(const Instance& i, void* self, Item value);
std::int32_t remove(const Instance& i, void* self, const Item& value);
void clear(const Instance& i, void* self);
void insert(const Instance& i, void* self, std::int32_t index, Item value);
std::int32_t remove_at(const Instance& i, void* self, std::int32_t index);
int pop(const Instance& i, void* self, std::int32_t has_index, std::int32_t index, Item& out);
std::int32_t inplace_concat(const Instance& i, void* self, const korvex::VariantArg* source);
void inplace_repeat(const Instance& i, void* self, std::int32_t count);
void ensure_capacity(const Instance& i, void* self, std::int32_t count);
std::int32_t get_enumerator(const Instance& i, void* self, korvex::PyObjectOutArg* out);
int move_next(const Instance& i, void* self, Item& out);
// A scripted status for the entry point, if the test queued one.
bool scripted_status(const Instance& i, const char* method, std::int32_t& status);

// .NET's reading of an argument of a generic kind: kind 0/1 a collection
// handle, 2 a Python list (or iterable for IEnumerable<T>), 3 a sequence;
// the items go into a new stand-in collection, and what was read is
// recorded for kxs_last_echo.
gen::Value read_argument(const char* tag, const char* kind, const korvex::VariantArg* arg);
// The collection-typed result of a generated member: a queued collection
// handle (kind 0), else null.
void to_collection_out(const gen::Value& v, korvex::PyCollectionArg* out);

// ---------------------------------------------------------------------------
// Element forms: decoding of element arguments, encoding of out-elements.

Item from_string(const korvex::PyStringArg* arg);
Item from_handle(void* handle, bool is_struct);
Item from_handle_arg(const korvex::VariantArg* arg);         // the handle form (kinds 0, 1)
Item from_variant(const korvex::VariantArg* arg);  // the variant form of System.Object
PyObj give_python(const Item& item);                // a new reference (String, Object)
void* give_handle(const Item& item);                // a new handle, or null
std::int64_t type_id_of(const Item& item);

struct StringForm {
    using In = const korvex::PyStringArg*;
    using Out = PyObj;
    static Item decode(In v) { return from_string(v); }
    static Out give(const Item& item) { return give_python(item); }
};
struct ObjectForm {
    using In = const korvex::VariantArg*;
    using Out = PyObj;
    static Item decode(In v) { return from_variant(v); }
    static Out give(const Item& item) { return give_python(item); }
};
struct ClassForm {
    using In = void*;
    using Out = void*;
    static Item decode(In v) { return from_handle(v, false); }
    static Out give(const Item& item) { return give_handle(item); }
};
struct ValueForm {
    using In = const korvex::VariantArg*;
    using Out = void*;
    static Item decode(In v) { return from_handle_arg(v); }
    static Out give(const Item& item) { return give_handle(item); }
};
struct InterfaceForm {
    using In = const korvex::VariantArg*;
    using Out = korvex::PyObjectOutArg;
    static Item decode(In v) { return from_handle_arg(v); }
    static Out give(const Item& item) { return {give_handle(item), type_id_of(item)}; }
};
struct StringArrayForm {
    using In = void*;
    using Out = void*;
    static Item decode(In v) { return from_handle(v, false); }
    static Out give(const Item& item) { return give_handle(item); }
};
template <typename T>
struct NumberForm {
    using In = T;
    using Out = T;
    static Item decode(In v) {
        Item item;
        item.kind = Item::Kind::kNumber;
        item.number = static_cast<double>(v);
        return item;
    }
    static Out give(const Item& item) { return static_cast<T>(item.number); }
};
using SingleForm = NumberForm<float>;
using DoubleForm = NumberForm<double>;
struct ColorForm {
    using In = const korvex::ShlColorObject*;
    using Out = korvex::ShlColorObject;
    static Item decode(In v) {
        Item item;
        item.kind = Item::Kind::kColor;
        item.color = v->value;
        return item;
    }
    static Out give(const Item& item) { return {item.color}; }
};

// Forms whose out-element of "SqGetItemNoCheck" is a third argument.
template <typename F>
constexpr bool kRecordOut = std::is_same_v<typename F::Out, korvex::PyObjectOutArg> ||
                            std::is_same_v<typename F::Out, korvex::ShlColorObject>;

// ---------------------------------------------------------------------------
// The entry points. Each logs "Class.Method(arguments)" and may be made to
// raise (kxs_raise_on); those that return a status may be scripted to return
// another one (kxs_script_status).

std::string arguments(std::initializer_list<std::string> parts);
inline std::string arg(std::int32_t v) { return std::to_string(v); }
inline std::string arg(const Item& v) { return v.describe(); }

template <typename F>
auto logged(const Instance& i, const char* method, const std::string& args, F&& body)
    -> decltype(body()) {
    return kxs::logged(i.class_name, method, args, std::forward<F>(body));
}

template <const Instance& I>
std::int32_t SqLength(void* self) {
    return logged(I, "SqLength", "()", [&] { return sq_length(I, self); });
}
template <const Instance& I, typename F>
std::int32_t SqContains(void* self, typename F::In v) {
    const Item value = F::decode(v);
    return logged(I, "SqContains", arguments({arg(value)}),
                  [&] { return sq_contains(I, self, value); });
}
template <const Instance& I, typename F>
std::int32_t SqGetItem(void* self, std::int32_t index, typename F::Out* out) {
    return logged(I, "SqGetItem", arguments({arg(index)}), [&]() -> std::int32_t {
        std::int32_t status;
        if (scripted_status(I, "SqGetItem", status)) return status;
        Item item;
        const int found = get_item(I, self, index, item);
        if (found == 0) *out = F::give(item);
        return found;
    });
}
template <const Instance& I, typename F>
typename F::Out SqGetItemNoCheckReturned(void* self, std::int32_t index) {
    return logged(I, "SqGetItemNoCheck", arguments({arg(index)}), [&]() -> typename F::Out {
        return F::give(get_item_nocheck(I, self, index));
    });
}
template <const Instance& I, typename F>
std::int32_t SqGetItemNoCheckRecord(void* self, std::int32_t index, typename F::Out* out) {
    return logged(I, "SqGetItemNoCheck", arguments({arg(index)}), [&]() -> std::int32_t {
        *out = F::give(get_item_nocheck(I, self, index));
        return 0;
    });
}
template <const Instance& I, typename F>
std::int32_t SqSetItem(void* self, std::int32_t index, typename F::In v) {
    Item value = F::decode(v);
    return logged(I, "SqSetItem", arguments({arg(index), arg(value)}), [&]() -> std::int32_t {
        std::int32_t status;
        if (scripted_status(I, "SqSetItem", status)) return status;
        return set_item(I, self, index, std::move(value));
    });
}
template <const Instance& I, typename F>
std::int32_t SqSetItemNoChek(void* self, std::int32_t index, typename F::In v) {
    Item value = F::decode(v);
    return logged(I, "SqSetItemNoChek", arguments({arg(index), arg(value)}), [&] {
        set_item_nocheck(I, self, index, std::move(value));
        return 0;
    });
}
template <const Instance& I>
std::int32_t MpSetItems(void* self, const korvex::VariantArg* source, std::int32_t start,
                        std::int32_t count, std::int32_t step) {
    return logged(I, "MpSetItems", arguments({arg(start), arg(count), arg(step)}), [&] {
        std::int32_t status;
        if (scripted_status(I, "MpSetItems", status)) return status;
        return mp_set_items(I, self, source, start, count, step);
    });
}
template <const Instance& I>
std::int32_t MpRemoveItems(void* self, std::int32_t start, std::int32_t count, std::int32_t step) {
    return logged(I, "MpRemoveItems", arguments({arg(start), arg(count), arg(step)}), [&] {
        mp_remove_items(I, self, start, count, step);
        return 0;
    });
}
template <const Instance& I>
std::int32_t Reverse(void* self) {
    return logged(I, "Reverse", "()", [&] {
        reverse(I, self);
        return 0;
    });
}
template <const Instance& I>
std::int32_t Sort(void* self, std::int32_t descending) {
    return logged(I, "Sort", arguments({arg(descending)}), [&] {
        sort(I, self, descending);
        return 0;
    });
}
template <const Instance& I, typename F>
std::int32_t IndexBy(void* self, std::int32_t has_start, std::int32_t start, std::int32_t has_stop,
                     std::int32_t stop, typename F::In v) {
    const Item value = F::decode(v);
    return logged(I, "IndexBy",
                  arguments({arg(has_start), arg(start), arg(has_stop), arg(stop), arg(value)}),
                  [&] { return index_by(I, self, has_start, start, has_stop, stop, value); });
}
template <const Instance& I, typename F>
std::int32_t CountOf(void* self, typename F::In v) {
    const Item value = F::decode(v);
    return logged(I, "CountOf", arguments({arg(value)}), [&] { return count_of(I, self, value); });
}
template <const Instance& I, typename F>
std::int32_t Add(void* self, typename F::In v) {
    Item value = F::decode(v);
    return logged(I, "Add", arguments({arg(value)}), [&] {
        add(I, self, std::move(value));
        return 0;
    });
}
template <const Instance& I, typename F>
std::int32_t Remove(void* self, typename F::In v) {
    const Item value = F::decode(v);
    return logged(I, "Remove", arguments({arg(value)}), [&] { return remove(I, self, value); });
}
template <const Instance& I>
std::int32_t Clear(void* self) {
    return logged(I, "Clear", "()", [&] {
        clear(I, self);
        return 0;
    });
}
template <const Instance& I, typename F>
std::int32_t Insert(void* self, std::int32_t index, typename F::In v) {
    Item value = F::decode(v);
    return logged(I, "Insert", arguments({arg(index), arg(value)}), [&] {
        insert(I, self, index, std::move(value));
        return 0;
    });
}
template <const Instance& I>
std::int32_t RemoveAt(void* self, std::int32_t index) {
    return logged(I, "RemoveAt", arguments({arg(index)}), [&]() -> std::int32_t {
        std::int32_t status;
        if (scripted_status(I, "RemoveAt", status)) return status;
        return remove_at(I, self, index);
    });
}
template <const Instance& I, typename F>
std::int32_t Pop(void* self, std::int32_t has_index, std::int32_t index, typename F::Out* out) {
    return logged(I, "Pop", arguments({arg(has_index), arg(index)}), [&]() -> std::int32_t {
        std::int32_t status;
        if (scripted_status(I, "Pop", status)) return status;
        Item item;
        const int found = pop(I, self, has_index, index, item);
        if (found == 0) *out = F::give(item);
        return found;
    });
}
template <const Instance& I>
std::int32_t SqInplaceConcat(void* self, const korvex::VariantArg* source) {
    return logged(I, "SqInplaceConcat", "()", [&] {
        std::int32_t status;
        if (scripted_status(I, "SqInplaceConcat", status)) return status;
        return inplace_concat(I, self, source);
    });
}
template <const Instance& I>
std::int32_t SqInplaceRepeat(void* self, std::int32_t count) {
    return logged(I, "SqInplaceRepeat", arguments({arg(count)}), [&] {
        inplace_repeat(I, self, count);
        return 0;
    });
}
template <const Instance& I>
std::int32_t EnsureCapacity(void* self, std::int32_t count) {
    return logged(I, "EnsureCapacity", arguments({arg(count)}), [&] {
        ensure_capacity(I, self, count);
        return 0;
    });
}
template <const Instance& I>
std::int32_t GetEnumerator(void* self, korvex::PyObjectOutArg* out) {
    return logged(I, "GetEnumerator", "()", [&]() -> std::int32_t {
        std::int32_t status;
        if (scripted_status(I, "GetEnumerator", status)) return status;
        return get_enumerator(I, self, out);
    });
}
template <const Instance& I, typename F>
std::int32_t MoveNext(void* self, typename F::Out* out) {
    return logged(I, "MoveNext", "()", [&]() -> std::int32_t {
        std::int32_t status;
        if (scripted_status(I, "MoveNext", status)) return status;
        Item item;
        const int moved = move_next(I, self, item);
        if (moved == 0) *out = F::give(item);
        return moved;
    });
}

// The cast entry points, to the instantiation's .NET type.
int type_of(const Instance& i, void** out);
int cast_to(const Instance& i, const char* method, const korvex::VariantArg* source, void** out);
int cast_as(const Instance& i, const char* method, const korvex::VariantArg* source, void** out);
int is_assignable(const Instance& i, const korvex::VariantArg* source);

template <const Instance& I>
int btp_TypeOf(void** out) {
    return guarded(I.class_name, "btp_TypeOf", [&] { return type_of(I, out); });
}
template <const Instance& I>
int btp_CastTo(const korvex::VariantArg* source, void** out) {
    return guarded(I.class_name, "btp_CastTo", [&] { return cast_to(I, "btp_CastTo", source, out); });
}
template <const Instance& I>
int btp_CastAsVariant(const korvex::VariantArg* source, void** out) {
    return guarded(I.class_name, "btp_CastAs", [&] { return cast_as(I, "btp_CastAs", source, out); });
}
template <const Instance& I>
int btp_CastAsHandle(void* source, void** out) {
    return guarded(I.class_name, "btp_CastAs", [&] {
        const korvex::VariantArg arg{korvex::kHandleRefObject, source};
        return cast_as(I, "btp_CastAs", &arg, out);
    });
}
template <const Instance& I>
int btp_ReInterpretObj(void* source, void** out) {
    return guarded(I.class_name, "btp_ReInterpretObj", [&] {
        const korvex::VariantArg arg{korvex::kHandleRefObject, source};
        return cast_to(I, "btp_ReInterpretObj", &arg, out);
    });
}
template <const Instance& I>
int btp_IsAssignableVariant(const korvex::VariantArg* source) {
    return guarded(I.class_name, "btp_IsAssignable", [&] { return is_assignable(I, source); });
}
template <const Instance& I>
int btp_IsAssignableHandle(void* source) {
    return guarded(I.class_name, "btp_IsAssignable", [&] {
        const korvex::VariantArg arg{korvex::kHandleRefObject, source};
        return is_assignable(I, &arg);
    });
}

}  // namespace kxs::generic

#pragma GCC visibility pop
