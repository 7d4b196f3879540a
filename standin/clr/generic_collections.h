// The stand-in's generic .NET collections: arrays, List<T>, Collection<T>
// and their enumerators over real in-memory items, behind the support
// classes "Korvex.Quibex.Generic.SiApi<Kind>_<tag>" of the interop assembly,
// and .NET's side of the generic callbacks (reading and changing Python
// lists, sequences and iterators passed for its arrays, lists and
// enumerables).
//
// The assembly's entry points (generated from generic/elements.py) are the
// templates at the end, bound to an Instance and to the Form of the element,
// which fixes the C form of an element argument and of an out-element; they
// forward to one body per entry point.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "generic_model.h"
#include "kxs_runtime.h"

#pragma GCC visibility push(default)

namespace kxs::generic {

// A number as items write it ("%.17g": every double reads back the same).
std::string number_text(double v);
// A double as .NET narrows it to a Single: to the nearest float, ties to
// even; from halfway between the largest float and 2^128 on, an infinity of
// its sign (a cast in C++ would be undefined there).
float single_of(double v);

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
    // An argument read from a Python list: the list itself (an owned
    // reference), which .NET may write back into.
    std::shared_ptr<void> source;

    void changed() { ++version; }
    // Writes element `index` of an array that .NET fills: its own item (the
    // array has changed then), or, when the array was read from a Python
    // list, that list's item, set through the list callbacks to the new
    // reference `python` makes.
    void fill(std::size_t index, Item item, const std::function<PyObj()>& python);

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


// ---------------------------------------------------------------------------
// The entry points. Each logs "Class.Method(arguments)" and may be made to
// raise (kxs_raise_on); those that return a status may be scripted to return
// another one (kxs_script_status).
//
// Their bodies are compiled once, here in the runtime; what an
// instantiation's entry point adds is the element form: an element argument
// decoded by F and an out-element given by F, both inside the body's guard
// (through ElementArg and `give`), so that their failures are the call's.

// The argument list of a logged call, "(a, b)".
std::string arguments(std::initializer_list<std::string> parts);

// An element argument in the C form the entry point received, decoded by
// the body.
class ElementArg {
public:
    template <typename F>
    static ElementArg of(const typename F::In& v) {
        return ElementArg(&decode_at<F>, &v);
    }
    Item decode() const { return decode_(raw_); }

private:
    using Decode = Item (*)(const void* raw);
    ElementArg(Decode decode, const void* raw) : decode_(decode), raw_(raw) {}
    template <typename F>
    static Item decode_at(const void* raw) {
        return F::decode(*static_cast<const typename F::In*>(raw));
    }
    Decode decode_;
    const void* raw_;
};

// Writes an item as the C out-element at `out`.
using Give = void (*)(const Item& item, void* out);
template <typename F>
void give_to(const Item& item, void* out) {
    *static_cast<typename F::Out*>(out) = F::give(item);
}

std::int32_t sq_length_entry(const Instance& i, void* self);
std::int32_t sq_contains_entry(const Instance& i, void* self, ElementArg value);
std::int32_t sq_get_item_entry(const Instance& i, void* self, std::int32_t index, Give give, void* out);
void sq_get_item_nocheck_entry(const Instance& i, void* self, std::int32_t index, Give give, void* out);
std::int32_t sq_set_item_entry(const Instance& i, void* self, std::int32_t index, ElementArg value);
std::int32_t sq_set_item_nocheck_entry(const Instance& i, void* self, std::int32_t index, ElementArg value);
std::int32_t mp_set_items_entry(const Instance& i, void* self, const korvex::VariantArg* source,
                                std::int32_t start, std::int32_t count, std::int32_t step);
std::int32_t mp_remove_items_entry(const Instance& i, void* self, std::int32_t start, std::int32_t count,
                                   std::int32_t step);
std::int32_t reverse_entry(const Instance& i, void* self);
std::int32_t sort_entry(const Instance& i, void* self, std::int32_t descending);
std::int32_t index_by_entry(const Instance& i, void* self, std::int32_t has_start, std::int32_t start,
                            std::int32_t has_stop, std::int32_t stop, ElementArg value);
std::int32_t count_of_entry(const Instance& i, void* self, ElementArg value);
std::int32_t add_entry(const Instance& i, void* self, ElementArg value);
std::int32_t remove_entry(const Instance& i, void* self, ElementArg value);
std::int32_t clear_entry(const Instance& i, void* self);
std::int32_t insert_entry(const Instance& i, void* self, std::int32_t index, ElementArg value);
std::int32_t remove_at_entry(const Instance& i, void* self, std::int32_t index);
std::int32_t pop_entry(const Instance& i, void* self, std::int32_t has_index, std::int32_t index, Give give,
                       void* out);
std::int32_t inplace_concat_entry(const Instance& i, void* self, const korvex::VariantArg* source);
std::int32_t inplace_repeat_entry(const Instance& i, void* self, std::int32_t count);
std::int32_t ensure_capacity_entry(const Instance& i, void* self, std::int32_t count);
std::int32_t get_enumerator_entry(const Instance& i, void* self, korvex::PyObjectOutArg* out);
std::int32_t move_next_entry(const Instance& i, void* self, Give give, void* out);

template <const Instance& I>
std::int32_t SqLength(void* self) {
    return sq_length_entry(I, self);
}
template <const Instance& I, typename F>
std::int32_t SqContains(void* self, typename F::In v) {
    return sq_contains_entry(I, self, ElementArg::of<F>(v));
}
template <const Instance& I, typename F>
std::int32_t SqGetItem(void* self, std::int32_t index, typename F::Out* out) {
    return sq_get_item_entry(I, self, index, &give_to<F>, out);
}
template <const Instance& I, typename F>
typename F::Out SqGetItemNoCheckReturned(void* self, std::int32_t index) {
    typename F::Out out{};
    sq_get_item_nocheck_entry(I, self, index, &give_to<F>, &out);
    return out;
}
template <const Instance& I, typename F>
std::int32_t SqGetItemNoCheckRecord(void* self, std::int32_t index, typename F::Out* out) {
    sq_get_item_nocheck_entry(I, self, index, &give_to<F>, out);
    return 0;
}
template <const Instance& I, typename F>
std::int32_t SqSetItem(void* self, std::int32_t index, typename F::In v) {
    return sq_set_item_entry(I, self, index, ElementArg::of<F>(v));
}
template <const Instance& I, typename F>
std::int32_t SqSetItemNoChek(void* self, std::int32_t index, typename F::In v) {
    return sq_set_item_nocheck_entry(I, self, index, ElementArg::of<F>(v));
}
template <const Instance& I>
std::int32_t MpSetItems(void* self, const korvex::VariantArg* source, std::int32_t start,
                        std::int32_t count, std::int32_t step) {
    return mp_set_items_entry(I, self, source, start, count, step);
}
template <const Instance& I>
std::int32_t MpRemoveItems(void* self, std::int32_t start, std::int32_t count, std::int32_t step) {
    return mp_remove_items_entry(I, self, start, count, step);
}
template <const Instance& I>
std::int32_t Reverse(void* self) {
    return reverse_entry(I, self);
}
template <const Instance& I>
std::int32_t Sort(void* self, std::int32_t descending) {
    return sort_entry(I, self, descending);
}
template <const Instance& I, typename F>
std::int32_t IndexBy(void* self, std::int32_t has_start, std::int32_t start, std::int32_t has_stop,
                     std::int32_t stop, typename F::In v) {
    return index_by_entry(I, self, has_start, start, has_stop, stop, ElementArg::of<F>(v));
}
template <const Instance& I, typename F>
std::int32_t CountOf(void* self, typename F::In v) {
    return count_of_entry(I, self, ElementArg::of<F>(v));
}
template <const Instance& I, typename F>
std::int32_t Add(void* self, typename F::In v) {
    return add_entry(I, self, ElementArg::of<F>(v));
}
template <const Instance& I, typename F>
std::int32_t Remove(void* self, typename F::In v) {
    return remove_entry(I, self, ElementArg::of<F>(v));
}
template <const Instance& I>
std::int32_t Clear(void* self) {
    return clear_entry(I, self);
}
template <const Instance& I, typename F>
std::int32_t Insert(void* self, std::int32_t index, typename F::In v) {
    return insert_entry(I, self, index, ElementArg::of<F>(v));
}
template <const Instance& I>
std::int32_t RemoveAt(void* self, std::int32_t index) {
    return remove_at_entry(I, self, index);
}
template <const Instance& I, typename F>
std::int32_t Pop(void* self, std::int32_t has_index, std::int32_t index, typename F::Out* out) {
    return pop_entry(I, self, has_index, index, &give_to<F>, out);
}
template <const Instance& I>
std::int32_t SqInplaceConcat(void* self, const korvex::VariantArg* source) {
    return inplace_concat_entry(I, self, source);
}
template <const Instance& I>
std::int32_t SqInplaceRepeat(void* self, std::int32_t count) {
    return inplace_repeat_entry(I, self, count);
}
template <const Instance& I>
std::int32_t EnsureCapacity(void* self, std::int32_t count) {
    return ensure_capacity_entry(I, self, count);
}
template <const Instance& I>
std::int32_t GetEnumerator(void* self, korvex::PyObjectOutArg* out) {
    return get_enumerator_entry(I, self, out);
}
template <const Instance& I, typename F>
std::int32_t MoveNext(void* self, typename F::Out* out) {
    return move_next_entry(I, self, &give_to<F>, out);
}

// The cast entry points, to the instantiation's .NET type.
int type_of_entry(const Instance& i, void** out);
int cast_to_entry(const Instance& i, const korvex::VariantArg* source, void** out);
int cast_as_entry(const Instance& i, const korvex::VariantArg* source, void** out);
int cast_as_entry(const Instance& i, void* source, void** out);
int reinterpret_entry(const Instance& i, void* source, void** out);
int is_assignable_entry(const Instance& i, const korvex::VariantArg* source);
int is_assignable_entry(const Instance& i, void* source);

template <const Instance& I>
int btp_TypeOf(void** out) {
    return type_of_entry(I, out);
}
template <const Instance& I>
int btp_CastTo(const korvex::VariantArg* source, void** out) {
    return cast_to_entry(I, source, out);
}
template <const Instance& I>
int btp_CastAsVariant(const korvex::VariantArg* source, void** out) {
    return cast_as_entry(I, source, out);
}
template <const Instance& I>
int btp_CastAsHandle(void* source, void** out) {
    return cast_as_entry(I, source, out);
}
template <const Instance& I>
int btp_ReInterpretObj(void* source, void** out) {
    return reinterpret_entry(I, source, out);
}
template <const Instance& I>
int btp_IsAssignableVariant(const korvex::VariantArg* source) {
    return is_assignable_entry(I, source);
}
template <const Instance& I>
int btp_IsAssignableHandle(void* source) {
    return is_assignable_entry(I, source);
}

}  // namespace kxs::generic

#pragma GCC visibility pop
