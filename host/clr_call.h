// Calls into .NET, each inside a frame of its own on the calling thread.
//
// Every entry point the module calls runs inside a ClrCall. The frames of a
// thread form a stack: a callback that .NET makes during a call runs inside
// the innermost frame, and a call that the callback makes opens a frame of
// its own above it. The runtime keeps what belongs to one call in that
// call's frame: what it holds for the call (items that callbacks lent .NET)
// and what it kept (an interrupt taken from a callback). When such a call
// returns, after its frame was left, what was held ends first, then what
// was kept. Nothing here knows Python.
#pragma once

#include <cstdint>
#include <utility>

namespace korvex::host {

// What the runtime keeps for one call; when the call returns, `end`
// receives it and owns it from then on.
struct CallKept {
    void (*end)(CallKept* self);
};

struct CallFrame {
    CallFrame* outer;
    CallKept* kept;
    CallKept* held;
};

// Ends what a left frame held, then what it kept.
void end_left_frame(CallFrame& frame);

// This thread's innermost-frame pointer: the innermost call, null outside
// every call.
CallFrame** innermost_slot();
inline CallFrame* current_call() { return *innermost_slot(); }

// The calls in progress on every thread together. Each ClrCall is one,
// and so is each span in which the runtime holds handles it has read for a
// call while Python code can still run before .NET is called (argument
// conversion). While any is open, a handle that a call may still use must
// not be given back to .NET: the runtime makes such a release wait, and the
// end of the last call in progress runs what waited. Calls are made under the
// interpreter lock, which is what guards the count.
class CallInProgress {
public:
    CallInProgress() { ++open_; }
    ~CallInProgress() {
        if (--open_ == 0 && at_last_end_ != nullptr) run_at_last_end();
    }
    CallInProgress(const CallInProgress&) = delete;
    CallInProgress& operator=(const CallInProgress&) = delete;

    static bool any() { return open_ != 0; }
    // Has `fn` run once, when the last call in progress ends. While it runs
    // it counts as a call in progress itself; what it has run again (a
    // release that defers another) runs after it, in the same loop.
    static void at_last_end(void (*fn)()) { at_last_end_ = fn; }

private:
    static void run_at_last_end();

    // One count for the module: hidden, so that it is read without a look-up.
    __attribute__((visibility("hidden"))) inline static long open_ = 0;
    __attribute__((visibility("hidden"))) inline static void (*at_last_end_)() = nullptr;
};

class ClrCall {
public:
    ClrCall() : innermost_(innermost_slot()), frame_{*innermost_, nullptr, nullptr} {
        *innermost_ = &frame_;
    }
    // On every call's path: one test, the rest out of line.
    ~ClrCall() {
        *innermost_ = frame_.outer;
        if ((reinterpret_cast<std::uintptr_t>(frame_.kept) |
             reinterpret_cast<std::uintptr_t>(frame_.held)) != 0)
            end_left_frame(frame_);
    }
    ClrCall(const ClrCall&) = delete;
    ClrCall& operator=(const ClrCall&) = delete;

private:
    // Ends after the frame was left and what it held and kept has ended.
    CallInProgress in_progress_;
    CallFrame** innermost_;
    CallFrame frame_;
};

// Calls the entry point `fn` inside a frame.
template <typename R, typename... Params, typename... Args>
R call_in_frame(R (*fn)(Params...), Args&&... args) {
    ClrCall frame;
    return fn(std::forward<Args>(args)...);
}

}  // namespace korvex::host
