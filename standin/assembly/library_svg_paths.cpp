// The stand-in library's SVG path segments and segment lists.
//
// A segment is an object with stored coordinates; it knows its segment type
// and letter from its class. A segment list is a vector of segments with the
// SVG DOM list operations: an index past the end is an IndexSizeError (status
// 2 through the item slots), a null segment an ArgumentNullException.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "generic_collections.h"
#include "generic_model.h"
#include "kxs_runtime.h"
#include "library_svg_paths.h"
#include "listing.h"

namespace kxs::paths {
namespace {

using gen::arg_or_null;
using gen::Args;
using gen::GenericObject;
using gen::Listing;
using gen::Property;
using gen::Value;

constexpr char kPaths[] = "Korvex.Html.Dom.Svg.Paths.";
constexpr char kDomException[] = "Korvex.Html.Dom.DOMException";

std::string paths_type(std::string_view name) { return std::string(kPaths) + std::string(name); }

// Each segment class: its segment type, its letter and its properties in
// the order the factories take them.
struct SegmentClass {
    // Joined to kPaths by paths_type when it is compared or registered, so it holds the bare class
    // name without a namespace.
    const char* name;
    // Also the position of the matching name in kConstants: SVGPathSegArcAbs has 10, and
    // kConstants[10] is PATHSEG_ARC_ABS. The two tables must stay in step.
    std::uint16_t type;
    const char16_t* letter;
    // Position matters, because new_segment pairs the entry at i with the coordinate at i. For
    // SVGPathSegCurvetoCubicSmoothAbs the third coordinate therefore lands in X2, not X1.
    std::vector<const char*> properties;
};

// The table is a function-local static, so it is built on the first call. That lets
// register_library use it during static initialisation, and keeps the pointers class_of hands out
// valid afterwards.
const std::vector<SegmentClass>& segment_classes() {
    static const std::vector<SegmentClass> classes = {
        {"SVGPathSegClosePath", 1, u"z", {}},
        {"SVGPathSegMovetoAbs", 2, u"M", {"X", "Y"}},
        {"SVGPathSegMovetoRel", 3, u"m", {"X", "Y"}},
        {"SVGPathSegLinetoAbs", 4, u"L", {"X", "Y"}},
        {"SVGPathSegLinetoRel", 5, u"l", {"X", "Y"}},
        {"SVGPathSegCurvetoCubicAbs", 6, u"C", {"X", "Y", "X1", "Y1", "X2", "Y2"}},
        {"SVGPathSegCurvetoCubicRel", 7, u"c", {"X", "Y", "X1", "Y1", "X2", "Y2"}},
        {"SVGPathSegCurvetoQuadraticAbs", 8, u"Q", {"X", "Y", "X1", "Y1"}},
        {"SVGPathSegCurvetoQuadraticRel", 9, u"q", {"X", "Y", "X1", "Y1"}},
        {"SVGPathSegArcAbs", 10, u"A", {"X", "Y", "R1", "R2", "Angle", "LargeArcFlag", "SweepFlag"}},
        {"SVGPathSegArcRel", 11, u"a", {"X", "Y", "R1", "R2", "Angle", "LargeArcFlag", "SweepFlag"}},
        {"SVGPathSegLinetoHorizontalAbs", 12, u"H", {"X"}},
        {"SVGPathSegLinetoHorizontalRel", 13, u"h", {"X"}},
        {"SVGPathSegLinetoVerticalAbs", 14, u"V", {"Y"}},
        {"SVGPathSegLinetoVerticalRel", 15, u"v", {"Y"}},
        {"SVGPathSegCurvetoCubicSmoothAbs", 16, u"S", {"X", "Y", "X2", "Y2"}},
        {"SVGPathSegCurvetoCubicSmoothRel", 17, u"s", {"X", "Y", "X2", "Y2"}},
        {"SVGPathSegCurvetoQuadraticSmoothAbs", 18, u"T", {"X", "Y"}},
        {"SVGPathSegCurvetoQuadraticSmoothRel", 19, u"t", {"X", "Y"}},
    };
    return classes;
}

// The segment-type constants, by value.
const char* const kConstants[] = {
    "PATHSEG_UNKNOWN", "PATHSEG_CLOSEPATH", "PATHSEG_MOVETO_ABS", "PATHSEG_MOVETO_REL",
    "PATHSEG_LINETO_ABS", "PATHSEG_LINETO_REL", "PATHSEG_CURVETO_CUBIC_ABS",
    "PATHSEG_CURVETO_CUBIC_REL", "PATHSEG_CURVETO_QUADRATIC_ABS", "PATHSEG_CURVETO_QUADRATIC_REL",
    "PATHSEG_ARC_ABS", "PATHSEG_ARC_REL", "PATHSEG_LINETO_HORIZONTAL_ABS",
    "PATHSEG_LINETO_HORIZONTAL_REL", "PATHSEG_LINETO_VERTICAL_ABS", "PATHSEG_LINETO_VERTICAL_REL",
    "PATHSEG_CURVETO_CUBIC_SMOOTH_ABS", "PATHSEG_CURVETO_CUBIC_SMOOTH_REL",
    "PATHSEG_CURVETO_QUADRATIC_SMOOTH_ABS", "PATHSEG_CURVETO_QUADRATIC_SMOOTH_REL",
};

// The class of a segment object, null for a plain SVGPathSeg.
const SegmentClass* class_of(const GenericObject& segment) {
    // Full names are compared exactly, so the base name SVGPathSeg matches no row and falls
    // through to null.
    for (const SegmentClass& c : segment_classes())
        if (segment.type_name() == paths_type(c.name)) return &c;
    return nullptr;
}

// Worked out from the class name on each read and not stored on the segment. A plain SVGPathSeg
// gives 0, the value registered for PATHSEG_UNKNOWN.
std::optional<Value> segment_type(GenericObject& self, const Property&) {
    const SegmentClass* c = class_of(self);
    return Value::unsigned_integer(c != nullptr ? c->type : 0);
}

std::optional<Value> segment_letter(GenericObject& self, const Property&) {
    const SegmentClass* c = class_of(self);
    return Value::string(c != nullptr ? c->letter : u"");
}

std::shared_ptr<GenericObject> new_segment_object(const std::string& type_name, Args args) {
    return new_segment(type_name, args);
}

// Used by the list's methods, which report a bad index by throwing, where store_item returns a
// status instead. Being noreturn, it lets callers index the vector straight after the check.
[[noreturn]] void index_size_error() { throw_dotnet(kDomException, u"IndexSizeError"); }

// A segment that goes into a list: a segment object, never null.
Value segment_argument(const Value& v) {
    // Anything that is not an object is refused here, a number or a string as much as a null.
    if (v.kind != Value::Kind::kObject)
        throw_argument_null(u"newItem");
    return v;
}

class SegmentList : public Listing {
public:
    SegmentList() : Listing(paths_type("SVGPathSegList")) {}
    // Public because new_list fills it directly when it builds a list from a collection.
    std::vector<Value> segments;

    // Returns a copy, so a caller walking the result is unaffected by later changes to the list.
    std::vector<Value> listed() const override { return segments; }

    using Listing::read;
    std::optional<Value> read(const Property& p) override {
        if (p.name == "Length" || p.name == "NumberOfItems")
            return Value::unsigned_integer(segments.size());
        return Listing::read(p);
    }

    // Replaces an existing slot and never grows the list: with three segments, index 3 already
    // gives 2. The index is tested before the value, so a null at a bad index yields the status
    // and not an exception.
    std::optional<int> store_item(std::uint64_t index, const Value& value) override {
        if (index >= segments.size()) return 2;
        segments[index] = segment_argument(value);
        return 0;
    }

    // Dispatches on the entry name. The methods that take or remove a segment return that segment,
    // and Clear returns a null value.
    std::optional<Value> invoke(std::string_view entry, Args args) override {
        if (entry == "call_000_Clear") {
            segments.clear();
            return Value::null();
        }
        if (entry == "call_000_Initialize") {
            // Checked before the assignment, so a refused argument leaves the old contents in
            // place.
            const Value item = segment_argument(arg_or_null(args, 0));
            segments.assign(1, item);
            return item;
        }
        if (entry == "call_000_AppendItem") {
            segments.push_back(segment_argument(arg_or_null(args, 0)));
            return segments.back();
        }
        if (entry == "call_000_InsertItemBefore") {
            const Value item = segment_argument(arg_or_null(args, 0));
            // An index past the end appends.
            const std::uint64_t index = gen::as_uint(arg_or_null(args, 1));
            // With three segments, index 1 inserts before the second, while 3 or 7 both become 3,
            // the end. The comparison is made in 64 bits before the cast, so a large index is not
            // narrowed first.
            const std::size_t at = index < segments.size() ? static_cast<std::size_t>(index) : segments.size();
            segments.insert(segments.begin() + static_cast<std::ptrdiff_t>(at), item);
            return item;
        }
        const bool replace = entry == "call_000_ReplaceItem";
        // ReplaceItem takes the new segment first and the index second; GetItem and RemoveItem
        // take the index as their first argument.
        const std::uint64_t index = gen::as_uint(arg_or_null(args, replace ? 1 : 0));
        if (entry == "call_000_GetItem") {
            if (index >= segments.size()) index_size_error();
            return segments[index];
        }
        if (replace) {
            // The segment is checked before the index, so a null with a bad index raises
            // ArgumentNullException, the reverse of the order in store_item.
            const Value item = segment_argument(arg_or_null(args, 0));
            if (index >= segments.size()) index_size_error();
            segments[index] = item;
            return item;
        }
        if (entry == "call_000_RemoveItem") {
            if (index >= segments.size()) index_size_error();
            // Copied out before the erase, which destroys or overwrites that slot as the later
            // segments move down by one.
            const Value item = segments[index];
            segments.erase(segments.begin() + static_cast<std::ptrdiff_t>(index));
            return item;
        }
        // An empty optional, unlike the null value Clear returns, marks an entry this class does
        // not handle.
        return {};
    }
};

// A new list: empty, or with the segments of an enumerable.
std::shared_ptr<GenericObject> new_list(const std::string&, Args args) {
    // Without an argument, or with one that is not a generic::Collection, the list stays empty.
    auto list = std::make_shared<SegmentList>();
    if (!args.empty() && args[0].kind == Value::Kind::kObject)
        if (auto* items = dynamic_cast<generic::Collection*>(args[0].object.get()))
            for (const generic::Item& item : items->items)
                list->segments.push_back(item.object ? Value::of(item.object) : Value::null());
    return list;
}

// The type and letter readers go on SVGPathSeg alone; since they look up the class of the object
// they are given, one pair can serve every segment class. The concrete classes register only a
// factory.
bool register_library() {
    gen::Behaviour& base = gen::behaviour(paths_type("SVGPathSeg"));
    base.factory(&new_segment_object).read("PathSegType", &segment_type).read("PathSegTypeAsLetter", &segment_letter);
    // The array position becomes the constant's value, so PATHSEG_LINETO_ABS gets 4. Inserting or
    // reordering names in kConstants renumbers those that follow.
    for (std::uint16_t value = 0; value < sizeof(kConstants) / sizeof(kConstants[0]); ++value)
        base.constant(kConstants[value], Value::unsigned_integer(value));
    for (const SegmentClass& c : segment_classes()) gen::behaviour(paths_type(c.name)).factory(&new_segment_object);
    gen::behaviour(paths_type("SVGPathSegList")).factory(&new_list);
    return true;
}

// Exists for its initialiser, which runs the registration during static initialisation.
const bool kRegistered = register_library();

}  // namespace

// The object is created first because class_of works from its type name. A name outside the table
// gives an object on which no properties are set.
std::shared_ptr<GenericObject> new_segment(const std::string& type_name, Args coordinates) {
    auto segment = std::make_shared<GenericObject>(type_name);
    if (const SegmentClass* c = class_of(*segment))
        for (std::size_t i = 0; i < c->properties.size(); ++i) {
            const std::string name = c->properties[i];
            const Value& v = arg_or_null(coordinates, i);
            // The two arc flags are stored as booleans. Other coordinates are narrowed to a 32-bit
            // float, so 0.1 reads back as roughly 0.10000000149.
            const bool flag = name == "LargeArcFlag" || name == "SweepFlag";
            segment->properties[name] = flag ? Value::boolean(gen::as_bool(v))
                                             : Value::real(static_cast<float>(gen::as_float(v)));
        }
    return segment;
}

}  // namespace kxs::paths
