// A function placed in a table where the other side calls it through
// another type (a record it only reads, taken as writable): this unit must
// not compile (the placed_entry test builds it and expects the check's
// message).
#include "clr_entries.h"

namespace {

int assignable(korvex::VariantArg*) { return 0; }

}  // namespace

extern void* const kMistyped;
void* const kMistyped = korvex::clr_entry<korvex::kBtpIsAssignableVariant>(&assignable);
