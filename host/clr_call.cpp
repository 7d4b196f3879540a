#include "clr_call.h"

namespace korvex::host {
namespace {

thread_local CallFrame* innermost = nullptr;
CallEndHook end_hook = nullptr;

}  // namespace

CallFrame* current_call() { return innermost; }

CallFrame** innermost_slot() { return &innermost; }

void set_call_end_hook(CallEndHook hook) { end_hook = hook; }

void end_call(void* kept) {
    if (end_hook != nullptr) end_hook(kept);
}

}  // namespace korvex::host
