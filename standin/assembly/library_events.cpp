// The stand-in library's events, listeners, window and mutation options.
//
// Events are records that init_event and the propagation methods change;
// dispatch_event calls the listeners registered on the target (and, for a
// bubbling event, on its ancestors) in the order they were added, honouring
// stop_propagation and stop_immediate_propagation. There is no script
// engine: listeners are objects the control interface mints by .NET type
// name, and they record each call in the call log. The window's location
// splits its address into its parts; timers record and never fire.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "generic_collections.h"
#include "generic_model.h"
#include "kxs_runtime.h"

namespace {

using kxs::gen::arg;
using kxs::gen::Args;
using kxs::gen::GenericObject;
using kxs::gen::Value;

constexpr char kEvents[] = "Korvex.Html.Dom.Events.";
constexpr char kEventTarget[] = "Korvex.Html.Dom.EventTarget";
constexpr char kIEventTarget[] = "Korvex.Html.Dom.Events.IEventTarget";
constexpr char kMediaQueryList[] = "Korvex.Html.Window.MediaQueryList";
// The listeners the control interface mints.
constexpr char kListener[] = "Kxs.Test.EventListener";
constexpr char kStoppingListener[] = "Kxs.Test.StoppingListener";
constexpr char kImmediateListener[] = "Kxs.Test.ImmediateStoppingListener";
constexpr char kPreventingListener[] = "Kxs.Test.PreventingListener";

// The numbers are visible outside: EventPhase returns them, the call log prints them and
// kConstants publishes them, so renumbering changes all three.
enum Phase : std::uint16_t { kNone = 0, kCapturing = 1, kAtTarget = 2, kBubbling = 3 };

// Any value that is not a string, null included, reads as empty text. Callers therefore need no
// kind check, but cannot tell a null from an empty string.
std::u16string text_of(const Value& v) { return v.kind == Value::Kind::kString ? v.s : u""; }

// An event: its type, flags, phase and targets.
class Event : public GenericObject {
public:
    // Only the first argument is used, as the event type. Bubbles and cancelable stay false until
    // InitEvent sets them, and an event made without arguments has an empty type until then.
    Event(std::string type, Args args) : GenericObject(std::move(type)) {
        if (args.size() > 0) event_type = text_of(arg(args, 0));
    }
    std::u16string event_type;
    bool bubbles = false, cancelable = false, default_prevented = false;
    // The two stop flags work at different levels: stopped ends the walk from one node to the
    // next, while stopped_immediately also skips the remaining listeners of the current node. The
    // dispatching flag is true while dispatch walks the path and blocks both a new InitEvent and a
    // nested dispatch of the same event.
    bool stopped = false, stopped_immediately = false, dispatching = false;
    std::uint16_t phase = kNone;
    // After a dispatch the target stays readable, but current_target is cleared, since it has a
    // meaning only while a node's listeners run.
    std::shared_ptr<kxs::Object> target, current_target;

    std::optional<Value> read(const kxs::gen::Property& property) override {
        const std::string_view p = property.name;
        if (p == "Type") return Value::string(event_type);
        if (p == "Bubbles") return Value::boolean(bubbles);
        if (p == "Cancelable") return Value::boolean(cancelable);
        if (p == "DefaultPrevented") return Value::boolean(default_prevented);
        if (p == "EventPhase") return Value::unsigned_integer(phase);
        if (p == "Target") return Value::of(target);
        if (p == "CurrentTarget") return Value::of(current_target);
        if (p == "IsTrusted") return Value::boolean(false);
        // No event of the stand-in happens in a view or comes from elsewhere.
        if (p == "View" || p == "RelatedTarget") return Value::null();
        // An empty optional means that this class has no answer for the property, which is
        // different from Value::null(), an answer that happens to be null.
        return {};
    }
    std::optional<Value> invoke(std::string_view entry, Args args) override {
        if (entry == "call_000_InitEvent" || entry == "call_000_InitCustomEvent") {
            // During a dispatch the call is ignored. Otherwise a listener could change the type
            // that invoke_listeners is still comparing, or the bubbles flag that dispatch reads
            // only after the target phase.
            if (!dispatching) {
                event_type = text_of(arg(args, 0));
                bubbles = kxs::gen::as_bool(arg(args, 1));
                cancelable = kxs::gen::as_bool(arg(args, 2));
                // This is the place where default_prevented goes back to false. Dispatch resets
                // the stop flags alone, so an event that was prevented once and is dispatched
                // again without InitEvent still answers false.
                stopped = stopped_immediately = default_prevented = false;
            }
            return Value::null();
        }
        if (entry == "call_000_PreventDefault") {
            // On an event that is not cancelable the call has no effect, so dispatch goes on to
            // return true.
            if (cancelable) default_prevented = true;
            return Value::null();
        }
        if (entry == "call_000_StopPropagation") {
            stopped = true;
            return Value::null();
        }
        if (entry == "call_000_StopImmediatePropagation") {
            // Both flags are needed: the loops in dispatch test stopped, and the loop in
            // invoke_listeners tests stopped_immediately.
            stopped = stopped_immediately = true;
            return Value::null();
        }
        return {};
    }
};

// One factory serves every event type registered below. The objects differ in their type name
// alone, so a MouseEvent made here has the same state as a plain Event.
std::shared_ptr<GenericObject> new_event(const std::string& type, Args args) {
    return std::make_shared<Event>(type, args);
}

// A listener minted by the control interface: each call is logged as
// "<type>.HandleEvent(#<serial>, <event type>, <phase>)".
class Listener : public GenericObject {
public:
    // The counter is shared by all listener types and incremented before use, so the first
    // listener is #1 and a serial identifies one listener whatever its type. Serials depend on
    // creation order within the process.
    explicit Listener(std::string type) : GenericObject(std::move(type)), serial(++count) {}
    static inline int count = 0;
    int serial;

    // Logs the call, then applies the effect that the listener's type name selects. The flags are
    // set directly on the event and are acted on when control returns to invoke_listeners and
    // dispatch. For serial 1 and a "click" event at its target, the logged arguments are (#1,
    // "click", 2).
    void handle(Event* event) {
        const std::string name = type_name();
        const std::string event_text =
            event ? "\"" + kxs::u16_to_utf8(event->event_type) + "\", " + std::to_string(event->phase)
                  : std::string("null");
        kxs::enter_with_arguments(name.c_str(), "HandleEvent",
                                  "(#" + std::to_string(serial) + ", " + event_text + ")");
        if (event == nullptr) return;
        if (name == kStoppingListener) event->stopped = true;
        if (name == kImmediateListener) event->stopped = event->stopped_immediately = true;
        // The same cancelable condition as in PreventDefault, repeated because this listener sets
        // the flag without going through invoke.
        if (name == kPreventingListener && event->cancelable) event->default_prevented = true;
    }
    // IEventListener.handle_event called from Python.
    std::optional<Value> invoke(std::string_view entry, Args args) override {
        if (entry != "call_000_HandleEvent") return {};
        // An argument that holds no Event becomes a null pointer, which handle logs as null
        // without touching any flag. An event passed in outside a dispatch is logged with phase 0.
        handle(dynamic_cast<Event*>(arg(args, 0).object.get()));
        return Value::null();
    }
};

std::shared_ptr<GenericObject> new_listener(const std::string& type, Args) {
    return std::make_shared<Listener>(type);
}

// The listeners registered on one target, in the order they were added.
class Listeners : public GenericObject {
public:
    Listeners() : GenericObject("Kxs.Test.ListenerList") {}
    struct Entry {
        std::u16string type;
        std::shared_ptr<kxs::Object> listener;
        bool capture;
    };
    // Held in order of registration, with no two entries equal in type, listener and capture.
    // add_listener keeps that rule.
    std::vector<Entry> entries;
};

// The list is stored among the target's own properties, so any GenericObject can be a target
// without a member for it, and the list lives as long as that property does.
constexpr char kListenersKey[] = "#listeners";

// With create false, a target that has no list gives null and is left unchanged, so removing or
// dispatching adds no empty list. The returned pointer does not own the list. The cast relies on
// nothing but a Listeners object being stored under this key.
Listeners* listeners_of(GenericObject& target, bool create) {
    auto it = target.properties.find(kListenersKey);
    if (it == target.properties.end()) {
        if (!create) return nullptr;
        it = target.properties.emplace(kListenersKey, Value::of(std::make_shared<Listeners>())).first;
    }
    return static_cast<Listeners*>(it->second.object.get());
}

// A registration is identified by type, listener object and capture together. Adding the same
// listener for "click" once with capture and once without makes two entries; repeating either one
// changes nothing and keeps its first position.
std::optional<Value> add_listener(GenericObject& self, Args args, bool capture) {
    const Value& listener = arg(args, 1);
    if (listener.kind != Value::Kind::kObject) return Value::null();  // a null listener: no effect
    Listeners* list = listeners_of(self, true);
    const std::u16string type = text_of(arg(args, 0));
    for (const auto& e : list->entries)
        if (e.type == type && e.listener == listener.object && e.capture == capture) return Value::null();
    list->entries.push_back({type, listener.object, capture});
    return Value::null();
}

// All three parts must match, so a removal with capture false leaves a capturing registration of
// the same listener in place. A target without a list, or a listener that was not added, is no
// error.
std::optional<Value> remove_listener(GenericObject& self, Args args, bool capture) {
    Listeners* list = listeners_of(self, false);
    if (list == nullptr) return Value::null();
    const std::u16string type = text_of(arg(args, 0));
    auto& v = list->entries;
    v.erase(std::remove_if(v.begin(), v.end(), [&](const Listeners::Entry& e) {
                return e.type == type && e.listener == arg(args, 1).object && e.capture == capture;
            }),
            v.end());
    return Value::null();
}

// The overload without a capture argument registers for the target and bubbling phases; add_1
// reads the flag from the third argument. The two remove functions split the same way.
std::optional<Value> add_0(const std::shared_ptr<GenericObject>& self, Args args) { return add_listener(*self, args, false); }
std::optional<Value> add_1(const std::shared_ptr<GenericObject>& self, Args args) {
    return add_listener(*self, args, kxs::gen::as_bool(arg(args, 2)));
}
std::optional<Value> remove_0(const std::shared_ptr<GenericObject>& self, Args args) { return remove_listener(*self, args, false); }
std::optional<Value> remove_1(const std::shared_ptr<GenericObject>& self, Args args) {
    return remove_listener(*self, args, kxs::gen::as_bool(arg(args, 2)));
}

// Calls the listeners of one target for the phase.
void invoke_listeners(const std::shared_ptr<GenericObject>& node, Event& event, std::uint16_t phase) {
    Listeners* list = listeners_of(*node, false);
    // A node without a list is passed over before the event is touched, so phase and
    // current_target keep the values of the last node that had one.
    if (list == nullptr) return;
    // A copy: a listener may change the registrations.
    const auto entries = list->entries;
    // Phase and current target are set before the first call, because listeners log the phase and
    // code running in a listener may read both.
    event.phase = phase;
    event.current_target = node;
    // Because the loop runs over the copy, a listener removed during this pass is still called and
    // one added now waits for a later visit. The copied shared pointers also keep each listener
    // alive through its own removal.
    for (const auto& e : entries) {
        if (e.type != event.event_type) continue;
        // The capture flag filters only the capturing and bubbling phases. At the target both
        // kinds run, mixed in the order they were added.
        if (phase == kCapturing && !e.capture) continue;
        if (phase == kBubbling && e.capture) continue;
        // A registered object that is not a Listener is skipped without a log entry.
        if (auto* listener = dynamic_cast<Listener*>(e.listener.get())) listener->handle(&event);
        // Tested after each call, so the listener that asked for the stop has finished and those
        // after it do not run.
        if (event.stopped_immediately) return;
    }
}

// Builds the path from the target upwards, then visits it from the outermost ancestor down, at the
// target, and back up if the event bubbles. For a path of button, div, body, the capturing phase
// visits body then div, the target phase button, and the bubbling phase div then body.
std::optional<Value> dispatch(const std::shared_ptr<GenericObject>& self, Args args) {
    auto* event = dynamic_cast<Event*>(arg(args, 0).object.get());
    if (event == nullptr) kxs::throw_dotnet("System.ArgumentNullException", u"Value cannot be null.");
    // An event carries a single phase, target and set of stop flags, so a listener cannot dispatch
    // the event that is currently being delivered to it.
    if (event->dispatching) kxs::throw_dotnet("Korvex.Html.Dom.DOMException", u"InvalidStateError");
    // The propagation path: the target and its ancestors.
    std::vector<std::shared_ptr<GenericObject>> path;
    // The path is fixed before any listener runs and holds shared pointers, so changes to the tree
    // during the dispatch alter neither the route nor the lifetime of its nodes. A target with no
    // ParentNode object gives a path of one.
    std::shared_ptr<GenericObject> here = self;
    while (here) {
        path.push_back(here);
        auto up = here->read("ParentNode");
        here = up && up->kind == Value::Kind::kObject
                   ? std::dynamic_pointer_cast<GenericObject>(up->object)
                   : nullptr;
    }
    event->target = path.front();
    event->dispatching = true;
    // Stops from before this dispatch do not carry into it, which lets one event be dispatched
    // repeatedly.
    event->stopped = event->stopped_immediately = false;
    // The index is compared before it is decremented: with three nodes the body runs for 2 and 1,
    // with one node not at all. Index 0 is the target, which has its own phase below.
    for (std::size_t i = path.size(); i-- > 1 && !event->stopped;)
        invoke_listeners(path[i], *event, kCapturing);
    // A stop during capturing keeps the event from the target itself, not just from the bubbling
    // phase.
    if (!event->stopped) invoke_listeners(path.front(), *event, kAtTarget);
    if (event->bubbles)
        for (std::size_t i = 1; i < path.size() && !event->stopped; ++i)
            invoke_listeners(path[i], *event, kBubbling);
    event->dispatching = false;
    event->phase = kNone;
    event->current_target.reset();
    // The result is true when the default action may go ahead, that is, when no listener prevented
    // it.
    return Value::boolean(!event->default_prevented);
}

// MediaQueryList.add_listener and remove_listener: listeners of "change".
std::optional<Value> media_add(const std::shared_ptr<GenericObject>& self, Args args) {
    // The caller passes the listener first, but add_listener expects a type at index 0 and the
    // listener at index 1, so the arguments are rebuilt with the fixed type in front.
    return add_listener(*self, {Value::string(u"change"), arg(args, 0)}, false);
}
std::optional<Value> media_remove(const std::shared_ptr<GenericObject>& self, Args args) {
    return remove_listener(*self, {Value::string(u"change"), arg(args, 0)}, false);
}

// A location: an address and its parts.
class Location : public GenericObject {
public:
    explicit Location(std::string type) : GenericObject(std::move(type)) {}
    // Parts keep their marks: protocol ends in a colon, search starts with a question mark and
    // hash with a number sign, while port has no colon. href can therefore join them without
    // testing which are empty.
    std::u16string protocol, hostname, port, pathname, search, hash;

    std::u16string host() const { return port.empty() ? hostname : hostname + u":" + port; }
    std::u16string href() const {
        // Without a protocol the host and port are left out, even if they were set separately.
        if (protocol.empty()) return pathname + search + hash;
        return protocol + u"//" + host() + pathname + search + hash;
    }
    void set_href(const std::u16string& text) {
        std::u16string rest = text;
        protocol = hostname = port = pathname = search = hash = u"";
        auto take_from = [&](char16_t mark) {
            const auto at = rest.find(mark);
            if (at == std::u16string::npos) return std::u16string();
            std::u16string part = rest.substr(at);
            rest.erase(at);
            return part;
        };
        // The hash must be taken before the search, because a question mark after the number sign
        // belongs to the hash: "a#b?c" has the hash "#b?c" and no search.
        hash = take_from(u'#');
        search = take_from(u'?');
        const auto scheme = rest.find(u"://");
        if (scheme != std::u16string::npos) {
            // Adding 1 keeps the colon in the protocol; adding 3 on the next line drops the whole
            // separator.
            protocol = rest.substr(0, scheme + 1);
            rest.erase(0, scheme + 3);
            const auto slash = rest.find(u'/');
            // With no slash the position is npos, so all the remaining text is the host, and the
            // pathname then becomes "/".
            set_host(rest.substr(0, slash));
            rest = slash == std::u16string::npos ? u"/" : rest.substr(slash);
        }
        // Text without "://" lands here whole, as about:blank does: its protocol and host stay
        // empty and its Origin reads as the text "null".
        pathname = rest;
    }
    // Splits at the last colon. Text without a colon also empties the port, so writing Host as "h"
    // discards an earlier port, whereas writing Hostname keeps it.
    void set_host(const std::u16string& text) {
        const auto colon = text.rfind(u':');
        hostname = colon == std::u16string::npos ? text : text.substr(0, colon);
        port = colon == std::u16string::npos ? u"" : text.substr(colon + 1);
    }

    std::optional<Value> read(const kxs::gen::Property& property) override {
        const std::string_view p = property.name;
        if (p == "Href") return Value::string(href());
        if (p == "Origin") return Value::string(protocol.empty() ? u"null" : protocol + u"//" + host());
        if (p == "Protocol") return Value::string(protocol);
        if (p == "Host") return Value::string(host());
        if (p == "Hostname") return Value::string(hostname);
        if (p == "Port") return Value::string(port);
        if (p == "Pathname") return Value::string(pathname);
        if (p == "Search") return Value::string(search);
        if (p == "Hash") return Value::string(hash);
        return {};
    }
    bool write(const kxs::gen::Property& property, const Value& value) override {
        const std::string_view p = property.name;
        const std::u16string text = text_of(value);
        // Adds the leading mark where it is missing: for Search, "a=b" becomes "?a=b", "?a=b" is
        // unchanged, and empty text stays empty so that no lone mark appears in href.
        auto marked = [&](char16_t mark) {
            return text.empty() || text[0] == mark ? text : std::u16string(1, mark) + text;
        };
        if (p == "Href") set_href(text);
        else if (p == "Protocol") protocol = text.empty() || text.back() == u':' ? text : text + u":";
        else if (p == "Host") set_host(text);
        else if (p == "Hostname") hostname = text;
        else if (p == "Port") port = text;
        else if (p == "Pathname") pathname = marked(u'/');
        else if (p == "Search") search = marked(u'?');
        else if (p == "Hash") hash = marked(u'#');
        else return false;
        return true;
    }
    std::optional<Value> invoke(std::string_view entry, Args args) override {
        if (entry == "call_000_Assign" || entry == "call_000_Replace") {
            set_href(text_of(arg(args, 0)));
            return Value::null();
        }
        if (entry == "call_000_Reload") return Value::null();
        return {};
    }
};

std::shared_ptr<GenericObject> new_location(const std::string& type, Args) {
    auto location = std::make_shared<Location>(type);
    location->set_href(u"about:blank");
    return location;
}

// A window: itself as window, self, top and parent; a location of its own;
// timers that are recorded (by the call log) and never fire.
class Window : public GenericObject {
public:
    Window() : GenericObject("Kxs.Test.Window") {}
    // Weak, because a strong pointer to itself would keep the window alive for ever. It cannot be
    // set in the constructor, where no shared pointer exists yet, so new_window fills it in.
    std::weak_ptr<Window> me;
    // Handles start at 1 and are not reused after a clear. Timeouts and intervals draw on the same
    // sequence.
    std::int64_t last_timer = 0;
    std::vector<std::int64_t> pending;
    std::weak_ptr<kxs::Object> location;

    std::optional<Value> read(const kxs::gen::Property& property) override {
        const std::string_view p = property.name;
        if (p == "Window" || p == "Self" || p == "Top" || p == "Parent")
            return Value::of(me.lock());
        if (p == "Opener" || p == "FrameElement") return Value::null();
        if (p == "DefaultView") return Value::of(me.lock());
        if (p == "Location") {
            // Later reads return the same object, so an address assigned through one read is seen
            // by the next. The location is made on first use.
            if (auto held = location.lock()) return Value::of(held);
            auto made = new_location("Korvex.Html.Window.Location", {});
            location = made;
            properties["#location"] = Value::of(made);  // kept for the window's life
            return Value::of(made);
        }
        return {};
    }
    std::optional<Value> invoke(std::string_view entry, Args args) override {
        if (entry == "call_000_SetTimeout" || entry == "call_000_SetInterval") {
            pending.push_back(++last_timer);
            return Value::integer(last_timer);
        }
        if (entry == "call_000_ClearTimeout" || entry == "call_000_ClearInterval") {
            const std::int64_t handle = kxs::gen::as_int(arg(args, 0));
            // Either clear call cancels either kind of timer, since both share one list. An
            // unknown handle removes nothing.
            pending.erase(std::remove(pending.begin(), pending.end(), handle), pending.end());
            return Value::null();
        }
        if (entry == "call_000_MatchMedia") {
            auto list = kxs::gen::make_object("Korvex.Html.Window.MediaQueryList", {});
            list->properties["Media"] = arg(args, 0);
            // A query never matches when it is made, whatever its text; the text is only stored
            // for reading back as Media.
            list->properties["Matches"] = Value::boolean(false);
            return Value::of(list);
        }
        if (entry == "call_000_Confirm") return Value::boolean(false);
        // Answers with the caller's default text, as if the user had accepted it unchanged, while
        // Confirm answers as if the user had declined.
        if (entry == "call_000_Prompt") return arg(args, 1);
        if (entry == "call_000_Alert") return Value::null();
        return {};
    }
};

std::shared_ptr<GenericObject> new_window(const std::string&, Args) {
    auto window = std::make_shared<Window>();
    // Has to happen before the window is handed out, or Window, Self, Top and Parent would read as
    // an expired pointer.
    window->me = window;
    return window;
}

// MutationObserverInit: a dictionary of strings to values, enumerated as its
// keys; try_get_value hands a found value out through its by-reference
// parameter.
class MutationOptions : public GenericObject {
public:
    explicit MutationOptions(std::string type) : GenericObject(std::move(type)) {}
    // A vector keeps the order of insertion, which Keys and the enumeration both follow. Lookup is
    // linear.
    std::vector<std::pair<std::u16string, Value>> entries;

    auto find(const std::u16string& key) {
        return std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.first == key; });
    }
    std::optional<Value> read(const kxs::gen::Property& property) override {
        const std::string_view p = property.name;
        if (p == "Count") return Value::integer(static_cast<std::int64_t>(entries.size()));
        if (p == "IsReadOnly") return Value::boolean(false);
        if (p == "Keys") {
            // Each read builds a new collection, so a Keys object already handed out does not
            // follow later changes to the entries.
            auto keys = kxs::generic::new_collection("CBE911FC", "collection");
            for (const auto& e : entries) keys->items.push_back(kxs::generic::item_of(Value::string(e.first)));
            return Value::of(std::move(keys));
        }
        return {};
    }
    std::optional<std::vector<Value>> elements() override {
        std::vector<Value> out;
        for (const auto& e : entries) out.push_back(Value::string(e.first));
        return out;
    }
    std::optional<Value> invoke(std::string_view entry, Args args) override {
        if (entry == "call_000_Clear") {
            entries.clear();
            return Value::null();
        }
        if (entry == "call_000_ContainsKey") return Value::boolean(find(text_of(arg(args, 0))) != entries.end());
        if (entry == "call_000_Add") {
            // A key that is not a string is stored as empty text, so a null key and an empty one
            // collide. The check comes before the append, so a refused duplicate leaves the first
            // value in place.
            const std::u16string key = text_of(arg(args, 0));
            if (find(key) != entries.end())
                kxs::throw_dotnet("System.ArgumentException", u"An item with the same key has already been added.");
            entries.emplace_back(key, arg(args, 1));
            return Value::null();
        }
        if (entry == "call_000_Remove") {
            auto at = find(text_of(arg(args, 0)));
            if (at == entries.end()) return Value::boolean(false);
            entries.erase(at);
            return Value::boolean(true);
        }
        if (entry == "call_000_TryGetValue") {
            auto at = find(text_of(arg(args, 0)));
            // A missing key returns before set_out, so no value is handed out from here.
            if (at == entries.end()) return Value::boolean(false);
            // The value added, handed out as every stored value is.
            kxs::gen::set_out(1, at->second);
            return Value::boolean(true);
        }
        return {};
    }
};

std::shared_ptr<GenericObject> new_options(const std::string& type, Args) {
    return std::make_shared<MutationOptions>(type);
}

struct Constant {
    const char* type;
    const char* name;
    std::uint64_t value;
};
// The phase constants take their values from the Phase enum, so what a caller compares EventPhase
// with cannot drift from what the events report.
const Constant kConstants[] = {
    {"Korvex.Html.Dom.Events.Event", "NonePhase", kNone},
    {"Korvex.Html.Dom.Events.Event", "CapturingPhase", kCapturing},
    {"Korvex.Html.Dom.Events.Event", "AtTargetPhase", kAtTarget},
    {"Korvex.Html.Dom.Events.Event", "BubblingPhase", kBubbling},
    {"Korvex.Html.Dom.Events.KeyboardEvent", "DOM_KEY_LOCATION_STANDARD", 0},
    {"Korvex.Html.Dom.Events.KeyboardEvent", "DOM_KEY_LOCATION_LEFT", 1},
    {"Korvex.Html.Dom.Events.KeyboardEvent", "DOM_KEY_LOCATION_RIGHT", 2},
    {"Korvex.Html.Dom.Events.KeyboardEvent", "DOM_KEY_LOCATION_NUMPAD", 3},
    {"Korvex.Html.Dom.Events.WheelEvent", "DOM_DELTA_PIXEL", 0},
    {"Korvex.Html.Dom.Events.WheelEvent", "DOM_DELTA_LINE", 1},
    {"Korvex.Html.Dom.Events.WheelEvent", "DOM_DELTA_PAGE", 2},
};

bool register_library() {
    for (const char* name : {"Event", "CustomEvent", "UIEvent", "FocusEvent", "InputEvent",
                             "KeyboardEvent", "MouseEvent", "WheelEvent"})
        kxs::gen::behaviour(std::string(kEvents) + name).factory(&new_event);
    // These test types are defined here, with the listener interface they implement, as well as
    // given a factory; the event types above get a factory only.
    for (const char* name : {kListener, kStoppingListener, kImmediateListener, kPreventingListener}) {
        kxs::define_type(name, "System.Object", {"Korvex.Html.Dom.Events.IEventListener"}, false);
        kxs::gen::behaviour(name).factory(&new_listener);
    }
    kxs::define_type("Kxs.Test.Window", "System.Object",
                     {"Korvex.Html.Window.IWindow", "Korvex.Html.Dom.Events.IEventTarget",
                      "Korvex.Html.Window.IWindowTimers", "Korvex.Html.Dom.Views.IDocumentView",
                      "Korvex.Html.Dom.Views.IAbstractView", "Korvex.Html.Dom.Css.IViewCSS",
                      "System.IDisposable"},
                     false);
    // The factory is attached to the interface, and the object it makes carries the name
    // Kxs.Test.Window, the type defined just above with all the interfaces a window answers for.
    kxs::gen::behaviour("Korvex.Html.Window.IWindow").factory(&new_window);
    kxs::gen::behaviour("Korvex.Html.Window.Location").factory(&new_location);
    kxs::gen::behaviour("Korvex.Html.Dom.Mutations.MutationObserverInit").factory(&new_options);
    // The same functions are registered under the class and the interface, so a call made through
    // either one reaches the same listener list.
    for (const char* type : {kEventTarget, kIEventTarget})
        kxs::gen::behaviour(type)
            .method("call_000_AddEventListener", &add_0)
            .method("call_001_AddEventListener", &add_1)
            .method("call_000_RemoveEventListener", &remove_0)
            .method("call_001_RemoveEventListener", &remove_1)
            .method("call_000_DispatchEvent", &dispatch);
    kxs::gen::behaviour(kMediaQueryList)
        .method("call_000_AddListener", &media_add)
        .method("call_000_RemoveListener", &media_remove);
    for (const Constant& c : kConstants)
        kxs::gen::behaviour(c.type).constant(c.name, Value::unsigned_integer(c.value));
    return true;
}

// The initializer runs the registration during static initialization, with no explicit call. The
// registry functions it uses must therefore already work at that stage, and kConstants has to stay
// above this line.
const bool kRegistered = register_library();

}  // namespace
