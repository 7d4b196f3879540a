// The support classes of the non-generic collections:
// Korvex.Quibex.Interop.SiApiEnumerator, SiApiEnumerable, SiApiCntCollection,
// SiApiCntList, SiApiArray, SiApiArrayList, SiApiCollectionBase and
// SiApiReadOnlyCollectionBase, over the stand-in's ListObject.
//
// Indices follow the Python list: Insert clamps and counts a negative index
// from the end, Pop and IndexBy count negative indices from the end, the
// item reads and writes take 0 .. count-1 only (status 2 otherwise). Entry
// points whose arguments matter to the tests log them:
// "Class.Method(a, b, ...)". A status queued with kxs_script_status is
// returned in place of the real one (SqLength, SqGetItem, SqSetItem,
// RemoveAt, Pop, IndexBy, SqInplaceConcat, MpSetItems, MoveNext,
// GetEnumerator; SqGetItemNoCheck returns null for it).
#include <algorithm>
#include <string>

#include "assembly.h"
#include "cast_support.h"
#include "collections.h"
#include "generic_model.h"

namespace kxs {
namespace {

using col::Item;
using col::ListKind;
using col::ListObject;
using korvex::PyObjectOutArg;
using korvex::VariantArg;

// Each class name is a named array, not a literal, because a template argument of type const char*
// must point to an object with static storage. The same constant then does three jobs in an
// instantiation: it keys the queued statuses, names the class in the log and binds the entry
// point. SqLength<kArray> and SqLength<kArrayList> are therefore separate functions that differ
// only in that name.
constexpr char kEnumerator[] = "Korvex.Quibex.Interop.SiApiEnumerator";
constexpr char kEnumerable[] = "Korvex.Quibex.Interop.SiApiEnumerable";
constexpr char kCollection[] = "Korvex.Quibex.Interop.SiApiCntCollection";
constexpr char kList[] = "Korvex.Quibex.Interop.SiApiCntList";
constexpr char kArray[] = "Korvex.Quibex.Interop.SiApiArray";
constexpr char kArrayList[] = "Korvex.Quibex.Interop.SiApiArrayList";
constexpr char kCollectionBase[] = "Korvex.Quibex.Interop.SiApiCollectionBase";
constexpr char kReadOnlyCollectionBase[] = "Korvex.Quibex.Interop.SiApiReadOnlyCollectionBase";

// The .NET types the cast entry points test against. Each one is paired with a class above at
// registration, as T next to C; the array class, for example, goes with System.Array and the list
// class with the IList interface.
constexpr char kIEnumerator[] = "System.Collections.IEnumerator";
constexpr char kIEnumerable[] = "System.Collections.IEnumerable";
constexpr char kICollection[] = "System.Collections.ICollection";
constexpr char kIList[] = "System.Collections.IList";
constexpr char kSystemArray[] = "System.Array";
constexpr char kSystemArrayList[] = "System.Collections.ArrayList";
constexpr char kSystemCollectionBase[] = "System.Collections.CollectionBase";
constexpr char kSystemReadOnlyCollectionBase[] = "System.Collections.ReadOnlyCollectionBase";

// Returns false and leaves `status` unset when nothing is queued, so callers may read it only
// after true. They ask before they resolve the handle, so a queued status comes back with the list
// untouched and the out-argument unwritten: with 2 queued, Pop returns 2 and removes nothing.
bool scripted_status(const char* cls, const char* method, std::int32_t& status) {
    const std::optional<ScriptedStatus> next = take_scripted(cls, method);
    if (!next) return false;
    status = static_cast<std::int32_t>(next->status);
    return true;
}

// The count is signed to match the signed indices of the entry points. Compared with the unsigned
// size(), an index of -1 would turn into a huge positive number.
std::int32_t size_of(const ListObject& list) { return static_cast<std::int32_t>(list.items.size()); }

// With three items 0, 1 and 2 pass, while -1 and 3 fail. Callers that accept negative indices must
// add the size themselves before they test.
bool in_range(const ListObject& list, std::int32_t index) {
    return index >= 0 && index < size_of(list);
}

// For the operations that report a bad index as an exception: the NoCheck item access and the
// slice operations. The plain item operations return status 2 instead.
void require_in_range(const ListObject& list, std::int32_t index) {
    if (!in_range(list, index))
        throw_dotnet("System.ArgumentOutOfRangeException",
                     u"Index was out of range. Must be non-negative and less than the size of "
                     u"the collection.");
}

// A new Python object for the item in the out-argument: 0, or -1 with the
// Python error of the conversion pending.
std::int32_t hand_out(const Item& item, PyObj* out) {
    *out = col::item_to_python(item);
    // On failure *out has already been overwritten with null. Callers that must keep their state
    // on an error therefore convert first and commit afterwards, as Pop and MoveNext do.
    return *out != nullptr ? 0 : -1;
}

// The noreturn mark lets the lambdas below declare a void* result and still contain no return
// statement.
[[noreturn]] void not_supported(const char* what) {
    throw_dotnet("System.NotSupportedException", utf8_to_u16(what));
}

// Collection operations, shared by the classes that bind them.

template <const char* C>
std::int32_t SqLength(void* handle) {
    // The queued status is looked up before list_of, so a test can force a result whatever the
    // handle refers to. This is the pattern for each entry point here that honours queued
    // statuses.
    return guarded(C, "SqLength", [&] {
        std::int32_t status;
        if (scripted_status(C, "SqLength", status)) return status;
        return size_of(col::list_of(handle));
    });
}

// A linear search that stops at the first equal item and returns 1, or 0 for no match or an empty
// list. The wanted value is converted once, ahead of the loop, so that both sides of the
// comparison are Items.
template <const char* C>
std::int32_t SqContains(void* handle, const VariantArg* value) {
    return guarded(C, "SqContains", [&] {
        const Item wanted = col::item_from_variant(value);
        for (const Item& item : col::list_of(handle).items)
            if (col::items_equal(item, wanted)) return 1;
        return 0;
    });
}

// Uses the same equality as SqContains but walks the whole list, so the result is above 0 exactly
// when SqContains finds a match.
template <const char* C>
std::int32_t CountOf(void* handle, const VariantArg* value) {
    return guarded(C, "CountOf", [&] {
        const Item wanted = col::item_from_variant(value);
        const auto& items = col::list_of(handle).items;
        return static_cast<std::int32_t>(std::count_if(
            items.begin(), items.end(), [&](const Item& item) { return col::items_equal(item, wanted); }));
    });
}

// Gives 0 with a new reference in `out`, 2 for an index outside the list, or -1 when the
// conversion to Python fails. Negative indices are not counted from the end here: with three
// items, -1 gives 2 just as 3 does, and `out` stays unwritten.
template <const char* C>
std::int32_t SqGetItem(void* handle, std::int32_t index, PyObj* out) {
    return logged(C, "SqGetItem", integer_arguments({index}), [&] {
        std::int32_t status;
        if (scripted_status(C, "SqGetItem", status)) return status;
        const ListObject& list = col::list_of(handle);
        if (!in_range(list, index)) return 2;
        return hand_out(list.items[static_cast<std::size_t>(index)], out);
    });
}

// Returns the object itself, so there is no status to carry a bad index: that throws, and null
// stands for a queued status, whatever its number, or a failed conversion. The lambda spells out
// its PyObj result because its returns have different types, nullptr and PyObj.
template <const char* C>
PyObj SqGetItemNoCheck(void* handle, std::int32_t index) {
    return logged(C, "SqGetItemNoCheck", integer_arguments({index}), [&]() -> PyObj {
        std::int32_t status;
        if (scripted_status(C, "SqGetItemNoCheck", status)) return nullptr;
        const ListObject& list = col::list_of(handle);
        require_in_range(list, index);
        return col::item_to_python(list.items[static_cast<std::size_t>(index)]);
    });
}

// The range is tested before the value is converted, so a bad index gives 2 without looking at the
// value. As in each operation here that alters the items, changed() follows the write; a new one
// has to call it too.
template <const char* C>
std::int32_t SqSetItem(void* handle, std::int32_t index, const VariantArg* value) {
    return logged(C, "SqSetItem", integer_arguments({index}), [&] {
        std::int32_t status;
        if (scripted_status(C, "SqSetItem", status)) return status;
        ListObject& list = col::list_of(handle);
        if (!in_range(list, index)) return 2;
        list.items[static_cast<std::size_t>(index)] = col::item_from_variant(value);
        list.changed();
        return 0;
    });
}

// M is the method name that goes to the log. The list class spells it "SqSetItemNoCheck" and the
// two array classes "SqSetItemNoChek", so one body serves both spellings. An index outside the
// list throws rather than giving status 2.
template <const char* C, const char* M>
std::int32_t SqSetItemNoCheck(void* handle, std::int32_t index, const VariantArg* value) {
    return logged(C, M, integer_arguments({index}), [&] {
        ListObject& list = col::list_of(handle);
        require_in_range(list, index);
        list.items[static_cast<std::size_t>(index)] = col::item_from_variant(value);
        list.changed();
        return 0;
    });
}

template <const char* C>
std::int32_t Add(void* handle, const VariantArg* value) {
    return guarded(C, "Add", [&] {
        ListObject& list = col::list_of(handle);
        // The claim covers the size after the addition and comes before push_back, so if it throws
        // the list is still as it was.
        claim_memory(list.items.size() + 1, sizeof(Item));
        list.items.push_back(col::item_from_variant(value));
        list.changed();
        return 0;
    });
}

template <const char* C>
std::int32_t Insert(void* handle, std::int32_t index, const VariantArg* value) {
    return logged(C, "Insert", integer_arguments({index}), [&] {
        ListObject& list = col::list_of(handle);
        // The position is brought into 0..size, where size itself means append. With three items,
        // -1 becomes 2 and inserts before the last item, -5 becomes -2 and is raised to 0, and 10
        // is lowered to 3. No index is refused, so there is no status 2 here.
        std::int64_t at = index;
        if (at < 0) at = std::max<std::int64_t>(0, at + size_of(list));
        at = std::min<std::int64_t>(at, size_of(list));
        claim_memory(list.items.size() + 1, sizeof(Item));
        list.items.insert(list.items.begin() + at, col::item_from_variant(value));
        list.changed();
        return 0;
    });
}

// Removes only the first equal item and returns 1, or 0 when there is none, in which case
// changed() is not called.
template <const char* C>
std::int32_t Remove(void* handle, const VariantArg* value) {
    return guarded(C, "Remove", [&] {
        ListObject& list = col::list_of(handle);
        const Item wanted = col::item_from_variant(value);
        for (auto it = list.items.begin(); it != list.items.end(); ++it)
            if (col::items_equal(*it, wanted)) {
                // Erasing invalidates the iterator, so the loop must not go on after this; the
                // return below ends it.
                list.items.erase(it);
                list.changed();
                return 1;
            }
        return 0;
    });
}

// Takes 0..count-1 only. Unlike Pop it does not count negative indices from the end, so -1 gives
// status 2.
template <const char* C>
std::int32_t RemoveAt(void* handle, std::int32_t index) {
    return logged(C, "RemoveAt", integer_arguments({index}), [&] {
        std::int32_t status;
        if (scripted_status(C, "RemoveAt", status)) return status;
        ListObject& list = col::list_of(handle);
        if (!in_range(list, index)) return 2;
        list.items.erase(list.items.begin() + index);
        list.changed();
        return 0;
    });
}

// Returns 0 with the removed item in `out`, 1 for an empty list, 2 for an index outside the list,
// or -1 when the conversion to Python fails.
template <const char* C>
std::int32_t Pop(void* handle, std::int32_t has_index, std::int32_t index, PyObj* out) {
    return logged(C, "Pop", integer_arguments({has_index, index}), [&] {
        std::int32_t status;
        if (scripted_status(C, "Pop", status)) return status;
        ListObject& list = col::list_of(handle);
        // Tested before the index, so an empty list gives 1 even when an explicit index is passed.
        // Without this line the default index would be -1 and end up as status 2.
        if (list.items.empty()) return 1;
        // When has_index is 0, `index` is ignored and the last item is taken. With four items, no
        // index and -1 both give 3, -4 gives 0, and -5 is still -1 after the size is added, so it
        // is refused with 2, as 4 is.
        std::int64_t at = has_index != 0 ? index : size_of(list) - 1;
        if (at < 0) at += size_of(list);
        if (at < 0 || at >= size_of(list)) return 2;
        // The item is converted before it is erased, so a failed conversion leaves the list
        // complete.
        if (hand_out(list.items[static_cast<std::size_t>(at)], out) != 0) return -1;
        list.items.erase(list.items.begin() + at);
        list.changed();
        return 0;
    });
}

template <const char* C>
std::int32_t Clear(void* handle) {
    return guarded(C, "Clear", [&] {
        ListObject& list = col::list_of(handle);
        list.items.clear();
        list.changed();
        return 0;
    });
}

// Returns 1 after appending, or 0 with the list unchanged when `other` does not yield a list.
// `other` must point to a variant, because its kind is read for the log before the body runs.
template <const char* C>
std::int32_t SqInplaceConcat(void* handle, const VariantArg* other) {
    return logged(C, "SqInplaceConcat", integer_arguments({other->kind}), [&] {
        std::int32_t status;
        if (scripted_status(C, "SqInplaceConcat", status)) return status;
        ListObject& list = col::list_of(handle);
        std::shared_ptr<ListObject> source = col::list_of_variant(other);
        if (!source) return 0;
        // vector::insert must not be given iterators into the vector it grows, since a
        // reallocation would invalidate them. With the copy, [a, b] appended to itself gives [a,
        // b, a, b].
        const std::vector<Item> copy = source->items;  // the list may be its own source
        claim_memory(list.items.size() + copy.size(), sizeof(Item));
        list.items.insert(list.items.end(), copy.begin(), copy.end());
        list.changed();
        return 1;
    });
}

// Replaces the contents with `count` copies of themselves: [a, b] with 3 becomes six items, and a
// count of 0 or less empties the list.
template <const char* C>
std::int32_t SqInplaceRepeat(void* handle, std::int32_t count) {
    return logged(C, "SqInplaceRepeat", integer_arguments({count}), [&] {
        ListObject& list = col::list_of(handle);
        const std::vector<Item> once = list.items;
        // max() matters before the cast, as a negative count would otherwise become an enormous
        // unsigned factor. For two items and a count of 3 the claim is for 6 items, and for -1 it
        // is for none.
        claim_memory(once.size() * static_cast<std::uint64_t>(std::max(count, 0)), sizeof(Item));
        list.items.clear();
        // The test for an empty original spares the loop up to `count` passes that would insert
        // nothing.
        for (std::int32_t k = 0; k < count && !once.empty(); ++k)
            list.items.insert(list.items.end(), once.begin(), once.end());
        list.changed();
        return 0;
    });
}

// Assigns to an extended slice: start 1, count 3, step 2 writes indices 1, 3 and 5, and start 5
// with step -2 writes 5, 3 and 1. The source must yield a list of exactly `count` items; otherwise
// the result is 0 and nothing is written. 1 means the items were assigned.
template <const char* C>
std::int32_t MpSetItems(void* handle, const VariantArg* source, std::int32_t start, std::int32_t count,
                        std::int32_t step) {
    return logged(C, "MpSetItems", integer_arguments({start, count, step}), [&] {
        std::int32_t status;
        if (scripted_status(C, "MpSetItems", status)) return status;
        ListObject& list = col::list_of(handle);
        std::shared_ptr<ListObject> from = col::list_of_variant(source);
        if (!from || size_of(*from) != count) return 0;
        // The source may be the list being written, so the values are taken from a copy. Assigning
        // [1, 2, 3] to itself with start 2 and step -1 gives [3, 2, 1]; reading from the live list
        // would give [1, 2, 1], because index 2 is overwritten before it is read.
        const std::vector<Item> copy = from->items;
        for (std::int32_t j = 0; j < count; ++j) {
            const std::int64_t at = static_cast<std::int64_t>(start) + std::int64_t{j} * step;
            require_in_range(list, static_cast<std::int32_t>(at));
            list.items[static_cast<std::size_t>(at)] = copy[static_cast<std::size_t>(j)];
        }
        list.changed();
        return 1;
    });
}

// The highest-index form (start, count, negative step); with `lowest`, a
// step of -1 names the range from the lowest index `start`.
template <const char* C, bool Lowest>
std::int32_t MpRemoveItems(void* handle, std::int32_t start, std::int32_t count,
                           std::int32_t step) {
    return logged(C, "MpRemoveItems", integer_arguments({start, count, step}), [&] {
        ListObject& list = col::list_of(handle);
        // The indices are collected first and erased later. Start 2, count 3, step -1 names 2, 1
        // and 0 in the plain form, but 2, 3 and 4 when Lowest is set. With any other step both
        // forms compute start + j * step.
        std::vector<std::int64_t> doomed;
        for (std::int32_t j = 0; j < count; ++j)
            doomed.push_back(Lowest && step == -1
                                 ? static_cast<std::int64_t>(start) + j
                                 : static_cast<std::int64_t>(start) + std::int64_t{j} * step);
        // Sorting through reverse iterators leaves the highest index first. Each erase then shifts
        // only items above the indices still to come; erasing 0 before 2 would make 2 point to
        // what had been item 3.
        std::sort(doomed.rbegin(), doomed.rend());
        // A separate pass ahead of the first erase, so that a throw leaves the list whole.
        for (std::int64_t at : doomed) require_in_range(list, static_cast<std::int32_t>(at));
        for (std::int64_t at : doomed) list.items.erase(list.items.begin() + at);
        list.changed();
        return 0;
    });
}

template <const char* C>
std::int32_t Reverse(void* handle) {
    return guarded(C, "Reverse", [&] {
        ListObject& list = col::list_of(handle);
        std::reverse(list.items.begin(), list.items.end());
        list.changed();
        return 0;
    });
}

// Sorts a copy and moves it in at the end, so if compare_items throws for some pair of items the
// list keeps its old order.
template <const char* C>
std::int32_t Sort(void* handle, std::int32_t reverse) {
    return logged(C, "Sort", integer_arguments({reverse}), [&] {
        ListObject& list = col::list_of(handle);
        std::vector<Item> sorted = list.items;
        // Descending order swaps the operands instead of reversing the sorted result. Items that
        // compare equal therefore keep their original order in both directions, as with Python's
        // sort(reverse=True).
        std::stable_sort(sorted.begin(), sorted.end(), [&](const Item& a, const Item& b) {
            return reverse != 0 ? col::compare_items(b, a) < 0 : col::compare_items(a, b) < 0;
        });
        list.items = std::move(sorted);
        list.changed();
        return 0;
    });
}

// Returns the index of the first equal item in [start, stop), counted from the beginning of the
// list, or -1 if there is none. The start and stop values count only when their has_ flag is not
// 0; otherwise the whole list is searched.
template <const char* C>
std::int32_t IndexBy(void* handle, std::int32_t has_start, std::int32_t start,
                     std::int32_t has_stop, std::int32_t stop, const VariantArg* value) {
    return logged(C, "IndexBy", integer_arguments({has_start, start, has_stop, stop}), [&] {
        std::int32_t status;
        if (scripted_status(C, "IndexBy", status)) return status;
        const ListObject& list = col::list_of(handle);
        const Item wanted = col::item_from_variant(value);
        const std::int64_t n = size_of(list);
        std::int64_t from = has_start != 0 ? start : 0;
        std::int64_t to = has_stop != 0 ? stop : n;
        // With five items, start -2 becomes 3 and stop -1 becomes 4, so only index 3 is examined.
        // Start -9 is raised to 0 and stop 99 is lowered to 5. A start past the end needs no
        // clamp, as the loop then does not run and the result is -1.
        if (from < 0) from = std::max<std::int64_t>(0, from + n);
        if (to < 0) to = std::max<std::int64_t>(0, to + n);
        to = std::min(to, n);
        for (std::int64_t i = from; i < to; ++i)
            if (col::items_equal(list.items[static_cast<std::size_t>(i)], wanted))
                return static_cast<std::int32_t>(i);
        return -1;
    });
}

// Resolves the handle and reserves nothing: `count` reaches only the log, and the result is 0.
template <const char* C>
std::int32_t EnsureCapacity(void* handle, std::int32_t count) {
    return logged(C, "EnsureCapacity", integer_arguments({count}), [&] {
        col::list_of(handle);
        return 0;
    });
}

// Like the two functions after it, this ignores its argument and reports NotSupportedException.
// The lambda states its void* result because it has no return to deduce it from.
template <const char* C>
void* CreateInstanceFromPyList(PyObj) {
    return guarded(C, "CreateInstanceFromPyList",
                   []() -> void* { not_supported("CreateInstanceFromPyList"); });
}

template <const char* C>
void* CreateInstanceFromPySequence(PyObj) {
    return guarded(C, "CreateInstanceFromPySequence",
                   []() -> void* { not_supported("CreateInstanceFromPySequence"); });
}

template <const char* C>
void* CreateInstanceFromPyIterable(PyObj) {
    return guarded(C, "CreateInstanceFromPyIterable",
                   []() -> void* { not_supported("CreateInstanceFromPyIterable"); });
}

// Casts.

template <const char* C, const char* T>
std::int32_t IsAssignableVariant(const VariantArg* source) {
    // In the cast templates C is the class the entry is bound to and T is the .NET type that is
    // tested. This form takes a variant and is bound for the classes that stand for interfaces.
    return guarded(C, "btp_IsAssignable", [&] { return cast::is_assignable(source, T); });
}

// The same test for a source that arrives as an object handle, which is how the array, array list
// and collection base classes bind it.
template <const char* C, const char* T>
std::int32_t IsAssignableHandle(void* source) {
    return guarded(C, "btp_IsAssignable", [&] { return cast::is_assignable(source, T); });
}

template <const char* C, const char* T>
std::int32_t TypeOf(void** out) {
    return guarded(C, "btp_TypeOf", [&] { return cast::type_of(T, out); });
}

template <const char* C, const char* T>
std::int32_t CastTo(const VariantArg* source, void** out) {
    return guarded(C, "btp_CastTo", [&] { return cast::cast_to(C, "btp_CastTo", source, T, out); });
}

template <const char* C, const char* T>
std::int32_t CastAs(const VariantArg* source, void** out) {
    return guarded(C, "btp_CastAs", [&] { return cast::cast_as(C, "btp_CastAs", source, T, out); });
}

// Tests the type name of the object against T and throws InvalidCastException on a mismatch,
// before *out is written. On success it returns 1 and *out is an additional handle to the same
// object; the handle passed in is not released here.
template <const char* C, const char* T>
std::int32_t ReInterpretObj(void* object, void** out) {
    return guarded(C, "btp_ReInterpretObj", [&] {
        const std::string name = deref(object).type_name();
        if (!is_assignable_to(name, T))
            throw_dotnet("System.InvalidCastException",
                         utf8_to_u16("Unable to cast object of type '" + name + "' to type '" + T +
                                     "'."));
        *out = new_handle(shared(object));
        return 1;
    });
}

// Enumeration.

std::int32_t MoveNext(void* handle, PyObj* item) {
    // The result is a status, not .NET's boolean: 0 means an item was delivered, 1 that the
    // enumeration has ended, and -1 that the conversion to Python failed.
    return guarded(kEnumerator, "MoveNext", [&] {
        std::int32_t status;
        if (scripted_status(kEnumerator, "MoveNext", status)) return status;
        // Casting the address instead of the reference makes a mismatch yield null, which becomes
        // the .NET exception below, rather than a std::bad_cast.
        auto* enumerator = dynamic_cast<col::EnumeratorObject*>(&deref(handle));
        if (enumerator == nullptr) throw_dotnet("System.InvalidCastException", u"not an enumerator");
        Item next;
        if (!enumerator->move_next(next)) return 1;
        // The conversion goes to a local, so *item is written only when there is an item to
        // deliver and keeps its old content at the end or on an error.
        PyObj out = nullptr;
        if (hand_out(next, &out) != 0) return -1;
        *item = out;
        return 0;
    });
}

// The collection an enumerator walks: the list itself, or what an
// enumerable object of a generated type (a dictionary, say) yields.
std::shared_ptr<ListObject> enumerated(void* handle) {
    gen::GenericObject* object = deref(handle).as_generic();
    std::optional<std::vector<gen::Value>> elements;
    if (object != nullptr) elements = object->elements();
    // Only a missing result falls back to the list. An object that returns an empty vector counts
    // as an empty collection and gives an enumeration without items.
    if (!elements) return col::shared_list(handle);
    std::vector<Item> items;
    for (const gen::Value& v : *elements) {
        switch (v.kind) {
            case gen::Value::Kind::kBool: items.push_back(Item::boolean(v.b)); break;
            case gen::Value::Kind::kInt: items.push_back(Item::integer(v.i)); break;
            case gen::Value::Kind::kUInt: items.push_back(Item::integer(static_cast<std::int64_t>(v.u))); break;
            case gen::Value::Kind::kFloat: items.push_back(Item::real(v.f)); break;
            case gen::Value::Kind::kString: items.push_back(Item::string(v.s)); break;
            case gen::Value::Kind::kObject: items.push_back(Item::object(v.object)); break;
            // A kind without a case above still adds a default-constructed Item, so the number and
            // position of the elements are kept.
            default: items.emplace_back(); break;
        }
    }
    // The elements were copied into this new list, so later changes to the generated object do not
    // show in an enumeration that has already begun.
    return std::make_shared<ListObject>(ListKind::kList, std::move(items));
}

std::int32_t GetEnumerator(void* handle, PyObjectOutArg* out) {
    return guarded(kEnumerable, "GetEnumerator", [&] {
        // Calls take_scripted directly because null_out is needed as well as the status. With
        // null_out set, `out` is left unwritten and the queued status returned; without it, a real
        // enumerator is still created and handed out, and the queued status replaces the 0.
        const std::optional<ScriptedStatus> next = take_scripted(kEnumerable, "GetEnumerator");
        if (next && next->null_out) return static_cast<std::int32_t>(next->status);
        auto enumerator = std::make_shared<col::EnumeratorObject>(enumerated(handle));
        // The type id has to be read first, as the std::move on the next line empties the pointer.
        out->type_id = enumerator->type_id();
        out->handle = new_handle(std::move(enumerator));
        return next ? static_cast<std::int32_t>(next->status) : 0;
    });
}

// The items of these classes cross as System.Object: in the variant form, out
// as new references.
#define KXS_ITEM_ENTRY(C, name, place, function) \
    KXS_ELEMENT_ENTRY(C, name, korvex::place, const VariantArg*, PyObj, function)

KXS_ITEM_ENTRY(kEnumerator, "MoveNext", kColMoveNext, MoveNext);
// The extra parentheses keep the preprocessor from splitting the macro argument at the comma
// between the two template arguments. Templates with a single argument are passed without them.
KXS_ENTRY(kEnumerator, "btp_IsAssignable", korvex::kBtpIsAssignableVariant, (IsAssignableVariant<kEnumerator, kIEnumerator>));
KXS_ENTRY(kEnumerator, "btp_TypeOf", korvex::kBtpTypeOf, (TypeOf<kEnumerator, kIEnumerator>));
KXS_ENTRY(kEnumerator, "btp_CastTo", korvex::kBtpCastTo, (CastTo<kEnumerator, kIEnumerator>));
KXS_ENTRY(kEnumerator, "btp_CastAs", korvex::kBtpCastAsVariant, (CastAs<kEnumerator, kIEnumerator>));

KXS_ENTRY(kEnumerable, "GetEnumerator", korvex::kColGetEnumerator, GetEnumerator);
KXS_ENTRY(kEnumerable, "CreateInstanceFromPyIterable", korvex::kColCreateInstanceFromPyIterable, CreateInstanceFromPyIterable<kEnumerable>);
KXS_ENTRY(kEnumerable, "btp_IsAssignable", korvex::kBtpIsAssignableVariant, (IsAssignableVariant<kEnumerable, kIEnumerable>));
KXS_ENTRY(kEnumerable, "btp_TypeOf", korvex::kBtpTypeOf, (TypeOf<kEnumerable, kIEnumerable>));
KXS_ENTRY(kEnumerable, "btp_CastTo", korvex::kBtpCastTo, (CastTo<kEnumerable, kIEnumerable>));
KXS_ENTRY(kEnumerable, "btp_CastAs", korvex::kBtpCastAsVariant, (CastAs<kEnumerable, kIEnumerable>));

// The collection class binds only queries, creation and casts, nothing that alters the items. The
// length entry is bound here and not again for the list class, whereas SqContains and CountOf are
// bound for both.
KXS_ENTRY(kCollection, "SqLength", korvex::kColSqLength, SqLength<kCollection>);
KXS_ITEM_ENTRY(kCollection, "SqContains", kColSqContains, SqContains<kCollection>);
KXS_ITEM_ENTRY(kCollection, "CountOf", kColCountOf, CountOf<kCollection>);
KXS_ENTRY(kCollection, "CreateInstanceFromPyList", korvex::kColCreateInstanceFromPyList, CreateInstanceFromPyList<kCollection>);
KXS_ENTRY(kCollection, "CreateInstanceFromPyIterable", korvex::kColCreateInstanceFromPyIterable, CreateInstanceFromPyIterable<kCollection>);
KXS_ENTRY(kCollection, "btp_IsAssignable", korvex::kBtpIsAssignableVariant, (IsAssignableVariant<kCollection, kICollection>));
KXS_ENTRY(kCollection, "btp_TypeOf", korvex::kBtpTypeOf, (TypeOf<kCollection, kICollection>));
KXS_ENTRY(kCollection, "btp_CastTo", korvex::kBtpCastTo, (CastTo<kCollection, kICollection>));
KXS_ENTRY(kCollection, "btp_CastAs", korvex::kBtpCastAsVariant, (CastAs<kCollection, kICollection>));

// The two spellings passed as M to SqSetItemNoCheck. Each should stay equal to the name in the
// matching registration, so that the log shows the method under the name it is bound by.
constexpr char kSetNoCheck[] = "SqSetItemNoCheck";
constexpr char kSetNoChek[] = "SqSetItemNoChek";

KXS_ITEM_ENTRY(kList, "SqGetItem", kColSqGetItem, SqGetItem<kList>);
KXS_ITEM_ENTRY(kList, "SqGetItemNoCheck", kColSqGetItemNoCheck, SqGetItemNoCheck<kList>);
KXS_ITEM_ENTRY(kList, "SqSetItem", kColSqSetItem, SqSetItem<kList>);
KXS_ITEM_ENTRY(kList, "SqSetItemNoCheck", kColSqSetItemNoCheck, (SqSetItemNoCheck<kList, kSetNoCheck>));
KXS_ITEM_ENTRY(kList, "Add", kColAdd, Add<kList>);
KXS_ITEM_ENTRY(kList, "Insert", kColInsert, Insert<kList>);
KXS_ITEM_ENTRY(kList, "Remove", kColRemove, Remove<kList>);
KXS_ENTRY(kList, "RemoveAt", korvex::kColRemoveAt, RemoveAt<kList>);
KXS_ITEM_ENTRY(kList, "Pop", kColPop, Pop<kList>);
KXS_ENTRY(kList, "Clear", korvex::kColClear, Clear<kList>);
KXS_ENTRY(kList, "SqInplaceConcat", korvex::kColSqInplaceConcat, SqInplaceConcat<kList>);
KXS_ENTRY(kList, "SqInplaceRepeat", korvex::kColSqInplaceRepeat, SqInplaceRepeat<kList>);
KXS_ENTRY(kList, "MpSetItems", korvex::kColMpSetItems, MpSetItems<kList>);
// Binds the plain form, while the array list binds the Lowest one. The same arguments with step -1
// therefore remove different items: start 2 and count 3 remove 2, 1 and 0 here, but 2, 3 and 4
// there.
KXS_ENTRY(kList, "MpRemoveItems", korvex::kColMpRemoveItems, (MpRemoveItems<kList, false>));
KXS_ENTRY(kList, "Reverse", korvex::kColReverse, Reverse<kList>);
KXS_ENTRY(kList, "Sort", korvex::kColSort, Sort<kList>);
KXS_ITEM_ENTRY(kList, "IndexBy", kColIndexBy, IndexBy<kList>);
KXS_ITEM_ENTRY(kList, "SqContains", kColSqContains, SqContains<kList>);
KXS_ITEM_ENTRY(kList, "CountOf", kColCountOf, CountOf<kList>);
KXS_ENTRY(kList, "CreateInstanceFromPyList", korvex::kColCreateInstanceFromPyList, CreateInstanceFromPyList<kList>);
KXS_ENTRY(kList, "CreateInstanceFromPySequence", korvex::kColCreateInstanceFromPySequence, CreateInstanceFromPySequence<kList>);
KXS_ENTRY(kList, "btp_IsAssignable", korvex::kBtpIsAssignableVariant, (IsAssignableVariant<kList, kIList>));
KXS_ENTRY(kList, "btp_TypeOf", korvex::kBtpTypeOf, (TypeOf<kList, kIList>));
KXS_ENTRY(kList, "btp_CastTo", korvex::kBtpCastTo, (CastTo<kList, kIList>));
KXS_ENTRY(kList, "btp_CastAs", korvex::kBtpCastAsVariant, (CastAs<kList, kIList>));

// The array class binds item writes, slice assignment, Reverse and Sort, but no operation that
// changes the number of items, in keeping with the fixed length of a .NET array.
KXS_ENTRY(kArray, "SqLength", korvex::kColSqLength, SqLength<kArray>);
KXS_ITEM_ENTRY(kArray, "SqContains", kColSqContains, SqContains<kArray>);
KXS_ITEM_ENTRY(kArray, "SqGetItem", kColSqGetItem, SqGetItem<kArray>);
KXS_ITEM_ENTRY(kArray, "SqGetItemNoCheck", kColSqGetItemNoCheck, SqGetItemNoCheck<kArray>);
KXS_ITEM_ENTRY(kArray, "SqSetItem", kColSqSetItem, SqSetItem<kArray>);
// The name differs from the list class's, but the slot is the same kColSqSetItemNoCheck.
KXS_ITEM_ENTRY(kArray, "SqSetItemNoChek", kColSqSetItemNoCheck, (SqSetItemNoCheck<kArray, kSetNoChek>));
KXS_ENTRY(kArray, "MpSetItems", korvex::kColMpSetItems, MpSetItems<kArray>);
KXS_ENTRY(kArray, "Reverse", korvex::kColReverse, Reverse<kArray>);
KXS_ENTRY(kArray, "Sort", korvex::kColSort, Sort<kArray>);
KXS_ITEM_ENTRY(kArray, "IndexBy", kColIndexBy, IndexBy<kArray>);
KXS_ITEM_ENTRY(kArray, "CountOf", kColCountOf, CountOf<kArray>);
KXS_ENTRY(kArray, "CreateInstanceFromPyList", korvex::kColCreateInstanceFromPyList, CreateInstanceFromPyList<kArray>);
KXS_ENTRY(kArray, "CreateInstanceFromPySequence", korvex::kColCreateInstanceFromPySequence, CreateInstanceFromPySequence<kArray>);
KXS_ENTRY(kArray, "btp_IsAssignable", korvex::kBtpIsAssignableHandle, (IsAssignableHandle<kArray, kSystemArray>));
KXS_ENTRY(kArray, "btp_TypeOf", korvex::kBtpTypeOf, (TypeOf<kArray, kSystemArray>));
KXS_ENTRY(kArray, "btp_CastTo", korvex::kBtpCastTo, (CastTo<kArray, kSystemArray>));
KXS_ENTRY(kArray, "btp_ReInterpretObj", korvex::kBtpReInterpretObj, (ReInterpretObj<kArray, kSystemArray>));
KXS_ENTRY(kArray, "btp_CastAs", korvex::kBtpCastAsVariant, (CastAs<kArray, kSystemArray>));

KXS_ENTRY(kArrayList, "SqLength", korvex::kColSqLength, SqLength<kArrayList>);
KXS_ITEM_ENTRY(kArrayList, "Add", kColAdd, Add<kArrayList>);
KXS_ITEM_ENTRY(kArrayList, "Remove", kColRemove, Remove<kArrayList>);
KXS_ENTRY(kArrayList, "Clear", korvex::kColClear, Clear<kArrayList>);
KXS_ITEM_ENTRY(kArrayList, "SqContains", kColSqContains, SqContains<kArrayList>);
KXS_ITEM_ENTRY(kArrayList, "SqGetItem", kColSqGetItem, SqGetItem<kArrayList>);
KXS_ITEM_ENTRY(kArrayList, "SqGetItemNoCheck", kColSqGetItemNoCheck, SqGetItemNoCheck<kArrayList>);
KXS_ITEM_ENTRY(kArrayList, "SqSetItem", kColSqSetItem, SqSetItem<kArrayList>);
KXS_ITEM_ENTRY(kArrayList, "SqSetItemNoChek", kColSqSetItemNoCheck, (SqSetItemNoCheck<kArrayList, kSetNoChek>));
KXS_ITEM_ENTRY(kArrayList, "Insert", kColInsert, Insert<kArrayList>);
KXS_ENTRY(kArrayList, "RemoveAt", korvex::kColRemoveAt, RemoveAt<kArrayList>);
KXS_ITEM_ENTRY(kArrayList, "Pop", kColPop, Pop<kArrayList>);
KXS_ENTRY(kArrayList, "SqInplaceConcat", korvex::kColSqInplaceConcat, SqInplaceConcat<kArrayList>);
KXS_ENTRY(kArrayList, "SqInplaceRepeat", korvex::kColSqInplaceRepeat, SqInplaceRepeat<kArrayList>);
KXS_ENTRY(kArrayList, "MpSetItems", korvex::kColMpSetItems, MpSetItems<kArrayList>);
KXS_ENTRY(kArrayList, "MpRemoveItems", korvex::kColMpRemoveItems, (MpRemoveItems<kArrayList, true>));
KXS_ENTRY(kArrayList, "Reverse", korvex::kColReverse, Reverse<kArrayList>);
KXS_ENTRY(kArrayList, "Sort", korvex::kColSort, Sort<kArrayList>);
KXS_ITEM_ENTRY(kArrayList, "IndexBy", kColIndexBy, IndexBy<kArrayList>);
KXS_ITEM_ENTRY(kArrayList, "CountOf", kColCountOf, CountOf<kArrayList>);
// The array list is the one class here that binds this entry.
KXS_ENTRY(kArrayList, "EnsureCapacity", korvex::kColEnsureCapacity, EnsureCapacity<kArrayList>);
KXS_ENTRY(kArrayList, "CreateInstanceFromPyList", korvex::kColCreateInstanceFromPyList, CreateInstanceFromPyList<kArrayList>);
KXS_ENTRY(kArrayList, "CreateInstanceFromPySequence", korvex::kColCreateInstanceFromPySequence, CreateInstanceFromPySequence<kArrayList>);
KXS_ENTRY(kArrayList, "btp_IsAssignable", korvex::kBtpIsAssignableHandle, (IsAssignableHandle<kArrayList, kSystemArrayList>));
KXS_ENTRY(kArrayList, "btp_TypeOf", korvex::kBtpTypeOf, (TypeOf<kArrayList, kSystemArrayList>));
KXS_ENTRY(kArrayList, "btp_CastTo", korvex::kBtpCastTo, (CastTo<kArrayList, kSystemArrayList>));
KXS_ENTRY(kArrayList, "btp_ReInterpretObj", korvex::kBtpReInterpretObj, (ReInterpretObj<kArrayList, kSystemArrayList>));
KXS_ENTRY(kArrayList, "btp_CastAs", korvex::kBtpCastAsVariant, (CastAs<kArrayList, kSystemArrayList>));

// The two collection base classes need the same seven entries, two for creation and five for
// casts, and differ only in the class C and the .NET type T. The last entry has no semicolon
// because the line that uses the macro supplies it.
#define KXS_COLLECTION_BASE(C, T)                                                        \
    KXS_ENTRY(C, "CreateInstanceFromPyList", korvex::kColCreateInstanceFromPyList,        \
              CreateInstanceFromPyList<C>);                                               \
    KXS_ENTRY(C, "CreateInstanceFromPySequence", korvex::kColCreateInstanceFromPySequence, \
              CreateInstanceFromPySequence<C>);                                           \
    KXS_ENTRY(C, "btp_IsAssignable", korvex::kBtpIsAssignableHandle, (IsAssignableHandle<C, T>)); \
    KXS_ENTRY(C, "btp_TypeOf", korvex::kBtpTypeOf, (TypeOf<C, T>));                      \
    KXS_ENTRY(C, "btp_CastTo", korvex::kBtpCastTo, (CastTo<C, T>));                      \
    KXS_ENTRY(C, "btp_ReInterpretObj", korvex::kBtpReInterpretObj, (ReInterpretObj<C, T>)); \
    KXS_ENTRY(C, "btp_CastAs", korvex::kBtpCastAsVariant, (CastAs<C, T>))
// No length, item or enumeration entries are bound under the two base class names here.
KXS_COLLECTION_BASE(kCollectionBase, kSystemCollectionBase);
KXS_COLLECTION_BASE(kReadOnlyCollectionBase, kSystemReadOnlyCollectionBase);
#undef KXS_COLLECTION_BASE
#undef KXS_ITEM_ENTRY

}  // namespace
}  // namespace kxs
