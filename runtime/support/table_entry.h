// An entry of a table handed to .NET: the function as an untyped pointer.
#pragma once

namespace korvex {

template <typename Fn>
void* table_entry(Fn* fn) {
    return reinterpret_cast<void*>(fn);
}

}  // namespace korvex
