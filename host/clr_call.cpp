#include "clr_call.h"

namespace korvex::host {
namespace {

thread_local CallFrame* innermost = nullptr;

}  // namespace

CallFrame** innermost_slot() { return &innermost; }

}  // namespace korvex::host
