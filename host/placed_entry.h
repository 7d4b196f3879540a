// A function placed in a table of untyped pointers that the other side of
// the boundary calls through one type: the placement of every table of
// callback_entries.h and clr_entries.h.
#pragma once

#include <type_traits>

namespace korvex {

// `fn` as an untyped pointer, which does not compile unless `fn` has exactly
// the type `Expected` that its table's caller calls it through.
template <typename Expected, typename Fn>
void* placed_entry(Fn* fn) {
    static_assert(std::is_same_v<Fn*, Expected>,
                  "the function does not have the type of its place in the table");
    return reinterpret_cast<void*>(fn);
}

}  // namespace korvex
