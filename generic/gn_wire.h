// The value records of the velpaint drawing types as they cross the
// boundary in generic collections (plain C++ layouts, no Python).
#pragma once

#include <cstdint>

namespace korvex {

// The colour value: one 64-bit word whose low 32 bits velpaint's
// converters read and write (0xAARRGGBB).
struct ShlColorObject {
    std::uint64_t value;
};

// velpaint's PointF record.
struct ShlPointFObject {
    float x;
    float y;
};

}  // namespace korvex
