// Calls into .NET, each inside a frame of its own on the calling thread.
//
// Every entry point the module calls runs inside a ClrCall. The frames of a
// thread form a stack: a callback that .NET makes during a call runs inside
// the innermost frame, and a call that the callback makes opens a frame of
// its own above it. The runtime keeps what belongs to one call (an
// interrupt taken from a callback) in that call's frame; when such a call
// returns, after its frame was left, what was kept ends itself. Nothing
// here knows Python.
#pragma once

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
};

// This thread's innermost-frame pointer: the innermost call, null outside
// every call.
CallFrame** innermost_slot();
inline CallFrame* current_call() { return *innermost_slot(); }

class ClrCall {
public:
    ClrCall() : innermost_(innermost_slot()), frame_{*innermost_, nullptr} { *innermost_ = &frame_; }
    ~ClrCall() {
        *innermost_ = frame_.outer;
        if (frame_.kept != nullptr) frame_.kept->end(frame_.kept);
    }
    ClrCall(const ClrCall&) = delete;
    ClrCall& operator=(const ClrCall&) = delete;

private:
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
