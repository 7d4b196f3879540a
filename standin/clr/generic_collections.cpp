/*
 * Implements the element values, collections and enumerators behind the generic collection entry
 * points, and the calls that read and store elements in Python containers. Incoming strings,
 * handles and variants are decoded to Item values, operations act on the Collection behind a
 * handle, and results leave as Python objects or new handles. Code that alters a collection's
 * items calls changed(), and an enumerator compares its stored version with the collection's
 * before it yields. An element type must be registered with define_element before its tag is used.
 * Its form and table positions then select the typed callback for each element. The exported
 * functions at the end build, fill and inspect collections and drive single callbacks.
 */
#include "generic_collections.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>

#include "collections.h"
#include "kxs_control.h"
#include "runtime_state.h"

namespace kxs::generic {

// Seventeen significant digits are enough to tell any two different doubles apart, at the price of
// longer text: 3 prints as "3", but 0.1 prints as "0.10000000000000001". The longest results have
// about 24 characters and fit the buffer.
std::string number_text(double v) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    return buffer;
}

// Narrows a double with the rounding of IEEE 754. C++ leaves a cast undefined when the value lies
// beyond the float range, so those values are settled by hand: 3.4028235e38 is just above the
// largest float and gives that float, while -1e39 gives minus infinity.
float single_of(double v) {
    constexpr float kLargest = std::numeric_limits<float>::max();
    // Midpoint between the largest float, 0x1.fffffep127, and 2 to the power 128, the next value
    // the format would have if its exponent went further.
    constexpr double kHalfwayToInfinity = 0x1.ffffffp127;
    const double magnitude = std::fabs(v);
    // The comparison is negated because every ordered comparison with NaN is false; written as
    // `magnitude <= kLargest`, the test would send NaN on to the bounds below.
    if (!(magnitude > kLargest)) return static_cast<float>(v);  // NaN too
    // A value exactly on the midpoint goes to infinity, as round-half-to-even requires, hence
    // `>=`.
    const float bound = magnitude >= kHalfwayToInfinity ? std::numeric_limits<float>::infinity() : kLargest;
    return std::signbit(v) ? -bound : bound;
}

// Stores one element at an index the caller has already checked; no range test is made here. The
// `python` callback runs just when the collection was read from a Python list, so a Python value
// is not built for a plain .NET collection.
void Collection::fill(std::size_t index, Item item, const std::function<PyObj()>& python) {
    // Without a Python source, the item is stored here and the version moves on. With one, the
    // value goes to the Python list alone, and `items` keeps what was read earlier.
    if (!source) {
        items[index] = std::move(item);
        changed();
        return;
    }
    PyObj value = python();
    // Null means that building the value left a Python exception pending, which has to be raised
    // before any further call into Python.
    if (value == nullptr) rethrow_python_error();
    // The list's set_item takes the reference over in every case.
    if (col::entry<korvex::kOlistSetItem>()(static_cast<PyObj>(source.get()),
                                              static_cast<std::int32_t>(index), value) != 0)
        rethrow_python_error();
}

namespace {

// The map is created on first use, so registrations made during static initialisation work in any
// order. It is never destroyed, so lookups stay valid during shutdown.
std::map<std::string, ElementType>& elements() {
    static auto* map = new std::map<std::string, ElementType>;
    return *map;
}

[[noreturn]] void fixed_size() {
    throw_dotnet("System.NotSupportedException", u"Collection was of a fixed size.");
}

[[noreturn]] void out_of_range() {
    throw_dotnet("System.ArgumentOutOfRangeException",
                 u"Index was out of range. Must be non-negative and less than the size of the "
                 u"collection.");
}

// Accepts 0 to size - 1. A negative index is not counted from the end here: pop and index_by
// resolve those themselves before they touch the items.
bool in_range(const Collection& c, std::int32_t index) {
    return index >= 0 && static_cast<std::size_t>(index) < c.items.size();
}

// The collection behind a VariantArg of the handle form, if it is one of the
// same element type; null otherwise.
std::shared_ptr<Collection> same_element_collection(const Instance& i,
                                                    const korvex::VariantArg* source) {
    // Just the two handle kinds hold a .NET handle in `value`. A Python object must be turned away
    // before shared() reads the pointer as a handle.
    if (source == nullptr || source->value == nullptr ||
        (source->kind != korvex::kHandleRefObject && source->kind != korvex::kHandleValueObject))
        return nullptr;
    // Looks at the object itself, without the unwrapping of generated types that held_collection
    // does.
    auto c = std::dynamic_pointer_cast<Collection>(shared(source->value));
    // The element tag decides, not the kind of collection, so an array can serve as the source for
    // a list of the same element type.
    return c != nullptr && c->tag() == i.tag ? c : nullptr;
}

// The generic callback tables.
void** generic_table(int position) {
    void*** tables = callbacks().generic_tables;
    // A negative position, an absent table of tables and an empty place all end in the same
    // exception instead of a call through a bad pointer. The upper end is not checked, so
    // positions must come from a registered element type.
    if (position < 0 || tables == nullptr || tables[position] == nullptr)
        throw_dotnet("System.InvalidOperationException", u"no generic callback table");
    return tables[position];
}

// An entry of a generic table, typed as its place and the element's form
// give it.
template <auto Place, korvex::ElementForm F>
korvex::generic_entry_t<Place, F> gn_entry(void** table) {
    // The compiler cannot verify this cast. F must be the form of the element whose table this is,
    // or the callback is called with the wrong signature.
    return reinterpret_cast<korvex::generic_entry_t<Place, F>>(table[Place]);
}

}  // namespace

// ---- items ------------------------------------------------------------------

Item Item::of_python(PyObj borrowed) {
    // Takes one reference and ties its release to a shared_ptr. Copies of the item share that one
    // reference, which is released when the last copy goes; the caller's borrowed reference is
    // left alone.
    Item item;
    item.kind = Kind::kPython;
    py_incref(borrowed);
    item.python = std::shared_ptr<void>(borrowed, [](void* p) { py_release(static_cast<PyObj>(p)); });
    return item;
}

// Writes an item as it appears in logs and control results. Collections are written out item by
// item through recursion, so a list of the text a, a null and the number 2 becomes ["a", null, 2].
std::string Item::describe() const {
    switch (kind) {
        case Kind::kNull: return "null";
        case Kind::kString: return "\"" + u16_to_utf8(text) + "\"";
        case Kind::kObject: {
            const auto* c = dynamic_cast<const Collection*>(object.get());
            // Objects that are not collections show their type name in angle brackets; their
            // contents are not read.
            if (c == nullptr) return "<" + object->type_name() + ">";
            std::string out = "[";
            for (std::size_t k = 0; k < c->items.size(); ++k)
                out += (k != 0 ? ", " : "") + c->items[k].describe();
            return out + "]";
        }
        case Kind::kNumber: return number_text(number);
        case Kind::kColor: {
            char buffer[16];
            // The mask keeps the low 32 bits, and the format pads to eight digits: 255 becomes
            // "#000000FF".
            std::snprintf(buffer, sizeof buffer, "#%08X", static_cast<unsigned>(color & 0xFFFFFFFFu));
            return buffer;
        }
        case Kind::kPython: return "<python object>";
    }
    return "?";
}

// Equality behind contains, index, count and remove. Kinds must match first, so the text "1" does
// not equal the number 1.
bool Item::equals(const Item& other) const {
    if (kind != other.kind) return false;
    switch (kind) {
        case Kind::kNull: return true;
        case Kind::kString: return text == other.text;
        // Identity is tried first, which spares the virtual equals() when both items hold the same
        // object.
        case Kind::kObject: return object == other.object || object->equals(*other.object);
        // Plain floating-point comparison: 0 equals -0, and a NaN equals nothing, itself included.
        case Kind::kNumber: return number == other.number;
        case Kind::kColor: return (color & 0xFFFFFFFFu) == (other.color & 0xFFFFFFFFu);
        // Python items are equal when they are the same object. No Python comparison is called, so
        // no Python code runs and no exception can arise.
        case Kind::kPython: return python == other.python;
    }
    return false;
}

bool Item::less(const Item& other) const {
    // Items of different kinds are ordered by the place of their kind in the enum, which gives a
    // mixed collection a definite order instead of an error.
    if (kind != other.kind) return kind < other.kind;
    switch (kind) {
        case Kind::kString: return text < other.text;
        case Kind::kNumber: return number < other.number;
        case Kind::kColor: return (color & 0xFFFFFFFFu) < (other.color & 0xFFFFFFFFu);
        case Kind::kObject: {
            // Objects are ordered by their text, and an object without text counts as the empty
            // string.
            const auto a = object->to_string(), b = other.object->to_string();
            return a.value_or(u"") < b.value_or(u"");
        }
        // Two nulls, or two Python objects, are never less than one another. A stable sort
        // therefore leaves them in the order it found them.
        default: return false;
    }
}

std::string arguments(std::initializer_list<std::string> parts) {
    return argument_list(parts, [](const std::string& p) { return p; });
}

// ---- element types ------------------------------------------------------------

void define_element(const ElementType& element) { elements()[element.tag] = element; }

// The reference stays good while further types are registered, since map nodes do not move.
// Registering the same tag again overwrites the element in place.
const ElementType& element_type(const std::string& tag) {
    auto it = elements().find(tag);
    if (it == elements().end())
        throw_dotnet("System.ArgumentException", utf8_to_u16("unknown element type " + tag));
    return it->second;
}

// Maps the short kind of an instantiation to the name .NET reflection uses, with the backtick and
// arity: "list" over System.Int32 gives "System.Collections.Generic.List`1[System.Int32]", and
// "array" gives "System.Int32[]".
std::string kind_type_name(const std::string& kind, const std::string& net) {
    if (kind == "array") return net + "[]";
    if (kind == "iterable") return "System.Collections.Generic.IEnumerable`1[" + net + "]";
    if (kind == "iter") return "System.Collections.Generic.IEnumerator`1[" + net + "]";
    if (kind == "icol") return "System.Collections.Generic.ICollection`1[" + net + "]";
    if (kind == "ilist") return "System.Collections.Generic.IList`1[" + net + "]";
    if (kind == "list") return "System.Collections.Generic.List`1[" + net + "]";
    if (kind == "col") return "System.Collections.ObjectModel.Collection`1[" + net + "]";
    throw_dotnet("System.ArgumentException", utf8_to_u16("unknown kind " + kind));
}

// Makes an empty collection and registers the types it needs. `what` has words of its own,
// "array", "list" and "collection", where the kinds of kind_type_name say "col" for the last one.
std::shared_ptr<Collection> new_collection(const std::string& tag, const std::string& what) {
    const ElementType& e = element_type(tag);
    const std::string net = e.net;
    const std::vector<std::string> interfaces = {kind_type_name("ilist", net),
                                                 kind_type_name("icol", net),
                                                 kind_type_name("iterable", net)};
    // Interfaces are defined before the class that names them. This runs for every new collection,
    // so define_type is called again and again with the same definitions.
    define_type(kind_type_name("icol", net), "", {kind_type_name("iterable", net)}, false);
    define_type(kind_type_name("ilist", net), "", {kind_type_name("icol", net)}, false);
    std::string type;
    if (what == "array") {
        type = kind_type_name("array", net);
        define_type(type, "System.Array", interfaces, false);
    } else if (what == "list") {
        type = kind_type_name("list", net);
        define_type(type, "System.Object", interfaces, false);
    } else if (what == "collection") {
        type = kind_type_name("col", net);
        define_type(type, "System.Object", interfaces, false);
    } else {
        throw_dotnet("System.ArgumentException", utf8_to_u16("unknown collection " + what));
    }
    return std::make_shared<Collection>(type, tag, what == "array");
}

// Converts a value of the generated types to an element. Records, Python values and nulls become
// the null item, characters and strings share the string kind, and the kinds not named here become
// numbers.
Item item_of(const gen::Value& value) {
    Item item;
    switch (value.kind) {
        case gen::Value::Kind::kNull:
        case gen::Value::Kind::kRecord:
        case gen::Value::Kind::kPython: break;
        case gen::Value::Kind::kString:
        case gen::Value::Kind::kChar:
            item.kind = Item::Kind::kString;
            item.text = value.s;
            break;
        case gen::Value::Kind::kObject:
            item.kind = Item::Kind::kObject;
            item.object = value.object;
            // The registered type says whether the object is a value type. The flag is stored with
            // the item so that handles made from it later carry it too.
            item.is_struct = type_info(value.object->type_name()).value_type;
            break;
        default:
            item.kind = Item::Kind::kNumber;
            item.number = gen::as_float(value);
            break;
    }
    return item;
}

namespace {

// The collection behind a handle: the collection itself, or the one an
// object of a generated type holds (null when it is neither).
std::shared_ptr<Collection> held_collection(void* handle) {
    // Tries the object itself first, then the collection that an object of a generated type wraps,
    // so the operations accept either behind `self`.
    std::shared_ptr<Object> object = shared(handle);
    if (auto c = std::dynamic_pointer_cast<Collection>(object)) return c;
    gen::GenericObject* generic = object->as_generic();
    return generic != nullptr ? std::dynamic_pointer_cast<Collection>(generic->collection()) : nullptr;
}

}  // namespace

// Returns a plain reference with no ownership: it is good while the object behind the handle
// lives, so use it within the call and do not store it.
Collection& collection_of(void* handle) {
    // The object that holds the collection keeps it alive.
    std::shared_ptr<Collection> c = held_collection(handle);
    if (c == nullptr) throw_dotnet("System.InvalidCastException", u"not a generic collection");
    return *c;
}

// ---- decoding and encoding ------------------------------------------------------

Item from_string(const korvex::PyStringArg* arg) {
    Item item;
    // A null argument or a negative length stands for a null string. Length 0 is different and
    // gives a string item with empty text.
    if (arg == nullptr || arg->length < 0) return item;
    item.kind = Item::Kind::kString;
    item.text = read_string_arg(*arg);
    return item;
}

// Shares ownership of the object and leaves the handle to the caller, who still has to free it. A
// null handle gives the null item.
Item from_handle(void* handle, bool is_struct) {
    Item item;
    if (handle == nullptr) return item;
    item.kind = Item::Kind::kObject;
    item.object = shared(handle);
    // Either source can mark the item as a struct: the form of the argument or the handle's own
    // flag.
    item.is_struct = is_struct || static_cast<Handle*>(handle)->is_struct;
    return item;
}

// Reads `value` as a handle whatever the kind says, so callers must have dealt with Python objects
// before this point.
Item from_handle_arg(const korvex::VariantArg* arg) {
    if (arg == nullptr || arg->value == nullptr) return Item();
    return from_handle(arg->value, arg->kind == korvex::kHandleValueObject);
}

Item from_variant(const korvex::VariantArg* arg) {
    if (arg == nullptr || arg->kind == korvex::kVarNone) return Item();
    if (arg->kind == korvex::kVarRefObject) return from_handle(arg->value, false);
    if (arg->kind == korvex::kVarValueObject) return from_handle(arg->value, true);
    // Any kind not matched above is taken as a Python object and kept by reference, without
    // conversion to text or a number.
    return Item::of_python(static_cast<PyObj>(arg->value));
}

// Turns an item into a Python object for the caller. A callback that returns null has left a
// Python exception pending, and that is rethrown here as the call's failure.
PyObj give_python(const Item& item) {
    switch (item.kind) {
        case Item::Kind::kNull: return py_none();
        case Item::Kind::kString: return make_py_str(item.text);
        case Item::Kind::kPython: {
            auto* object = static_cast<PyObj>(item.python.get());
            // The item keeps its own reference, so the caller needs a second one; without it,
            // releasing the result would take away the reference the item relies on.
            py_incref(object);
            return object;
        }
        case Item::Kind::kObject: {
            // Builds the Python wrapper from a new handle and the object's type id. The struct
            // flag travels in the handle.
            PyObj made = col::entry<korvex::kWriteTpo>()(
                new_handle(item.object, item.is_struct), item.object->type_id());
            if (made == nullptr) rethrow_python_error();
            return made;
        }
        case Item::Kind::kNumber:
        case Item::Kind::kColor: {
            // Numbers and colors both leave through the double writer, so 3 arrives in Python as
            // 3.0 and the color 255 as 255.0.
            PyObj made = col::entry<korvex::kWriteDouble>()(
                item.kind == Item::Kind::kNumber ? item.number : static_cast<double>(item.color));
            if (made == nullptr) rethrow_python_error();
            return made;
        }
    }
    return py_none();
}

// Each call makes another handle to the same object, to be freed by whoever receives it. Items of
// other kinds give null, so a string cannot be told from a null item here.
void* give_handle(const Item& item) {
    if (item.kind != Item::Kind::kObject) return nullptr;
    return new_handle(item.object, item.is_struct);
}

// Goes with give_handle: 0 is the id that accompanies its null handle.
std::int64_t type_id_of(const Item& item) {
    return item.kind == Item::Kind::kObject ? item.object->type_id() : 0;
}

// ---- the operations ------------------------------------------------------------

bool scripted_status(const Instance& i, const char* method, std::int32_t& status) {
    const std::optional<ScriptedStatus> next = take_scripted(i.class_name, method);
    // `status` is not written on this path, so callers must look at the result before they use it.
    if (!next) return false;
    status = static_cast<std::int32_t>(next->status);
    return true;
}

std::int32_t sq_length(const Instance&, void* self) {
    const Collection& c = collection_of(self);
    // The skew shifts the reported length alone: three items with a skew of 1 report 4, while
    // get_item still answers index 3 with status 2.
    return static_cast<std::int32_t>(c.items.size()) + c.length_skew;
}

// Linear search with Item::equals, so a null value is found when the collection holds a null.
std::int32_t sq_contains(const Instance&, void* self, const Item& value) {
    const Collection& c = collection_of(self);
    return std::any_of(c.items.begin(), c.items.end(), [&](const Item& x) { return x.equals(value); })
               ? 1
               : 0;
}

int get_item(const Instance&, void* self, std::int32_t index, Item& out) {
    const Collection& c = collection_of(self);
    // Status 2 stands for a bad index throughout these operations; 1 is used by pop for an empty
    // collection and by enumerators for the end.
    if (!in_range(c, index)) return 2;
    out = c.items[static_cast<std::size_t>(index)];
    return 0;
}

Item get_item_nocheck(const Instance&, void* self, std::int32_t index) {
    const Collection& c = collection_of(self);
    if (!in_range(c, index))
        throw_dotnet("System.IndexOutOfRangeException", u"Index was outside the bounds of the array.");
    return c.items[static_cast<std::size_t>(index)];
}

std::int32_t set_item(const Instance&, void* self, std::int32_t index, Item value) {
    Collection& c = collection_of(self);
    // Returns before anything is stored, so the version stays and running enumerators remain
    // valid.
    if (!in_range(c, index)) return 2;
    c.items[static_cast<std::size_t>(index)] = std::move(value);
    c.changed();
    return 0;
}

void set_item_nocheck(const Instance&, void* self, std::int32_t index, Item value) {
    Collection& c = collection_of(self);
    if (!in_range(c, index))
        throw_dotnet("System.IndexOutOfRangeException", u"Index was outside the bounds of the array.");
    c.items[static_cast<std::size_t>(index)] = std::move(value);
    c.changed();
}

// Stores the items of a source at `start`, `start + step` and so on: start 1, step 2 and count 3
// write to indexes 1, 3 and 5. The collection never changes size, so arrays are accepted too.
std::int32_t mp_set_items(const Instance& i, void* self, const korvex::VariantArg* source,
                          std::int32_t start, std::int32_t count, std::int32_t step) {
    Collection& c = collection_of(self);
    const std::shared_ptr<Collection> from = same_element_collection(i, source);
    // Returning 0 tells the caller that nothing was stored. A negative count becomes a huge
    // unsigned number in this comparison, cannot match, and ends here as well.
    if (from == nullptr || from->items.size() != static_cast<std::size_t>(count)) return 0;
    // The source may be the target itself. Storing [1, 2, 3] into itself with start 2 and step -1
    // gives [3, 2, 1] from the copy; reading the live items would give [1, 2, 1].
    const std::vector<Item> snapshot = from->items;
    for (std::int32_t k = 0; k < count; ++k) {
        // Computed in 64 bits, because `k * step` can overflow 32 bits before the range check sees
        // it.
        const std::int64_t at = static_cast<std::int64_t>(start) + std::int64_t{k} * step;
        if (at < 0 || static_cast<std::size_t>(at) >= c.items.size()) out_of_range();
        c.items[static_cast<std::size_t>(at)] = snapshot[static_cast<std::size_t>(k)];
    }
    c.changed();
    return 1;
}

// Erases `count` items. The step must be negative so that the walk goes from high to low indexes,
// and an erase does not shift the items still to be removed: from a, b, c, d, e, start 4, step -2
// and count 3 remove e, c and a.
void mp_remove_items(const Instance& i, void* self, std::int32_t start, std::int32_t count,
                     std::int32_t step) {
    Collection& c = collection_of(self);
    if (c.fixed()) fixed_size();
    if (step >= 0) throw_dotnet("System.ArgumentException", u"the step must be negative");
    // List<T> names a contiguous run (step -1) by its lowest index.
    const bool run = std::string(i.kind) == "list" && step == -1;
    for (std::int32_t k = 0; k < count; ++k) {
        // For a run, the same index is erased again and again as later items move down into it:
        // start 1 and count 2 turn a, b, c, d into a, d. Otherwise the index walks down by the
        // step, in 64 bits.
        const std::int64_t at = run ? std::int64_t{start} : std::int64_t{start} + std::int64_t{k} * step;
        if (at < 0 || static_cast<std::size_t>(at) >= c.items.size()) out_of_range();
        c.items.erase(c.items.begin() + at);
    }
    c.changed();
}

// Leaves the size alone, so there is no fixed-size test and arrays can be reversed. Enumerators
// already running fail on their next step.
void reverse(const Instance&, void* self) {
    Collection& c = collection_of(self);
    std::reverse(c.items.begin(), c.items.end());
    c.changed();
}

void sort(const Instance&, void* self, std::int32_t descending) {
    Collection& c = collection_of(self);
    // Descending order swaps the operands instead of reversing an ascending result. Equal items
    // thus keep their original order in both directions.
    std::stable_sort(c.items.begin(), c.items.end(),
                     [&](const Item& a, const Item& b) { return descending ? b.less(a) : a.less(b); });
    c.changed();
}

std::int32_t index_by(const Instance&, void* self, std::int32_t has_start, std::int32_t start,
                      std::int32_t has_stop, std::int32_t stop, const Item& value) {
    const Collection& c = collection_of(self);
    const std::int64_t n = static_cast<std::int64_t>(c.items.size());
    // Resolves a bound as Python slices do: with 5 items, -2 becomes 3, -9 becomes 0 and 8 becomes
    // 5. Every result lies between 0 and n, so the loop below needs no further check.
    auto clip = [&](std::int64_t x) { return x < 0 ? std::max<std::int64_t>(0, x + n) : std::min(x, n); };
    const std::int64_t lo = has_start ? clip(start) : 0;
    const std::int64_t hi = has_stop ? clip(stop) : n;
    // An empty or crossed range never enters the loop and gives -1.
    for (std::int64_t k = lo; k < hi; ++k)
        if (c.items[static_cast<std::size_t>(k)].equals(value)) return static_cast<std::int32_t>(k);
    return -1;
}

std::int32_t count_of(const Instance&, void* self, const Item& value) {
    const Collection& c = collection_of(self);
    return static_cast<std::int32_t>(
        std::count_if(c.items.begin(), c.items.end(), [&](const Item& x) { return x.equals(value); }));
}

void add(const Instance&, void* self, Item value) {
    Collection& c = collection_of(self);
    if (c.fixed()) fixed_size();
    // Claimed before the push, so a claim that throws leaves the collection as it was. The same
    // order is kept in insert, inplace_concat and inplace_repeat.
    claim_memory(c.items.size() + 1, sizeof(Item));
    c.items.push_back(std::move(value));
    c.changed();
}

std::int32_t remove(const Instance&, void* self, const Item& value) {
    Collection& c = collection_of(self);
    if (c.fixed()) fixed_size();
    auto it = std::find_if(c.items.begin(), c.items.end(), [&](const Item& x) { return x.equals(value); });
    // Nothing was found, so nothing changed and the version stays. Otherwise the first equal item
    // alone is erased.
    if (it == c.items.end()) return 0;
    c.items.erase(it);
    c.changed();
    return 1;
}

void clear(const Instance&, void* self) {
    Collection& c = collection_of(self);
    // An array cannot be emptied, since that would change its size. For other collections the
    // version moves on even if there was nothing to clear.
    if (c.fixed()) fixed_size();
    c.items.clear();
    c.changed();
}

void insert(const Instance&, void* self, std::int32_t index, Item value) {
    Collection& c = collection_of(self);
    if (c.fixed()) fixed_size();
    // An index equal to the size is allowed and appends, which is why in_range is not used here.
    // Negative indexes are refused, not counted from the end.
    if (index < 0 || static_cast<std::size_t>(index) > c.items.size()) out_of_range();
    claim_memory(c.items.size() + 1, sizeof(Item));
    c.items.insert(c.items.begin() + index, std::move(value));
    c.changed();
}

std::int32_t remove_at(const Instance&, void* self, std::int32_t index) {
    Collection& c = collection_of(self);
    // The fixed-size test comes first, so an array throws even when the index is bad and would
    // otherwise give status 2.
    if (c.fixed()) fixed_size();
    if (!in_range(c, index)) return 2;
    c.items.erase(c.items.begin() + index);
    c.changed();
    return 0;
}

// Removes an item and hands it out. Without an index the last item is taken; a negative index
// counts from the end.
int pop(const Instance&, void* self, std::int32_t has_index, std::int32_t index, Item& out) {
    Collection& c = collection_of(self);
    if (c.fixed()) fixed_size();
    // Tested before the index, so an empty collection gives 1 even if the caller named an index.
    if (c.items.empty()) return 1;
    const std::int64_t n = static_cast<std::int64_t>(c.items.size());
    std::int64_t at = has_index ? index : n - 1;
    // One correction by the size is made: with 4 items, -1 becomes 3, while -5 becomes -1 and is
    // refused by the next line.
    if (at < 0) at += n;
    if (at < 0 || at >= n) return 2;
    // Copied out before the erase, which destroys or overwrites the element.
    out = c.items[static_cast<std::size_t>(at)];
    c.items.erase(c.items.begin() + at);
    c.changed();
    return 0;
}

std::int32_t inplace_concat(const Instance& i, void* self, const korvex::VariantArg* source) {
    Collection& c = collection_of(self);
    const std::shared_ptr<Collection> from = same_element_collection(i, source);
    // Comes before the fixed-size test, so a source of another type gives 0 even for an array, and
    // just a matching source makes an array throw.
    if (from == nullptr) return 0;
    if (c.fixed()) fixed_size();
    // The source may be the target itself, and inserting a vector's own range into it is undefined
    // because its iterators are invalidated. With the copy, [1, 2] joined to itself becomes [1, 2,
    // 1, 2].
    const std::vector<Item> snapshot = from->items;
    claim_memory(c.items.size() + snapshot.size(), sizeof(Item));
    c.items.insert(c.items.end(), snapshot.begin(), snapshot.end());
    c.changed();
    return 1;
}

// Repeats the contents in place as Python's `*=` does: [1, 2] with count 3 becomes [1, 2, 1, 2, 1,
// 2], and a zero or negative count empties the collection.
void inplace_repeat(const Instance&, void* self, std::int32_t count) {
    Collection& c = collection_of(self);
    if (c.fixed()) fixed_size();
    const std::vector<Item> once = c.items;
    // Clamped at zero, because a negative count converted to unsigned would claim an enormous
    // amount. The claim covers the final size, so 3 items repeated 4 times claim 12.
    claim_memory(once.size() * static_cast<std::uint64_t>(std::max(count, 0)), sizeof(Item));
    c.items.clear();
    // The test for an empty original avoids up to two billion idle rounds when the count is large
    // and there is nothing to copy.
    for (std::int32_t k = 0; k < count && !once.empty(); ++k)
        c.items.insert(c.items.end(), once.begin(), once.end());
    c.changed();
}

void ensure_capacity(const Instance&, void* self, std::int32_t count) {
    // Records the request for kxs_gn_reserved to report. No storage is allocated and the version
    // stays, so running enumerators are not disturbed.
    collection_of(self).reserved = count;
}

// The version is read through the member, as the parameter has been moved from by then. This needs
// source_ to be declared before version_ in the class, since members are initialised in
// declaration order.
Enumerator::Enumerator(std::shared_ptr<Collection> source, std::string type)
    : source_(std::move(source)), type_(std::move(type)), version_(source_->version) {}

// Gives 0 with the next item or 1 at the end. Once at the end it goes on giving 1 until the
// collection is changed or the enumerator is disposed.
int Enumerator::next(Item& out) {
    if (disposed_) throw_dotnet("System.ObjectDisposedException", u"The enumerator was disposed.");
    // Checked before the end test, so a change to the collection is reported even to an enumerator
    // that has already run through all items.
    if (source_->version != version_)
        throw_dotnet("System.InvalidOperationException",
                     u"Collection was modified; enumeration operation may not execute.");
    if (position_ >= source_->items.size()) return 1;
    out = source_->items[position_++];
    return 0;
}

namespace {

// The elements of an enumerable object of a generated type (a DOM
// collection, say) as a collection of the instantiation's element type.
std::shared_ptr<Collection> enumerated(const Instance& i, void* self) {
    // Null for objects that are not of a generated type; those end in the same exception as
    // generated objects that have no elements to list.
    gen::GenericObject* object = deref(self).as_generic();
    std::optional<std::vector<gen::Value>> elements;
    if (object != nullptr) elements = object->elements();
    if (!elements) throw_dotnet("System.InvalidCastException", u"not a generic collection");
    // The elements are copied into a new list, so the enumeration runs over a snapshot and does
    // not see later changes to the object.
    auto made = new_collection(i.tag, "list");
    for (const gen::Value& v : *elements) made->items.push_back(item_of(v));
    return made;
}

}  // namespace

// A real collection is shared with its enumerator, which then notices changes through the version.
// For other enumerable objects the enumerator is the sole owner of the copied list.
std::int32_t get_enumerator(const Instance& i, void* self, korvex::PyObjectOutArg* out) {
    auto source = held_collection(self);
    if (source == nullptr) source = enumerated(i, self);
    const std::string net = element_type(i.tag).net;
    // One name serves every source, arrays and copied lists included; for System.String it is
    // "System.Collections.Generic.List`1+Enumerator[System.String]".
    const std::string type = "System.Collections.Generic.List`1+Enumerator[" + net + "]";
    define_type(type, "System.ValueType", {kind_type_name("iter", net), "System.IDisposable"}, false);
    auto enumerator = std::make_shared<Enumerator>(std::move(source), type);
    // Must be read before the next line, which moves the pointer away and leaves `enumerator`
    // empty.
    out->type_id = enumerator->type_id();
    out->handle = new_handle(std::move(enumerator), false);
    return 0;
}

int move_next(const Instance&, void* self, Item& out) {
    // `self` may be any handle, so the cast is checked and a handle to another type throws.
    auto* e = dynamic_cast<Enumerator*>(&deref(self));
    if (e == nullptr) throw_dotnet("System.InvalidCastException", u"not a generic enumerator");
    return e->next(out);
}

// ---- .NET's side of the generic callbacks -----------------------------------------

namespace {

// The element that a read callback wrote, decoded by the element's form.
struct Read {
    // The callback writes one member, picked by out_of from the element's form, and decode_read
    // must read that same member. A change to one mapping has to be made in the other.
    union {
        korvex::PyStringArg string;
        korvex::VariantArg variant;
        void* handle;
        std::uint16_t u16;
        std::int8_t i8;
        std::int16_t i16;
        std::int32_t i32;
        std::uint32_t u32;
        float single;
        double real;
        korvex::ShlPointFObject point;
    };
    // Clears the whole record so that fields a callback leaves unwritten read as null or zero and
    // not as stack contents.
    Read() { std::memset(static_cast<void*>(this), 0, sizeof *this); }
};

Item number_item(double v) {
    Item item;
    item.kind = Item::Kind::kNumber;
    item.number = v;
    return item;
}

// Turns the record into an item. Numeric forms all become doubles, so an Int32 and a Double of the
// same value compare equal as items.
Item decode_read(Form form, const Read& r) {
    switch (form) {
        case Form::kString: return from_string(&r.string);
        case Form::kClass: return from_handle(r.handle, false);
        case Form::kInterface:
        case Form::kValue:
        case Form::kStream:
            // These forms can carry a Python object in place of a handle. It must be caught here,
            // as from_handle_arg would read the pointer as a handle.
            if (r.variant.kind == korvex::kHandlePyObject)
                return Item::of_python(static_cast<PyObj>(r.variant.value));
            return from_handle_arg(&r.variant);
        case Form::kObject: return from_variant(&r.variant);
        case Form::kChar: {
            Item item;
            item.kind = Item::Kind::kString;
            // One UTF-16 unit becomes a string of length 1: 65 gives "A".
            item.text = std::u16string(1, static_cast<char16_t>(r.u16));
            return item;
        }
        case Form::kSByte: return number_item(r.i8);
        case Form::kInt16: return number_item(r.i16);
        case Form::kInt32: return number_item(r.i32);
        case Form::kUInt16: return number_item(r.u16);
        case Form::kUInt32: return number_item(r.u32);
        case Form::kSingle: return number_item(r.single);
        case Form::kDouble: return number_item(r.real);
        case Form::kPointF: {
            Item item;
            item.kind = Item::Kind::kString;
            // A point is kept as text, so x 1.5 and y 2 become "(1.5, 2)" and two points are equal
            // when their texts are.
            item.text = utf8_to_u16("(" + number_text(r.point.x) + ", " + number_text(r.point.y) + ")");
            return item;
        }
        case Form::kStringArray:
        case Form::kColor: break;
    }
    throw_dotnet("System.NotSupportedException", u"the element type has no read callbacks");
}

// The element's place in the record of a read.
template <korvex::ElementForm F>
typename korvex::FormOf<F>::Out* out_of(Read& r) {
    using korvex::ElementForm;
    // Each branch returns a different pointer type, which works because the untaken branches are
    // discarded at compile time. The last branch serves the point form.
    if constexpr (F == ElementForm::kString) return &r.string;
    else if constexpr (F == ElementForm::kClass) return &r.handle;
    else if constexpr (F == ElementForm::kInterface || F == ElementForm::kObject ||
                       F == ElementForm::kStream)
        return &r.variant;
    else if constexpr (F == ElementForm::kChar || F == ElementForm::kUInt16) return &r.u16;
    else if constexpr (F == ElementForm::kSByte) return &r.i8;
    else if constexpr (F == ElementForm::kInt16) return &r.i16;
    else if constexpr (F == ElementForm::kInt32) return &r.i32;
    else if constexpr (F == ElementForm::kUInt32) return &r.u32;
    else if constexpr (F == ElementForm::kSingle) return &r.single;
    else if constexpr (F == ElementForm::kDouble) return &r.real;
    else return &r.point;
}

// One read through the entry of its shape, typed by the element's form.
template <korvex::ElementForm F>
std::int32_t read_in_form(const ElementType& e, const std::string& shape, PyObj container,
                          std::int32_t index, PyObj* item, Read& r) {
    // An iterator read takes no index and hands out a reference to the item it produced, through
    // `item`.
    if (shape == "iter")
        return gn_entry<korvex::kGnIterNext, F>(generic_table(e.iter))(container, item, out_of<F>(r));
    // A list read has no `item` parameter, so the caller's pointer stays null.
    if (shape == "list")
        return gn_entry<korvex::kGnListGetItem, F>(generic_table(e.list))(container, index,
                                                                        out_of<F>(r));
    // Any other shape is treated as a sequence, which takes an index and also hands out a
    // reference.
    return gn_entry<korvex::kGnSeqGetItem, F>(generic_table(e.seq))(container, index, item,
                                                                  out_of<F>(r));
}

std::int32_t read_by_form(const ElementType& e, const std::string& shape, PyObj container,
                          std::int32_t index, PyObj* item, Read& r) {
    using korvex::ElementForm;
    // Bridges the form known at run time to the template argument that types the callback. String
    // arrays, values and colors have no typed read and throw before any callback is called.
    switch (e.form) {
        case Form::kString: return read_in_form<ElementForm::kString>(e, shape, container, index, item, r);
        case Form::kClass: return read_in_form<ElementForm::kClass>(e, shape, container, index, item, r);
        case Form::kInterface:
            return read_in_form<ElementForm::kInterface>(e, shape, container, index, item, r);
        case Form::kObject: return read_in_form<ElementForm::kObject>(e, shape, container, index, item, r);
        case Form::kStream: return read_in_form<ElementForm::kStream>(e, shape, container, index, item, r);
        case Form::kChar: return read_in_form<ElementForm::kChar>(e, shape, container, index, item, r);
        case Form::kSingle: return read_in_form<ElementForm::kSingle>(e, shape, container, index, item, r);
        case Form::kDouble: return read_in_form<ElementForm::kDouble>(e, shape, container, index, item, r);
        case Form::kSByte: return read_in_form<ElementForm::kSByte>(e, shape, container, index, item, r);
        case Form::kInt16: return read_in_form<ElementForm::kInt16>(e, shape, container, index, item, r);
        case Form::kInt32: return read_in_form<ElementForm::kInt32>(e, shape, container, index, item, r);
        case Form::kUInt16: return read_in_form<ElementForm::kUInt16>(e, shape, container, index, item, r);
        case Form::kUInt32: return read_in_form<ElementForm::kUInt32>(e, shape, container, index, item, r);
        case Form::kPointF: return read_in_form<ElementForm::kPointF>(e, shape, container, index, item, r);
        case Form::kStringArray:
        case Form::kValue:
        case Form::kColor: break;
    }
    throw_dotnet("System.NotSupportedException", u"the element type has no read callbacks");
}

// One read through a callback: its status, and the item decoded while .NET
// still holds the reference the callback handed out (a list read hands out
// none: the list holds its items).
std::int32_t read_one(const ElementType& e, const std::string& shape, PyObj container,
                      std::int32_t index, Item& out) {
    Read r;
    PyObj item = nullptr;
    std::int32_t status;
    status = read_by_form(e, shape, container, index, &item, r);
    // A nonzero status means the record holds no element, so it is not decoded and `out` keeps its
    // old value.
    if (status == 0) {
        try {
            // Has to run before the reference below is released: a decoded Python object takes its
            // own reference here, and the container need not hold one for an item it made on the
            // fly.
            out = decode_read(e.form, r);
        } catch (...) {
            // Releases the handed-out reference when decoding throws, since the release after the
            // block is then skipped.
            py_decref(item);
            throw;
        }
    }
    py_decref(item);
    return status;
}

// A store or search of a full table, through the entry of its place.
template <korvex::ElementForm F>
std::int32_t store_in_form(void** table, bool sequence, int slot, PyObj container,
                           std::int32_t index, typename korvex::FormOf<F>::Value value) {
    using namespace korvex;
    // Settled first because slot numbers restart in each table: slot 1 is a search in the sequence
    // table but set_item in the list table.
    if (sequence)
        return slot == kGnSeqContains ? gn_entry<kGnSeqContains, F>(table)(container, value)
                                      : gn_entry<kGnSeqIndexOf, F>(table)(container, value);
    switch (slot) {
        case kGnListSetItem: return gn_entry<kGnListSetItem, F>(table)(container, index, value);
        case kGnListAdd: return gn_entry<kGnListAdd, F>(table)(container, value);
        case kGnListInsert: return gn_entry<kGnListInsert, F>(table)(container, index, value);
        case kGnListRemove: return gn_entry<kGnListRemove, F>(table)(container, value);
        case kGnListContains: return gn_entry<kGnListContains, F>(table)(container, value);
        // Every slot not named above lands on index_of, so the caller must have checked the slot
        // beforehand.
        default: return gn_entry<kGnListIndexOf, F>(table)(container, value);
    }
}

// The text of the pending Python exception, cleared (.NET's catch-and-clear).
std::string take_python_error() {
    const Callbacks& cb = callbacks();
    PyObj kept = nullptr;
    korvex::PyStringArg view{0, 0, nullptr};
    // Without the callback, or when it returns nonzero, there is no text to report and the result
    // is empty.
    if (cb.catch_and_clear == nullptr || cb.catch_and_clear(&kept, &view) != 0) return "";
    // The text is copied before `kept` is released, because the view does not own its characters.
    std::string text = u16_to_utf8(read_string_arg(view));
    py_decref(kept);
    // The last line: the exception itself, without the traceback.
    while (!text.empty() && text.back() == '\n') text.pop_back();
    // Trailing newlines are already gone, so this finds the break before the last line: "Traceback
    // ...\nValueError: bad\n" gives "ValueError: bad".
    const std::size_t cut = text.rfind('\n');
    return cut == std::string::npos ? text : text.substr(cut + 1);
}

std::int32_t py_length(bool list, PyObj container) {
    const std::int32_t n = (list ? col::entry<korvex::kUcolListLength>()
                                 : col::entry<korvex::kUcolSequenceLength>())(container);
    // A length cannot be negative, so a negative result signals a pending Python exception.
    if (n < 0) rethrow_python_error();
    return n;
}

}  // namespace

// Decodes a collection argument, records what arrived for kxs_last_echo, and returns the value.
// The record reads as kind, tag, argument kind and contents, so an "iterable" argument with tag T,
// kind 2 and two numbers gives "iterable T kind=2 [1, 2]".
gen::Value read_argument(const char* tag, const char* kind, const korvex::VariantArg* arg) {
    const ElementType& e = element_type(tag);
    auto made = new_collection(tag, "list");
    std::string text = std::string(kind) + " " + tag + " kind=" + std::to_string(arg->kind) + " ";
    if (arg->kind == korvex::kHandleRefObject || arg->kind == korvex::kHandleValueObject) {
        if (arg->value == nullptr) {
            record_echo(text + "null");
            return gen::Value::null();
        }
        const Item held = from_handle(arg->value, arg->kind == korvex::kHandleValueObject);
        record_echo(text + held.describe());
        // A .NET object goes on as itself, not as a copy, so changes made through the result reach
        // the caller's collection.
        return gen::Value::of(held.object);
    }
    auto* container = static_cast<PyObj>(arg->value);
    // This test must precede the next branch, which accepts the same argument kind but reads by
    // position, something a general iterable such as a generator does not offer.
    if (arg->kind == korvex::kHandlePyObject && std::string(kind) == "iterable") {
        PyObj it = col::entry<korvex::kUcolGetEnumerator>()(container);
        if (it == nullptr) rethrow_python_error();
        try {
            for (;;) {
                Item item;
                const std::int32_t status = read_one(e, "iter", it, 0, item);
                // Status 1 is the normal end of the iteration. Any other nonzero status means a
                // Python exception is pending.
                if (status == 1) break;
                if (status != 0) rethrow_python_error();
                made->items.push_back(std::move(item));
            }
        } catch (...) {
            // The enumerator is a reference owned here, so it is released on the failing path as
            // well as after the loop.
            py_decref(it);
            throw;
        }
        py_decref(it);
    } else if (arg->kind == korvex::kHandlePyObject || arg->kind == korvex::kHandlePySequence) {
        const bool list = arg->kind == korvex::kHandlePyObject;
        // Remembering the Python list makes Collection::fill write through to it. Other sequences
        // are not remembered, so a fill then changes just the copy.
        if (list) made->source = Item::of_python(container).python;
        const std::int32_t n = py_length(list, container);
        for (std::int32_t k = 0; k < n; ++k) {
            Item item;
            // Positional reads have no end marker, so every nonzero status counts as an error, 1
            // included.
            if (read_one(e, list ? "list" : "seq", container, k, item) != 0) rethrow_python_error();
            made->items.push_back(std::move(item));
        }
    } else {
        throw_dotnet("System.ArgumentException", u"not a collection argument");
    }
    // Wrapping the collection in an item lets describe() write its contents for the record.
    Item described;
    described.kind = Item::Kind::kObject;
    described.object = made;
    record_echo(text + described.describe());
    return gen::Value::of(made);
}

namespace {

// Whether an object's class derives from a List<T> or a Collection<T> (it
// is not the generic class itself).
bool derives_from_collection_class(const Object& object) {
    static const std::string kList = "System.Collections.Generic.List`1[";
    static const std::string kCol = "System.Collections.ObjectModel.Collection`1[";
    // Starts from the base and not from the object's own type, so a plain List<T> gives false. The
    // opening bracket in the prefixes keeps nested names such as "List`1+Enumerator[" from
    // matching.
    for (std::string base = type_info(object.type_name()).base; !base.empty();
         base = type_info(base).base)
        if (base.rfind(kList, 0) == 0 || base.rfind(kCol, 0) == 0) return true;
    return false;
}

}  // namespace

void to_collection_out(const gen::Value& v, korvex::PyCollectionArg* out) {
    // A Python object .NET holds goes back as itself; the module takes its
    // own reference.
    if (v.kind == gen::Value::Kind::kPython && v.py != nullptr) {
        *out = {korvex::kHandlePyObject, v.py, 0};
        return;
    }
    // Anything that is not an object crosses as a null handle with type id 0.
    if (v.kind != gen::Value::Kind::kObject || v.object == nullptr) {
        *out = {korvex::kHandleRefObject, nullptr, 0};
        return;
    }
    // An object of a derived class crosses with kind 1: its Python type is
    // to be looked up from its type id (then its name).
    const std::int32_t kind = derives_from_collection_class(*v.object) ? korvex::kHandleValueObject
                                                                       : korvex::kHandleRefObject;
    *out = {kind, new_handle(v.object, false), v.object->type_id()};
}

}  // namespace kxs::generic

// ---- control interface ------------------------------------------------------------

#define KXS_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

kxs::generic::Collection& control_collection(void* handle) {
    return kxs::generic::collection_of(handle);
}

void push(void* handle, kxs::generic::Item item) {
    kxs::generic::Collection& c = control_collection(handle);
    // Does not ask fixed(), so the control functions can fill an array, which add() would refuse.
    c.items.push_back(std::move(item));
    c.changed();
}

const char* returned(std::string text) {
    // The text lives in the shared state, so the returned pointer is good until the next control
    // call that stores a text there. kxs_last_echo uses the same slot.
    kxs::state().returned_text = std::move(text);
    return kxs::state().returned_text.c_str();
}

}  // namespace

KXS_EXPORT void* kxs_gn_new(const char* tag, const char* what) {
    // The handle returned belongs to the caller. An unknown tag or collection word throws inside
    // the guard.
    return kxs::guarded("Kxs.Control", "GenericNew", [&]() -> void* {
        return kxs::new_handle(kxs::generic::new_collection(tag, what), false);
    });
}

KXS_EXPORT void kxs_gn_add_text(void* handle, const char* utf8_or_null) {
    kxs::generic::Item item;
    // A null pointer adds the null item, while an empty string adds a string item with empty text.
    if (utf8_or_null != nullptr) {
        item.kind = kxs::generic::Item::Kind::kString;
        item.text = kxs::utf8_to_u16(utf8_or_null);
    }
    push(handle, std::move(item));
}

KXS_EXPORT void kxs_gn_add_handle(void* handle, void* item_or_null) {
    // Takes over the caller's handle: the object is shared into the item first and the handle
    // freed after, because freeing first would leave nothing to read. The `false` does not clear a
    // struct flag set on the handle itself.
    kxs::generic::Item item = kxs::generic::from_handle(item_or_null, false);
    kxs::free_handle(item_or_null);
    push(handle, std::move(item));
}

KXS_EXPORT void kxs_gn_add_number(void* handle, double value) {
    push(handle, kxs::generic::number_item(value));
}

KXS_EXPORT void kxs_gn_add_color(void* handle, uint32_t argb) {
    kxs::generic::Item item;
    item.kind = kxs::generic::Item::Kind::kColor;
    // Kept as a color and not a number, so it is described in hexadecimal and never equals a
    // number item of the same value.
    item.color = argb;
    push(handle, std::move(item));
}

KXS_EXPORT void kxs_gn_add_python(void* handle, void* object) {
    // The item takes its own reference, so the caller keeps the one it passed in.
    push(handle, kxs::generic::Item::of_python(static_cast<kxs::PyObj>(object)));
}

KXS_EXPORT const char* kxs_gn_items(void* handle) {
    kxs::generic::Item item;
    item.kind = kxs::generic::Item::Kind::kObject;
    // Wrapped directly without a collection check, so a handle to any other object gives its type
    // name in angle brackets.
    item.object = kxs::shared(handle);
    return returned(item.describe());
}

KXS_EXPORT void kxs_gn_set_length_skew(void* handle, int32_t skew) {
    control_collection(handle).length_skew = skew;
}

KXS_EXPORT int32_t kxs_gn_reserved(void* handle) { return control_collection(handle).reserved; }

KXS_EXPORT const char* kxs_gn_read(const char* tag, const char* shape, void* container,
                                   int32_t index) {
    return kxs::guarded("Kxs.Control", "GenericRead", [&]() -> const char* {
        kxs::generic::Item item;
        const int32_t status =
            kxs::generic::read_one(kxs::generic::element_type(tag), shape,
                                   static_cast<kxs::PyObj>(container), index, item);
        std::string text = std::to_string(status);
        // Taken whatever the status, so no Python exception stays pending when control returns to
        // the caller.
        const std::string error = kxs::generic::take_python_error();
        // A success reads like `0 "a"`, and a failure with status -1 like `-1 ! ValueError: bad`.
        if (status == 0) text += " " + item.describe();
        if (!error.empty()) text += " ! " + error;
        return returned(text);
    });
}

// Runs one store or search callback and returns its status as text, with the Python error if there
// was one. The "seq_" prefix of `op` selects the sequence table, other names the list table.
KXS_EXPORT const char* kxs_gn_store(const char* tag, const char* op, void* container,
                                    int32_t index, const char* text, void* handle,
                                    void* python) {
    return kxs::guarded("Kxs.Control", "GenericStore", [&]() -> const char* {
        using namespace kxs::generic;
        const ElementType& e = element_type(tag);
        const std::string name = op;
        const bool sequence = name.rfind("seq_", 0) == 0;
        const int position = sequence ? e.seq : e.list;
        // The position of a name is used as its slot in the callback table, so both arrays must
        // keep the order of the tables' entries.
        static const char* const kListOps[] = {"get_item", "set_item", "add", "insert",
                                               "remove",   "contains", "index_of"};
        static const char* const kSeqOps[] = {"seq_get_item", "seq_contains", "seq_index_of"};
        int slot = -1;
        // The limits 3 and 7 are the lengths of the two arrays and must change with them. A name
        // that is not found leaves the slot at -1.
        for (int k = 0; k < (sequence ? 3 : 7); ++k)
            if (name == (sequence ? kSeqOps[k] : kListOps[k])) slot = k;
        // Refuses get_item, slot 0, along with unknown names: reads go through kxs_gn_read, and
        // store_in_form would send slot 0 to index_of.
        if (slot < 1) kxs::throw_dotnet("System.ArgumentException", u"unknown store operation");
        // A read-only element's tables hold get_item alone.
        if (!e.full)
            kxs::throw_dotnet("System.NotSupportedException",
                              u"the element type's tables only read");
        void** table = generic_table(position);
        auto* list = static_cast<kxs::PyObj>(container);
        // The value in the element's form.
        korvex::PyObjectOutArg outarg{nullptr, 0};
        korvex::PyCollectionArg collection{korvex::kHandleRefObject, nullptr, 0};
        int32_t status;
        if (e.form == Form::kString) {
            kxs::PyObj value =
                text != nullptr ? kxs::make_py_str(kxs::utf8_to_u16(text)) : kxs::py_none();
            status = store_in_form<korvex::ElementForm::kString>(table, sequence, slot, list, index,
                                                                 value);
        } else if (e.form == Form::kStream) {
            // A Python object takes precedence over a handle. With neither, the argument keeps its
            // initial state, a null handle.
            if (python != nullptr)
                collection = {korvex::kHandlePyObject, python, 0};
            else if (handle != nullptr)
                collection = {korvex::kHandleRefObject, kxs::new_handle(kxs::shared(handle)),
                              kxs::deref(handle).type_id()};
            status = store_in_form<korvex::ElementForm::kStream>(table, sequence, slot, list, index,
                                                                 &collection);
        } else {
            // The remaining forms all store through a handle with its type id, and a missing
            // handle crosses as null. The callback is given a new handle, so the caller's own
            // stays with the caller.
            if (handle != nullptr)
                outarg = {kxs::new_handle(kxs::shared(handle)), kxs::deref(handle).type_id()};
            status = store_in_form<korvex::ElementForm::kInterface>(table, sequence, slot, list,
                                                                    index, &outarg);
        }
        // For a search the number is the answer and not a success code, so the error text is what
        // tells a failure from a result.
        std::string result = std::to_string(status);
        const std::string error = take_python_error();
        if (!error.empty()) result += " ! " + error;
        return returned(result);
    });
}
