#include "clr_call.h"

namespace korvex::host {
namespace {

thread_local CallFrame* innermost = nullptr;
CallEndHook end_hook = nullptr;

}  // namespace

CallFrame* current_call() { return innermost; }

void set_call_end_hook(CallEndHook hook) { end_hook = hook; }

ClrCall::ClrCall() : frame_{innermost, nullptr} { innermost = &frame_; }

ClrCall::~ClrCall() {
    innermost = frame_.outer;
    if (frame_.kept != nullptr && end_hook != nullptr) end_hook(frame_.kept);
}

}  // namespace korvex::host
