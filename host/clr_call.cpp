#include "clr_call.h"

namespace korvex::host {
namespace {

thread_local CallFrame* innermost = nullptr;

}  // namespace

CallFrame** innermost_slot() { return &innermost; }

void CallInProgress::run_at_last_end() {
    void (*fn)() = at_last_end_;
    at_last_end_ = nullptr;
    fn();
}

}  // namespace korvex::host
