// The stand-in library's SVG documents and elements.
//
// A test double over the DOM library's tree, without an SVG parser or
// renderer: a new SVG document holds an `svg` root element; an element
// created in an SVG document, or in the SVG namespace in any document, is of
// the class of its tag (names keep their case); the root element finds
// elements by id, keeps its animation clock and zoom, and makes fresh SVG
// values through their types' factories; the string, length and number
// animated values of an element read and write its attributes; shapes
// measure their outlines; a path element's factories make segments with
// their coordinates; a document saves its XML serialisation to a path or a
// file URL (SVGZ too: the stand-in does not compress).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "generic_model.h"
#include "kxs_runtime.h"
#include "library_dom.h"
#include "library_svg_values.h"

namespace {

using kxs::dom::descendant_text;
using kxs::dom::TreeNode;
using kxs::dom::TreeNodePtr;
using kxs::gen::arg;
using kxs::gen::Args;
using kxs::gen::GenericObject;
using kxs::gen::Property;
using kxs::gen::ResultType;
using kxs::gen::Value;

// The trailing dot makes this both a prefix for building class names and a test for them. Names in
// nested namespaces pass the test too, such as those under DataTypes and Filters.
constexpr char kSvg[] = "Korvex.Html.Dom.Svg.";
constexpr char kValues[] = "Korvex.Html.Dom.Svg.DataTypes.";
constexpr char kSvgDocument[] = "Korvex.Html.Dom.Svg.SVGDocument";
constexpr char16_t kSvgNamespace[] = u"http://www.w3.org/2000/svg";
// The node type numbers of the DOM standard.
constexpr std::uint16_t kElementNode = 1, kDocumentNode = 9;

// A text shorter than the prefix compares unequal and does not throw: compare clamps the count to
// what is there, and position 0 is valid even in an empty text.
bool starts_with(std::string_view text, std::string_view prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}
std::string svg_type(std::string_view name) { return std::string(kSvg) + std::string(name); }
std::string value_type(std::string_view name) { return std::string(kValues) + std::string(name); }

// The class of each tag; a filter primitive (fe...) is of the filters
// module's class of its name, any other tag a plain SVG element.
std::string element_type(const std::u16string& local_name) {
    // The value is only the middle of the class name, so "g" gives SVGGElement and "svg" gives
    // SVGSVGElement. Keys match with their case: "clipPath" is found, while "clippath" falls
    // through to the plain element class.
    static const std::map<std::u16string, const char*> kClasses = {
        {u"a", "A"}, {u"animate", "Animate"}, {u"animateMotion", "AnimateMotion"},
        {u"animateTransform", "AnimateTransform"}, {u"circle", "Circle"}, {u"clipPath", "ClipPath"},
        {u"cursor", "Cursor"}, {u"defs", "Defs"}, {u"desc", "Desc"}, {u"ellipse", "Ellipse"},
        {u"filter", "Filter"}, {u"foreignObject", "ForeignObject"}, {u"g", "G"}, {u"image", "Image"},
        {u"line", "Line"}, {u"linearGradient", "LinearGradient"}, {u"marker", "Marker"},
        {u"mask", "Mask"}, {u"metadata", "Metadata"}, {u"mpath", "MPath"}, {u"path", "Path"},
        {u"pattern", "Pattern"}, {u"polygon", "Polygon"}, {u"polyline", "Polyline"},
        {u"radialGradient", "RadialGradient"}, {u"rect", "Rect"}, {u"script", "Script"},
        {u"set", "Set"}, {u"stop", "Stop"}, {u"style", "Style"}, {u"svg", "SVG"},
        {u"switch", "Switch"}, {u"symbol", "Symbol"}, {u"text", "Text"}, {u"textPath", "TextPath"},
        {u"title", "Title"}, {u"tspan", "TSpan"}, {u"use", "Use"}, {u"view", "View"},
    };
    auto it = kClasses.find(local_name);
    if (it != kClasses.end()) return svg_type(std::string("SVG") + it->second + "Element");
    // The length test leaves a bare "fe" to the plain class. "feBlend" loses its first two letters
    // and becomes Filters.SVGFEBlendElement. The rest of the name is not checked against a list,
    // so the class name follows whatever the tag says.
    if (local_name.size() > 2 && local_name[0] == u'f' && local_name[1] == u'e')
        return svg_type("Filters.SVGFE" + kxs::u16_to_utf8(local_name.substr(2)) + "Element");
    return svg_type("SVGElement");
}

// The class name decides, not the tag or the namespace. The node type has to be tested as well,
// because an SVG document's class name starts with the same prefix.
bool is_svg_element(const TreeNode& node) {
    return node.dom_node_type() == kElementNode && starts_with(node.dom_type(), kSvg);
}
bool is_svg_document(const TreeNode& node) {
    return node.dom_node_type() == kDocumentNode && node.dom_type() == kSvgDocument;
}
// Accepts a null node, and compares the name with its case.
bool named(const TreeNodePtr& n, const char16_t* name) {
    return n && n->dom_node_type() == kElementNode && n->dom_name() == name;
}
Value node_or_null(const TreeNodePtr& n) { return n ? n->dom_value() : Value::null(); }
// The node's value must hold a generic object; neither pointer is tested here.
GenericObject& object_of(TreeNode& node) { return *node.dom_value().object->as_generic(); }

// Fills the list in document order, each element ahead of its own descendants, so the first match
// in a search by id is the first in the document. The starting node is left out, and nodes that
// are not elements are still walked through.
void descendants(const TreeNode& n, std::vector<TreeNodePtr>& out) {
    for (const TreeNodePtr& c : n.dom_children()) {
        if (c->dom_node_type() == kElementNode) out.push_back(c);
        descendants(*c, out);
    }
}

// The `svg` elements above a node, nearest first.
std::vector<TreeNodePtr> svg_ancestors(const TreeNode& n) {
    std::vector<TreeNodePtr> out;
    // The walk starts at the parent, so an svg element is not its own ancestor and the outermost
    // one gets an empty list. Callers take the front as the nearest viewport and the back as the
    // farthest.
    for (TreeNodePtr up = n.dom_parent(); up; up = up->dom_parent())
        if (named(up, u"svg")) out.push_back(up);
    return out;
}

// An attribute as a number: its leading number, 0 when absent or not one.
double number_of(const TreeNode& n, const std::u16string& name) {
    auto text = n.dom_attribute(name);
    // strtod stops at the first character that is not part of a number: "12.5px" gives 12.5 and
    // "abc" gives 0. The unit is ignored, unlike in length_of.
    return text ? std::strtod(kxs::u16_to_utf8(*text).c_str(), nullptr) : 0;
}
std::u16string number_text(double value) {
    char buffer[32];
    // Nine significant digits are enough for a float to survive the trip to text and back, and %g
    // drops trailing zeros: 2 is written "2", and the float nearest 0.1 is written "0.100000001".
    // The longest result fits the buffer easily.
    std::snprintf(buffer, sizeof(buffer), "%.9g", value);
    return kxs::utf8_to_u16(buffer);
}

// The attribute behind an animated property: the property's name with its
// first letter in lower case ("RefX" -> "refX"), `class` for ClassName.
std::u16string attribute_of(std::string_view property) {
    // The general rule would give "className", which is not the name of the attribute.
    if (property == "ClassName") return u"class";
    std::u16string name = kxs::utf8_to_u16(std::string(property));
    // Only the first letter changes, so inner capitals stay as SVG spells them: "StdDeviationX"
    // becomes "stdDeviationX". The cast is needed because the arithmetic is done in int.
    if (!name.empty() && name[0] >= u'A' && name[0] <= u'Z') name[0] = static_cast<char16_t>(name[0] - u'A' + u'a');
    return name;
}

// An attribute as a length in user units.
double length_of(const TreeNode& n, const std::u16string& name) {
    // An absent attribute is handed over as an empty text, so user_units decides what both cases
    // measure.
    return kxs::svg::user_units(n.dom_attribute(name).value_or(u""));
}

// Sets a property of another library's object as its entry point would:
// the object's own write, else the stored value.
void put(GenericObject& object, const char* name, const Value& value) {
    // The object's own write comes first because a value may be kept somewhere other than in the
    // properties, as the animated values here keep theirs in an attribute. Only when it declines
    // is the value stored under the name.
    if (!object.write(Property{name, {}, nullptr}, value)) object.properties[name] = value;
}

// ---- animated values over attributes ------------------------------------

// Where an element's length keeps its number and unit: the attribute's
// text. The place is gone once the element is.
class AttributeText : public kxs::svg::LengthText {
public:
    // The element pointer is plain and does not keep the element alive; the weak owner tells
    // whether it may still be followed. Both must belong to the same element.
    AttributeText(std::weak_ptr<kxs::Object> owner, TreeNode* element, std::u16string attribute)
        : owner_(std::move(owner)), element_(element), attribute_(std::move(attribute)) {}

    std::optional<std::u16string> get() const override {
        // Two kinds of absence are kept apart: no result at all means that the element is gone,
        // while an element lacking the attribute gives an empty text.
        if (owner_.expired()) return {};
        return element_->dom_attribute(attribute_).value_or(u"");
    }
    void set(const std::u16string& text) override {
        // Once the element is gone the new text is dropped without an error.
        if (!owner_.expired()) element_->dom_set_attribute(attribute_, text);
    }

private:
    std::weak_ptr<kxs::Object> owner_;
    TreeNode* element_;
    std::u16string attribute_;
};

// An animated string, length or number whose base and animated values are
// the element's attribute (the stand-in animates nothing).
class AttributeAnimated : public GenericObject {
public:
    enum class Of { kString, kLength, kNumber };
    AttributeAnimated(std::string type, Of of, std::weak_ptr<kxs::Object> owner, TreeNode* element,
                      std::u16string attribute)
        : GenericObject(std::move(type)), of_(of), owner_(std::move(owner)), element_(element),
          attribute_(std::move(attribute)) {}

    // An empty optional means that this object has no answer for the property, which differs from
    // answering with a .NET null. Names other than BaseVal and AnimVal get it, and so does any
    // read after the element has gone.
    std::optional<Value> read(const Property& p) override {
        TreeNode* e = element();
        if (e == nullptr || (p.name != "BaseVal" && p.name != "AnimVal")) return {};
        switch (of_) {
            case Of::kString: return Value::string(e->dom_attribute(attribute_).value_or(u""));
            // Goes through number_of, so an absent attribute reads as 0.
            case Of::kNumber: return Value::real(static_cast<float>(number_of(*e, attribute_)));
            case Of::kLength:
                // The length is made on the first read and then kept, so BaseVal and AnimVal give
                // the same object every time. It reaches the attribute through AttributeText and
                // needs no rebuilding when the attribute changes.
                if (!length_)
                    length_ = kxs::svg::new_length_over(std::make_unique<AttributeText>(owner_, e, attribute_));
                return Value::of(length_);
        }
        return {};
    }
    bool write(const Property& p, const Value& value) override {
        TreeNode* e = element();
        // AnimVal cannot be set: false reports that the write was not taken, and the attribute
        // stays as it is.
        if (e == nullptr || p.name != "BaseVal") return false;
        switch (of_) {
            case Of::kString:
                // Anything but a string, null included, removes the attribute, and the next read
                // then gives an empty string.
                if (value.kind == Value::Kind::kString) e->dom_set_attribute(attribute_, value.s);
                else e->dom_remove_attribute(attribute_);
                return true;
            case Of::kNumber: e->dom_set_attribute(attribute_, number_text(kxs::gen::as_float(value))); return true;
            case Of::kLength: {
                // Another length takes the attribute's place with its text.
                auto* length = value.kind == Value::Kind::kObject ? value.object->as_generic() : nullptr;
                // Thrown before the attribute is touched, so a failed write leaves the old length
                // in place.
                if (length == nullptr) kxs::throw_dotnet("System.ArgumentNullException", u"Value cannot be null.");
                // Only the text is taken over. The given length is not kept, so changing it later
                // does not reach this element, and length_ stays the object that earlier reads
                // handed out.
                auto text = length->read(Property{"ValueAsString", {}, nullptr});
                e->dom_set_attribute(attribute_, text && text->kind == Value::Kind::kString ? text->s : u"");
                return true;
            }
        }
        return false;
    }

private:
    // Every read and write gets the element through here, so the plain pointer is not followed
    // once the owner has expired.
    TreeNode* element() const { return owner_.expired() ? nullptr : element_; }
    Of of_;
    std::weak_ptr<kxs::Object> owner_;
    TreeNode* element_;
    std::u16string attribute_;
    // Null until a length is first read, and for good in the string and number kinds.
    std::shared_ptr<GenericObject> length_;
};

// The animated value of an element's property, kept with the element so that
// every read gives the same .NET object; none for other kinds.
std::optional<Value> animated(TreeNode& node, const Property& property) {
    // The declared result type picks the kind of value, not the property's name; a property
    // without type information gets no animated value.
    if (property.result == nullptr || property.result->type_name == nullptr) return {};
    const std::string_view type = property.result->type_name;
    AttributeAnimated::Of of;
    if (type == value_type("SVGAnimatedString")) of = AttributeAnimated::Of::kString;
    else if (type == value_type("SVGAnimatedLength")) of = AttributeAnimated::Of::kLength;
    else if (type == value_type("SVGAnimatedNumber")) of = AttributeAnimated::Of::kNumber;
    else return {};
    // The object is filed in the element's own defaults, which ties its lifetime to the element.
    // The "svg:" prefix keeps the key apart from the bare property name: RefX is filed as
    // "svg:RefX", over the attribute "refX".
    GenericObject& self = object_of(node);
    const std::string key = "svg:" + std::string(property.name);
    auto it = self.defaults.find(key);
    if (it == self.defaults.end()) {
        // The value holds the element weakly: the element owns it.
        std::weak_ptr<kxs::Object> owner = node.dom_value().object;
        it = self.defaults
                 .emplace(key, std::make_shared<AttributeAnimated>(std::string(type), of, owner, &node,
                                                                   attribute_of(property.name)))
                 .first;
    }
    // The same shared object is returned on later reads, so .NET identity holds between them.
    return Value::of(it->second);
}

// ---- reads and writes ----------------------------------------------------

std::optional<Value> read_document(TreeNode& doc, std::string_view p) {
    GenericObject& self = object_of(doc);
    if (p == "RootElement") {
        // Only direct children of the document count; an svg element further down is not the root.
        for (const TreeNodePtr& c : doc.dom_children())
            if (named(c, u"svg")) return c->dom_value();
        return Value::null();
    }
    if (p == "Title") {
        // The title must be a direct child of a top-level svg element, so the title of a shape or
        // group is not taken for the document's. The first one found wins, with the text of all
        // its descendants.
        for (const TreeNodePtr& c : doc.dom_children())
            if (named(c, u"svg"))
                for (const TreeNodePtr& t : c->dom_children())
                    if (named(t, u"title")) return Value::string(descendant_text(*t));
        return Value::string(u"");
    }
    if (p == "URL") {
        // Uses the stored DocumentURI when there is one, and "about:blank" otherwise.
        auto uri = self.properties.find("DocumentURI");
        return uri != self.properties.end() ? uri->second : Value::string(u"about:blank");
    }
    if (p == "Referrer" || p == "Domain") return Value::string(u"");
    return {};
}

// What an element's state the root element keeps that no attribute holds.
Value stored(TreeNode& e, const char* key, Value otherwise) {
    // The fallback is returned without being stored, so a read does not change the element.
    GenericObject& self = object_of(e);
    auto it = self.properties.find(key);
    return it == self.properties.end() ? otherwise : it->second;
}

// Documents are settled first, then elements. An empty result leaves the property unanswered by
// this hook, while Value::null() is an answer in itself.
std::optional<Value> read(TreeNode& node, const Property& property) {
    const std::string_view p = property.name;
    if (is_svg_document(node)) {
        // The declaring type keeps this hook to properties that SVG classes declare; one inherited
        // from elsewhere in the DOM gets no answer here.
        if (starts_with(property.declaring_type, kSvg)) return read_document(node, p);
        return {};
    }
    if (!is_svg_element(node)) return {};
    // XML names keep their case.
    if (p == "LocalName" || p == "TagName" || p == "NodeName") return Value::string(node.dom_name());
    if (!starts_with(property.declaring_type, kSvg)) return {};
    if (p == "OwnerSVGElement" || p == "ViewportElement" || p == "NearestViewportElement") {
        // For a rect in an inner svg within an outer one, this gives the inner svg. The outermost
        // svg has none above it and gets null.
        auto up = svg_ancestors(node);
        return node_or_null(up.empty() ? nullptr : up.front());
    }
    if (p == "FarthestViewportElement") {
        auto up = svg_ancestors(node);
        return node_or_null(up.empty() ? nullptr : up.back());
    }
    if (p == "TargetElement") {
        // The element named by href ("#id"), else the parent element.
        auto href = node.dom_attribute(u"href");
        if (href && !href->empty() && (*href)[0] == u'#') {
            // The search covers the whole document, so the target may come after this element or
            // lie outside its parent. A node without a document leaves the list empty and ends in
            // null.
            TreeNodePtr doc = node.dom_document();
            std::vector<TreeNodePtr> all;
            if (doc) descendants(*doc, all);
            for (const TreeNodePtr& e : all)
                if (e->dom_attribute(u"id") == href->substr(1)) return e->dom_value();
            // A "#id" that matches nothing gives null and does not fall back to the parent.
            return Value::null();
        }
        // Reached when href is absent, empty or does not start with "#". A parent that is not an
        // element, such as the document, gives null.
        TreeNodePtr parent = node.dom_parent();
        return parent && parent->dom_node_type() == kElementNode ? parent->dom_value() : Value::null();
    }
    if (p == "CurrentScale") return stored(node, "svg:CurrentScale", Value::real(1));
    if (p == "Type" || p == "CrossOrigin" || p == "Media" || p == "Title") {
        // Properties of these names may be declared with another result type; only plain strings
        // are taken straight from the attribute.
        if (property.result == nullptr || property.result->kind != ResultType::Kind::kString) return {};
        // The attribute is all lower case, which attribute_of would not give: it would make
        // "crossOrigin" of this name.
        return Value::string(node.dom_attribute(p == "CrossOrigin" ? u"crossorigin" : attribute_of(p)).value_or(u""));
    }
    return animated(node, property);
}

// Takes only what read keeps as an element's own state or as a plain string attribute. Animated
// values are not replaced here; they are changed through their own BaseVal. False leaves the write
// to the caller.
bool write(TreeNode& node, const Property& property, const Value& value) {
    const std::string_view p = property.name;
    if (!is_svg_element(node) || !starts_with(property.declaring_type, kSvg)) return false;
    if (p == "CurrentScale") {
        // Uses the key that read looks up, and changes no attribute.
        object_of(node).properties["svg:CurrentScale"] = value;
        return true;
    }
    if (p == "Type" || p == "CrossOrigin" || p == "Media" || p == "Title") {
        const std::u16string name = p == "CrossOrigin" ? u"crossorigin" : attribute_of(p);
        // As with animated strings, a value that is not a string removes the attribute.
        if (value.kind == Value::Kind::kString) node.dom_set_attribute(name, value.s);
        else node.dom_remove_attribute(name);
        return true;
    }
    return false;
}

// ---- calls ---------------------------------------------------------------

constexpr double kPi = 3.14159265358979323846;

// The length of a shape's outline.
double outline_length(const TreeNode& e) {
    // Reads an attribute of this element as a length in user units, so shapes given in different
    // units can be measured together.
    auto n = [&](const char16_t* name) { return length_of(e, name); };
    const std::u16string& tag = e.dom_name();
    if (tag == u"rect") return 2 * (n(u"width") + n(u"height"));
    if (tag == u"circle") return 2 * kPi * n(u"r");
    if (tag == u"ellipse") {
        const double a = n(u"rx"), b = n(u"ry");
        // Ramanujan's approximation, since an ellipse's perimeter has no simple exact formula.
        // With a = b = r it becomes pi * (6r - 4r), which is the circle's 2 * pi * r.
        return kPi * (3 * (a + b) - std::sqrt((3 * a + b) * (a + 3 * b)));
    }
    // A line from (0, 0) to (3, 4) measures 5.
    if (tag == u"line") return std::hypot(n(u"x2") - n(u"x1"), n(u"y2") - n(u"y1"));
    // Tags without a formula above measure 0, path, polygon and polyline among them.
    return 0;
}

// A new value of one of the data types, made by its type's factory.
Value new_value(const char* name) { return Value::of(kxs::gen::make_object(value_type(name), {})); }

// The bounding box of a shape, from its geometry attributes.
Value bounding_box(const TreeNode& e) {
    auto n = [&](const char16_t* name) { return length_of(e, name); };
    // Tags without a case below keep these zeros, so their box is an empty one at the origin and
    // not null.
    double x = 0, y = 0, w = 0, h = 0;
    const std::u16string& tag = e.dom_name();
    if (tag == u"rect" || tag == u"image" || tag == u"use" || tag == u"foreignObject" || tag == u"svg") {
        x = n(u"x"), y = n(u"y"), w = n(u"width"), h = n(u"height");
    } else if (tag == u"circle" || tag == u"ellipse") {
        // A circle uses its one radius both ways, so the two shapes can share the arithmetic
        // below: cx 50, cy 40 and r 10 give x 40, y 30, width 20 and height 20.
        const double rx = tag == u"circle" ? n(u"r") : n(u"rx"), ry = tag == u"circle" ? n(u"r") : n(u"ry");
        x = n(u"cx") - rx, y = n(u"cy") - ry, w = 2 * rx, h = 2 * ry;
    } else if (tag == u"line") {
        // The end points may come in either order, so the smaller coordinate is the corner and the
        // size is taken without sign: x1 30 and x2 10 give x 10 and width 20.
        x = std::fmin(n(u"x1"), n(u"x2")), y = std::fmin(n(u"y1"), n(u"y2"));
        w = std::fabs(n(u"x2") - n(u"x1")), h = std::fabs(n(u"y2") - n(u"y1"));
    }
    Value box = new_value("SVGRect");
    // The reference stays valid because box holds the object until it is returned.
    GenericObject& rect = *box.object->as_generic();
    put(rect, "X", Value::real(x));
    put(rect, "Y", Value::real(y));
    put(rect, "Width", Value::real(w));
    put(rect, "Height", Value::real(h));
    return box;
}

// The path element's segment factories: the segment class of each, and its
// coordinate properties in the factory's parameter order.
struct SegmentFactory {
    // The end of the class name, after "SVGPathSeg".
    const char* kind;
    std::vector<const char*> coordinates;
};
// std::less<> lets the map be searched with a string_view, without building a string for each
// lookup.
const std::map<std::string, SegmentFactory, std::less<>>& segment_factories() {
    // The order matters, since arguments are matched to these names by position. The end point
    // comes first and the control points after it, unlike in path data, where a curve's end point
    // comes last.
    static const std::map<std::string, SegmentFactory, std::less<>> kFactories = {
        {"ClosePath", {"ClosePath", {}}},
        {"MovetoAbs", {"MovetoAbs", {"X", "Y"}}},
        {"MovetoRel", {"MovetoRel", {"X", "Y"}}},
        {"LinetoAbs", {"LinetoAbs", {"X", "Y"}}},
        {"LinetoRel", {"LinetoRel", {"X", "Y"}}},
        {"CurvetoCubicAbs", {"CurvetoCubicAbs", {"X", "Y", "X1", "Y1", "X2", "Y2"}}},
        {"CurvetoCubicRel", {"CurvetoCubicRel", {"X", "Y", "X1", "Y1", "X2", "Y2"}}},
        {"CurvetoQuadraticAbs", {"CurvetoQuadraticAbs", {"X", "Y", "X1", "Y1"}}},
        {"CurvetoQuadraticRel", {"CurvetoQuadraticRel", {"X", "Y", "X1", "Y1"}}},
        {"ArcAbs", {"ArcAbs", {"X", "Y", "R1", "R2", "Angle", "LargeArcFlag", "SweepFlag"}}},
        {"ArcRel", {"ArcRel", {"X", "Y", "R1", "R2", "Angle", "LargeArcFlag", "SweepFlag"}}},
        {"LinetoHorizontalAbs", {"LinetoHorizontalAbs", {"X"}}},
        {"LinetoHorizontalRel", {"LinetoHorizontalRel", {"X"}}},
        {"LinetoVerticalAbs", {"LinetoVerticalAbs", {"Y"}}},
        {"LinetoVerticalRel", {"LinetoVerticalRel", {"Y"}}},
        {"CurvetoCubicSmoothAbs", {"CurvetoCubicSmoothAbs", {"X", "Y", "X2", "Y2"}}},
        {"CurvetoCubicSmoothRel", {"CurvetoCubicSmoothRel", {"X", "Y", "X2", "Y2"}}},
        {"CurvetoQuadraticSmoothAbs", {"CurvetoQuadraticSmoothAbs", {"X", "Y"}}},
        {"CurvetoQuadraticSmoothRel", {"CurvetoQuadraticSmoothRel", {"X", "Y"}}},
    };
    return kFactories;
}

std::optional<Value> new_segment(std::string_view entry, Args args) {
    constexpr std::string_view kPrefix = "call_000_CreateSVGPathSeg";
    if (!starts_with(entry, kPrefix)) return {};
    // What follows the prefix is the key: "call_000_CreateSVGPathSegArcAbs" looks up "ArcAbs". An
    // unknown ending gives no result, and the caller goes on to the other element calls.
    auto it = segment_factories().find(entry.substr(kPrefix.size()));
    if (it == segment_factories().end()) return {};
    auto segment = kxs::gen::make_object("Korvex.Html.Dom.Svg.Paths.SVGPathSeg" + std::string(it->second.kind), {});
    // Stops at the shorter of the two lists: coordinates without an argument keep what the factory
    // gave them, and extra arguments are ignored. MovetoAbs with 5 and 7 sets X to 5 and Y to 7.
    // The path element itself is not changed.
    for (std::size_t i = 0; i < it->second.coordinates.size() && i < args.size(); ++i)
        put(*segment, it->second.coordinates[i], args[i]);
    return Value::of(segment);
}

void save(TreeNode& document, const Value& target) {
    // The declaration has to be in the text before the tree is serialised into the same string.
    std::u16string text = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    kxs::dom::serialise(document, text, kxs::dom::Markup::kXml);
    kxs::dom::write_saved(target, text);
}

// Called for svg elements only. An empty result is not final: the caller then tries the calls
// shared by all SVG elements.
std::optional<Value> invoke_root(TreeNode& e, std::string_view entry, Args args) {
    GenericObject& self = object_of(e);
    if (entry == "call_000_GetElementById") {
        if (arg(args, 0).kind != Value::Kind::kString) return Value::null();
        std::vector<TreeNodePtr> all;
        // Searches below this svg element only, and the element itself is not a candidate. With
        // duplicate ids the first in document order is returned.
        descendants(e, all);
        for (const TreeNodePtr& d : all)
            if (d->dom_attribute(u"id") == arg(args, 0).s) return d->dom_value();
        return Value::null();
    }
    if (entry == "call_000_PauseAnimations" || entry == "call_000_UnpauseAnimations") {
        // Both calls set the one flag, and the entry's name decides its value.
        self.properties["svg:Paused"] = Value::boolean(entry == "call_000_PauseAnimations");
        return Value::null();
    }
    if (entry == "call_000_AnimationsPaused") return stored(e, "svg:Paused", Value::boolean(false));
    if (entry == "call_000_GetCurrentTime") return stored(e, "svg:Time", Value::real(0));
    if (entry == "call_000_SetCurrentTime") {
        // The clock does not run: GetCurrentTime gives back the last time set here, or 0 before
        // that, whether or not the animations are paused.
        self.properties["svg:Time"] = Value::real(kxs::gen::as_float(arg(args, 0)));
        return Value::null();
    }
    // These calls take nothing from their arguments; each returns a fresh value that is not
    // attached to the element.
    static const std::map<std::string, const char*, std::less<>> kFactories = {
        {"call_000_CreateSVGNumber", "SVGNumber"}, {"call_000_CreateSVGLength", "SVGLength"},
        {"call_000_CreateSVGAngle", "SVGAngle"},   {"call_000_CreateSVGPoint", "SVGPoint"},
        {"call_000_CreateSVGMatrix", "SVGMatrix"}, {"call_000_CreateSVGRect", "SVGRect"},
        {"call_000_CreateSVGTransform", "SVGTransform"},
    };
    auto factory = kFactories.find(entry);
    if (factory != kFactories.end()) return new_value(factory->second);
    if (entry == "call_000_CreateSVGTransformFromMatrix") {
        Value transform = new_value("SVGTransform");
        // Without a matrix object the transform is returned just as its factory made it.
        if (arg(args, 0).kind == Value::Kind::kObject)
            transform.object->as_generic()->invoke("call_000_SetMatrix", args);
        return transform;
    }
    if (entry == "call_000_CreateEvent") {
        if (arg(args, 0).kind != Value::Kind::kString)
            kxs::throw_dotnet("System.ArgumentNullException", u"Value cannot be null.");
        // All the arguments are passed on to the event's factory, not only the type checked above.
        return Value::of(kxs::gen::make_object("Korvex.Html.Dom.Events.Event", args));
    }
    return {};
}

std::optional<Value> invoke(TreeNode& node, std::string_view entry, Args args) {
    if (is_svg_document(node)) {
        // call_000..011_Save: a path or a URL is written, a resource handler
        // only logged.
        if (starts_with(entry, "call_") && entry.size() > 9 && entry.substr(8) == "_Save") {
            const Value& target = arg(args, 0);
            // A handler is recognised by its type name, so only .NET objects can be one; targets
            // of other kinds go on to save.
            const bool handler = target.kind == Value::Kind::kObject &&
                                 target.object->type_name().find("ResourceHandler") != std::string::npos;
            if (!handler) save(node, target);
            return Value::null();
        }
        return {};
    }
    if (!is_svg_element(node)) return {};
    const std::u16string& tag = node.dom_name();
    // The calls of the tag come first; those it does not answer fall through to the general ones
    // below.
    if (tag == u"svg")
        if (auto v = invoke_root(node, entry, args)) return v;
    if (tag == u"path")
        if (auto v = new_segment(entry, args)) return v;
    // Open to every SVG element, with 0 for those that have no outline formula.
    if (entry == "call_000_GetTotalLength") return Value::real(static_cast<float>(outline_length(node)));
    if (entry == "call_000_GetBBox") return bounding_box(node);
    // A new matrix on every call, as its factory makes it; the element's transform is not read.
    if (entry == "call_000_GetCTM" || entry == "call_000_GetScreenCTM") return new_value("SVGMatrix");
    // The distance argument is not read, so the point is the same for any length.
    if (entry == "call_000_GetPointAtLength") return new_value("SVGPoint");
    if (entry == "call_000_GetNumberOfChars")
        return Value::integer(static_cast<std::int64_t>(descendant_text(node).size()));
    if (tag == u"marker" && entry == "call_000_SetOrientToAuto") {
        node.dom_set_attribute(u"orient", u"auto");
        return Value::null();
    }
    if (tag == u"marker" && entry == "call_000_SetOrientToAngle") {
        auto* angle = arg(args, 0).kind == Value::Kind::kObject ? arg(args, 0).object->as_generic() : nullptr;
        // Thrown before the attribute is written, so a bad argument leaves the marker's
        // orientation alone.
        if (angle == nullptr) kxs::throw_dotnet("System.ArgumentNullException", u"Value cannot be null.");
        // The angle is copied as text and not kept; changing the object afterwards does not turn
        // the marker.
        auto text = angle->read(Property{"ValueAsString", {}, nullptr});
        node.dom_set_attribute(u"orient", text && text->kind == Value::Kind::kString ? text->s : u"0");
        return Value::null();
    }
    return {};
}

// A new document holds its root element in the SVG namespace, and records
// where it was loaded from.
void constructed(TreeNode& document, Args args) {
    // The namespace is set as an ordinary xmlns attribute on the element just inserted, besides
    // being the namespace URI given to the hooks.
    document.dom_insert_element(u"svg", 0)->dom_set_attribute(u"xmlns", kSvgNamespace);
    kxs::dom::record_address(document, args);
}

// The SVG exception keeps the code it was made with.
class SvgException : public GenericObject {
public:
    SvgException(std::string type, std::uint64_t code) : GenericObject(std::move(type)), code(code) {}
    std::uint64_t code;
    std::optional<Value> read(const Property& p) override {
        // Answered from the field and not from the stored properties; other names are left
        // unanswered.
        if (p.name == "Code") return Value::unsigned_integer(code);
        return {};
    }
};
std::shared_ptr<GenericObject> new_exception(const std::string& type, Args args) {
    // Made without arguments, the code is 0, the same number as SVG_WRONG_TYPE_ERR.
    return std::make_shared<SvgException>(type, args.empty() ? 0 : kxs::gen::as_uint(args[0]));
}

// The class constants, with the values of the SVG object model.
struct Constant {
    // Given without the namespace, which svg_type adds at registration.
    const char* type;
    const char* name;
    std::uint64_t value;
};
// Numbering starts again at 0 for each group, and one class may hold several groups, as
// SVGMarkerElement does. A value therefore means something only together with its group's name.
const Constant kConstants[] = {
    {"SVGException", "SVG_WRONG_TYPE_ERR", 0},
    {"SVGException", "SVG_INVALID_VALUE_ERR", 1},
    {"SVGException", "SVG_MATRIX_NOT_INVERTABLE", 2},
    {"SVGGradientElement", "SVG_SPREADMETHOD_UNKNOWN", 0},
    {"SVGGradientElement", "SVG_SPREADMETHOD_PAD", 1},
    {"SVGGradientElement", "SVG_SPREADMETHOD_REFLECT", 2},
    {"SVGGradientElement", "SVG_SPREADMETHOD_REPEAT", 3},
    {"SVGMarkerElement", "SVG_MARKERUNITS_UNKNOWN", 0},
    {"SVGMarkerElement", "SVG_MARKERUNITS_USERSPACEONUSE", 1},
    {"SVGMarkerElement", "SVG_MARKERUNITS_STROKEWIDTH", 2},
    {"SVGMarkerElement", "SVG_MARKER_ORIENT_UNKNOWN", 0},
    {"SVGMarkerElement", "SVG_MARKER_ORIENT_AUTO", 1},
    {"SVGMarkerElement", "SVG_MARKER_ORIENT_ANGLE", 2},
    {"SVGTextContentElement", "LENGTHADJUST_UNKNOWN", 0},
    {"SVGTextContentElement", "LENGTHADJUST_SPACING", 1},
    {"SVGTextContentElement", "LENGTHADJUST_SPACINGANDGLYPHS", 2},
    {"SVGTextPathElement", "TEXTPATH_METHODTYPE_UNKNOWN", 0},
    {"SVGTextPathElement", "TEXTPATH_METHODTYPE_ALIGN", 1},
    {"SVGTextPathElement", "TEXTPATH_METHODTYPE_STRETCH", 2},
    {"SVGTextPathElement", "TEXTPATH_SPACINGTYPE_UNKNOWN", 0},
    {"SVGTextPathElement", "TEXTPATH_SPACINGTYPE_AUTO", 1},
    {"SVGTextPathElement", "TEXTPATH_SPACINGTYPE_EXACT", 2},
    {"SVGComponentTransferFunctionElement", "SVG_FECOMPONENTTRANSFER_TYPE_UNKNOWN", 0},
    {"SVGComponentTransferFunctionElement", "SVG_FECOMPONENTTRANSFER_TYPE_IDENTITY", 1},
    {"SVGComponentTransferFunctionElement", "SVG_FECOMPONENTTRANSFER_TYPE_TABLE", 2},
    {"SVGComponentTransferFunctionElement", "SVG_FECOMPONENTTRANSFER_TYPE_DISCRETE", 3},
    {"SVGComponentTransferFunctionElement", "SVG_FECOMPONENTTRANSFER_TYPE_LINEAR", 4},
    {"SVGComponentTransferFunctionElement", "SVG_FECOMPONENTTRANSFER_TYPE_GAMMA", 5},
};

bool register_library() {
    // The hooks are filled in completely before they are handed over. They tie the functions above
    // to the DOM library, which calls them for its nodes.
    kxs::dom::DocumentHooks hooks;
    hooks.document_type = kSvgDocument;
    hooks.namespace_uri = kSvgNamespace;
    hooks.keeps_case = true;
    hooks.markup = kxs::dom::Markup::kXml;
    hooks.element_type = &element_type;
    hooks.read = &read;
    hooks.write = &write;
    hooks.invoke = &invoke;
    hooks.constructed = &constructed;
    kxs::dom::add_document_hooks(hooks);
    kxs::gen::behaviour(kSvgDocument).factory(&kxs::dom::new_document);
    kxs::gen::behaviour(svg_type("SVGException")).factory(&new_exception);
    // Several rows name the same class, so its behaviour is looked up again for each and gains one
    // constant at a time.
    for (const Constant& c : kConstants)
        kxs::gen::behaviour(svg_type(c.type)).constant(c.name, Value::unsigned_integer(c.value));
    return true;
}

// The variable exists for the side effect of its initialiser, which registers the library during
// static initialisation. The order across source files is not fixed by the language, so the
// registration must not rely on another file's having run.
const bool kRegistered = register_library();

}  // namespace
