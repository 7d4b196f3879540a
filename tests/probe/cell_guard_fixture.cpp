// A parameter kind whose cell does not fit its slot in a call's frame: this
// unit must not compile (the cell_guard tests build it and expect the
// engine's message).
#include <cstddef>

#include "gen/gen_engine.h"

namespace {

#if defined(KORVEX_GUARD_ALIGNMENT)
struct alignas(2 * korvex::gen::kCellAlign) Cell {
    unsigned char bytes[2 * korvex::gen::kCellAlign];
};
#else
struct Cell {
    unsigned char bytes[korvex::gen::kCellSize + 1];
};
#endif

}  // namespace

extern const korvex::gen::ArgKind kTooLarge;
const korvex::gen::ArgKind kTooLarge = {korvex::gen::cell_size<Cell>(), 0, nullptr, nullptr, nullptr};
