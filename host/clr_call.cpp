#include "clr_call.h"

namespace korvex::host {
namespace {

thread_local CallFrame* innermost = nullptr;

}  // namespace

CallFrame** innermost_slot() { return &innermost; }

void end_left_frame(CallFrame& frame) {
    if (frame.held != nullptr) frame.held->end(frame.held);
    if (frame.kept != nullptr) frame.kept->end(frame.kept);
}

void CallInProgress::run_at_last_end() {
    // What runs counts as a call in progress: the calls it makes end above
    // zero, and what they leave to run at the last end is the next round of
    // this loop, not a run nested inside this one. A call of another thread
    // that is still open when a round ends runs what is left at its own end.
    do {
        void (*fn)() = at_last_end_;
        at_last_end_ = nullptr;
        ++open_;
        fn();
        --open_;
    } while (open_ == 0 && at_last_end_ != nullptr);
}

}  // namespace korvex::host
