// The bodies of the generic collections' entry points, one per entry point
// (the generated instantiations forward to them): logging, scripted
// statuses and faults around the collection's operation, and the casts to
// an instantiation's .NET type.
#include <initializer_list>
#include <string>
#include <utility>

#include "cast_support.h"
#include "generic_collections.h"

namespace kxs::generic {

namespace {

// Builds the .NET name afresh on each call from the instance's kind and its element's registered
// name: kind "ilist" over System.String gives "System.Collections.Generic.IList`1[System.String]".
// An unregistered tag or unknown kind throws, so call it inside a guarded body.
std::string target_of(const Instance& i) { return kind_type_name(i.kind, element_type(i.tag).net); }

// The name is a temporary that lives to the end of the full expression. Its c_str() is therefore
// good during the call, and the callee must not keep the pointer.
int type_of(const Instance& i, void** out) { return cast::type_of(target_of(i).c_str(), out); }

// The method name comes from the caller because btp_CastTo and btp_ReInterpretObj share this path
// and report under their own names.
int cast_to(const Instance& i, const char* method, const korvex::VariantArg* source, void** out) {
    return cast::cast_to(i.class_name, method, source, target_of(i).c_str(), out);
}

int cast_as(const Instance& i, const char* method, const korvex::VariantArg* source, void** out) {
    return cast::cast_as(i.class_name, method, source, target_of(i).c_str(), out);
}

int is_assignable(const Instance& i, const korvex::VariantArg* source) {
    return cast::is_assignable(source, target_of(i).c_str());
}

// ---- the entry points' bodies -------------------------------------------------
//
// Everything an entry point does runs inside `protect`: decoding its element
// argument and describing its arguments for the log allocate, and a failure
// there is the call's like any other.

std::string arg(std::int32_t v) { return std::to_string(v); }
// Overloading on Item lets one brace list at an enter() call mix indexes and element values.
std::string arg(const Item& v) { return v.describe(); }

// Logs "Class.Method(arguments)" and raises a fault scripted for the call.
void enter(const Instance& i, const char* method, std::initializer_list<std::string> args) {
    // Callers run this before they touch the collection, so a scripted fault leaves the items and
    // the version as they were.
    kxs::enter_with_arguments(i.class_name, method, arguments(args));
}

// A status scripted for the call, else the body's.
template <typename F>
std::int32_t scripted_or(const Instance& i, const char* method, F&& body) {
    // Left unset until scripted_status returns true. A scripted status skips the body altogether:
    // the collection is not changed and no out parameter is written.
    std::int32_t status;
    if (scripted_status(i, method, status)) return status;
    return body();
}

}  // namespace

// The result is a length and not a status, so scripted_or is not used here; a scripted fault can
// still be raised by enter.
std::int32_t sq_length_entry(const Instance& i, void* self) {
    return protect([&] {
        enter(i, "SqLength", {});
        return sq_length(i, self);
    });
}

std::int32_t sq_contains_entry(const Instance& i, void* self, ElementArg v) {
    return protect([&] {
        // Decoding has to come before enter, because the log line shows the decoded value. An
        // element that fails to decode ends the call before enter runs.
        const Item value = v.decode();
        enter(i, "SqContains", {arg(value)});
        return sq_contains(i, self, value);
    });
}

std::int32_t sq_get_item_entry(const Instance& i, void* self, std::int32_t index, Give give, void* out) {
    return protect([&] {
        enter(i, "SqGetItem", {arg(index)});
        return scripted_or(i, "SqGetItem", [&] {
            Item item;
            const int found = get_item(i, self, index, item);
            // The caller's slot is written on status 0 alone. With status 2, an index outside the
            // collection, it keeps what it held.
            if (found == 0) give(item, out);
            return found;
        });
    });
}

// With no status to return, an index outside the collection is reported by the exception that
// get_item_nocheck throws.
void sq_get_item_nocheck_entry(const Instance& i, void* self, std::int32_t index, Give give, void* out) {
    protect([&] {
        enter(i, "SqGetItemNoCheck", {arg(index)});
        give(get_item_nocheck(i, self, index), out);
    });
}

std::int32_t sq_set_item_entry(const Instance& i, void* self, std::int32_t index, ElementArg v) {
    return protect([&] {
        Item value = v.decode();
        // The value is described here and moved into the collection on the next line; the other
        // way round, the log would describe a moved-from item.
        enter(i, "SqSetItem", {arg(index), arg(value)});
        return scripted_or(i, "SqSetItem", [&] { return set_item(i, self, index, std::move(value)); });
    });
}

std::int32_t sq_set_item_nocheck_entry(const Instance& i, void* self, std::int32_t index, ElementArg v) {
    return protect([&] {
        Item value = v.decode();
        enter(i, "SqSetItemNoChek", {arg(index), arg(value)});
        set_item_nocheck(i, self, index, std::move(value));
        // Reached when the store succeeded, since a bad index throws instead of giving status 2 as
        // SqSetItem does.
        return 0;
    });
}

std::int32_t mp_set_items_entry(const Instance& i, void* self, const korvex::VariantArg* source,
                                std::int32_t start, std::int32_t count, std::int32_t step) {
    return protect([&] {
        enter(i, "MpSetItems", {arg(start), arg(count), arg(step)});
        // The result reads differently from SqSetItem: 1 means the items were stored, and 0 means
        // the source was not a collection of the same element type with exactly `count` items, so
        // nothing was stored.
        return scripted_or(i, "MpSetItems", [&] { return mp_set_items(i, self, source, start, count, step); });
    });
}

std::int32_t mp_remove_items_entry(const Instance& i, void* self, std::int32_t start, std::int32_t count,
                                   std::int32_t step) {
    return protect([&] {
        enter(i, "MpRemoveItems", {arg(start), arg(count), arg(step)});
        // Arrays, a step that is not negative and indexes outside the collection all throw in
        // here, which leaves 0 as the plain success result.
        mp_remove_items(i, self, start, count, step);
        return 0;
    });
}

std::int32_t reverse_entry(const Instance& i, void* self) {
    return protect([&] {
        enter(i, "Reverse", {});
        reverse(i, self);
        return 0;
    });
}

std::int32_t sort_entry(const Instance& i, void* self, std::int32_t descending) {
    return protect([&] {
        enter(i, "Sort", {arg(descending)});
        // Any nonzero value selects descending order.
        sort(i, self, descending);
        return 0;
    });
}

std::int32_t index_by_entry(const Instance& i, void* self, std::int32_t has_start, std::int32_t start,
                            std::int32_t has_stop, std::int32_t stop, ElementArg v) {
    return protect([&] {
        const Item value = v.decode();
        enter(i, "IndexBy", {arg(has_start), arg(start), arg(has_stop), arg(stop), arg(value)});
        // Returns the position in the whole collection, not relative to `start`, or -1 when no
        // equal item lies in the range.
        return index_by(i, self, has_start, start, has_stop, stop, value);
    });
}

std::int32_t count_of_entry(const Instance& i, void* self, ElementArg v) {
    return protect([&] {
        const Item value = v.decode();
        enter(i, "CountOf", {arg(value)});
        return count_of(i, self, value);
    });
}

std::int32_t add_entry(const Instance& i, void* self, ElementArg v) {
    return protect([&] {
        Item value = v.decode();
        enter(i, "Add", {arg(value)});
        add(i, self, std::move(value));
        return 0;
    });
}

std::int32_t remove_entry(const Instance& i, void* self, ElementArg v) {
    return protect([&] {
        const Item value = v.decode();
        enter(i, "Remove", {arg(value)});
        // Gives 1 when an equal item was found and erased, 0 when there was none.
        return remove(i, self, value);
    });
}

std::int32_t clear_entry(const Instance& i, void* self) {
    return protect([&] {
        enter(i, "Clear", {});
        clear(i, self);
        return 0;
    });
}

std::int32_t insert_entry(const Instance& i, void* self, std::int32_t index, ElementArg v) {
    return protect([&] {
        Item value = v.decode();
        enter(i, "Insert", {arg(index), arg(value)});
        insert(i, self, index, std::move(value));
        return 0;
    });
}

std::int32_t remove_at_entry(const Instance& i, void* self, std::int32_t index) {
    return protect([&] {
        enter(i, "RemoveAt", {arg(index)});
        // Gives 0 when the item was erased and 2 for an index outside the collection, while Insert
        // throws for a bad index.
        return scripted_or(i, "RemoveAt", [&] { return remove_at(i, self, index); });
    });
}

std::int32_t pop_entry(const Instance& i, void* self, std::int32_t has_index, std::int32_t index, Give give,
                       void* out) {
    return protect([&] {
        enter(i, "Pop", {arg(has_index), arg(index)});
        return scripted_or(i, "Pop", [&] {
            Item item;
            // Status 1 means the collection was empty and 2 that the index was outside it. On 0
            // the item has already left the collection, and the local copy is what `give` hands
            // over.
            const int found = pop(i, self, has_index, index, item);
            if (found == 0) give(item, out);
            return found;
        });
    });
}

std::int32_t inplace_concat_entry(const Instance& i, void* self, const korvex::VariantArg* source) {
    return protect([&] {
        enter(i, "SqInplaceConcat", {});
        // Gives 1 when the source's items were appended, and 0 when the source is not a collection
        // of the same element type.
        return scripted_or(i, "SqInplaceConcat", [&] { return inplace_concat(i, self, source); });
    });
}

std::int32_t inplace_repeat_entry(const Instance& i, void* self, std::int32_t count) {
    return protect([&] {
        enter(i, "SqInplaceRepeat", {arg(count)});
        inplace_repeat(i, self, count);
        return 0;
    });
}

std::int32_t ensure_capacity_entry(const Instance& i, void* self, std::int32_t count) {
    return protect([&] {
        enter(i, "EnsureCapacity", {arg(count)});
        ensure_capacity(i, self, count);
        return 0;
    });
}

std::int32_t get_enumerator_entry(const Instance& i, void* self, korvex::PyObjectOutArg* out) {
    return protect([&] {
        enter(i, "GetEnumerator", {});
        // Writes both the handle and the type id of the new enumerator. A scripted status leaves
        // `out` untouched.
        return scripted_or(i, "GetEnumerator", [&] { return get_enumerator(i, self, out); });
    });
}

std::int32_t move_next_entry(const Instance& i, void* self, Give give, void* out) {
    return protect([&] {
        enter(i, "MoveNext", {});
        return scripted_or(i, "MoveNext", [&] {
            Item item;
            // The sense is the reverse of .NET's bool: 0 means an item was produced and 1 means
            // the end was reached.
            const int moved = move_next(i, self, item);
            if (moved == 0) give(item, out);
            return moved;
        });
    });
}

// The type and cast entries go through guarded with the class and method name, and do not use
// enter or scripted_or as the operations above do.
int type_of_entry(const Instance& i, void** out) {
    return guarded(i.class_name, "btp_TypeOf", [&] { return type_of(i, out); });
}

int cast_to_entry(const Instance& i, const korvex::VariantArg* source, void** out) {
    return guarded(i.class_name, "btp_CastTo", [&] { return cast_to(i, "btp_CastTo", source, out); });
}

int cast_as_entry(const Instance& i, const korvex::VariantArg* source, void** out) {
    return guarded(i.class_name, "btp_CastAs", [&] { return cast_as(i, "btp_CastAs", source, out); });
}

int cast_as_entry(const Instance& i, void* source, void** out) {
    return guarded(i.class_name, "btp_CastAs", [&] {
        // A bare handle is wrapped as a reference-object argument so that it takes the same cast
        // path as the VariantArg overload. The wrapper lives on this frame and is valid just for
        // the call.
        const korvex::VariantArg arg{korvex::kHandleRefObject, source};
        return cast_as(i, "btp_CastAs", &arg, out);
    });
}

int reinterpret_entry(const Instance& i, void* source, void** out) {
    return guarded(i.class_name, "btp_ReInterpretObj", [&] {
        const korvex::VariantArg arg{korvex::kHandleRefObject, source};
        // Runs the same cast as btp_CastTo, under this entry's name.
        return cast_to(i, "btp_ReInterpretObj", &arg, out);
    });
}

int is_assignable_entry(const Instance& i, const korvex::VariantArg* source) {
    return guarded(i.class_name, "btp_IsAssignable", [&] { return is_assignable(i, source); });
}

int is_assignable_entry(const Instance& i, void* source) {
    return guarded(i.class_name, "btp_IsAssignable", [&] {
        // Wrapped as in the handle overload of cast_as_entry, so both argument shapes share one
        // assignability test.
        const korvex::VariantArg arg{korvex::kHandleRefObject, source};
        return is_assignable(i, &arg);
    });
}


}  // namespace kxs::generic
