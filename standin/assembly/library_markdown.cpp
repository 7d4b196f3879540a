// The stand-in library's Markdown syntax trees (a toy, not a Markdown engine).
//
// The parser splits a text into lines and makes of them ATX headings
// ("# title"), blank lines, "-" list items, fenced code ("```" to "```") and
// paragraphs (every other run of lines). Every node keeps the exact text it
// came from, split between its own text, its children and its leading and
// trailing trivia (whitespace nodes), so that writing a tree back gives the
// text it was parsed from. Nodes navigate and edit their children; a writer
// writes nodes' text to a file or, through raw I/O, to a Python stream.
// Source texts hold their characters and give sub-texts and strings by
// span; a reader walks one a character at a time. A parsed tree's tokens
// name the source text the tree was parsed from.
// Spans are values of start and length, equal and ordered as .NET's are; a
// node's span covers its own text and its children, without its trivia.
// The node model is library_markdown.h's; the other Markdown units build on it.
#include "library_markdown.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "collections.h"
#include "file_paths.h"
#include "generic_collections.h"
#include "kxs_runtime.h"

namespace kxs::md {

using gen::arg;
using gen::Args;
using gen::GenericObject;
using gen::Property;
using gen::Value;

// The prefix plus a short name gives the full type name. `make` builds nodes with it, and
// `continue_paragraph` compares `type_name()` against it, so both must go through here to agree.
std::string syntax_type(std::string_view name) { return std::string(KXS_MD_SYNTAX).append(name); }

// Without a dot, `rfind` gives npos, and npos + 1 wraps to 0, so the whole name comes back
// unchanged.
std::string short_name(std::string_view type) { return std::string(type.substr(type.rfind('.') + 1)); }

// A value of any kind but string, not just null, is refused as a null argument under the name
// given; an empty string passes.
std::u16string string_arg(Args args, std::size_t index, std::string_view name) {
    const Value& v = arg(args, index);
    if (v.kind != Value::Kind::kString) kxs::throw_argument_null(kxs::utf8_to_u16(std::string(name)));
    return v.s;
}

void throw_out_of_range() {
    kxs::throw_dotnet("System.ArgumentOutOfRangeException",
                      u"Specified argument was out of the range of valid values.");
}

// Takes start and length as they are. The range check is done by `span_of` and `new_span`, so
// build spans through them when the numbers come from a caller.
Span::Span(std::string type, std::int64_t start, std::int64_t length)
    : GenericObject(std::move(type)), start(start), length(length) {}

// The end is derived and exclusive: start 2 and length 3 give End 5.
std::optional<Value> Span::read(const Property& property) {
    if (property.name == "Start") return Value::integer(start);
    if (property.name == "End") return Value::integer(start + length);
    if (property.name == "Length") return Value::integer(length);
    return {};
}
// Compares the numbers only; the type name plays no part.
bool Span::equals(const Object& other) const {
    auto* span = dynamic_cast<const Span*>(&other);
    return span != nullptr && span->start == start && span->length == length;
}
// Computed in 64 bits and then cut to 32, so large spans may collide, but equal spans give equal
// hashes. Start 2 and length 3 give 2 * 31 + 3 = 65.
std::int32_t Span::hash_code() const { return static_cast<std::int32_t>(start * 31 + length); }
// Written half-open: start 2 and length 3 give "[2..5)".
std::optional<std::u16string> Span::to_string() const {
    return kxs::utf8_to_u16("[" + std::to_string(start) + ".." + std::to_string(start + length) + ")");
}

// The checked way to make a span: the static span methods below all end here, so a negative start
// or length computed by them is refused in one place.
Value span_of(std::int64_t start, std::int64_t length) {
    if (start < 0 || length < 0) throw_out_of_range();
    return Value::of(std::make_shared<Span>(kSpan, start, length));
}

// The reference points into the object that the argument holds, so it must not be used after the
// arguments are gone. Null and foreign objects both raise an argument exception.
const Span& span_arg(Args args, std::size_t index) {
    const Value& v = arg(args, index);
    auto* span = v.kind == Value::Kind::kObject ? dynamic_cast<Span*>(v.object.get()) : nullptr;
    if (span == nullptr) kxs::throw_dotnet("System.ArgumentException", u"Not a text span.");
    return *span;
}

namespace {

// Fewer than two arguments give the default value, the empty span at 0. Unlike `span_of`, the span
// keeps the type name it was asked for, which is why the range check is repeated here.
std::shared_ptr<GenericObject> new_span(const std::string& type, Args args) {
    if (args.size() < 2) return std::make_shared<Span>(type, 0, 0);
    const std::int64_t start = gen::as_int(arg(args, 0)), length = gen::as_int(arg(args, 1));
    if (start < 0 || length < 0)
        kxs::throw_dotnet("System.ArgumentOutOfRangeException",
                          u"Specified argument was out of the range of valid values.");
    return std::make_shared<Span>(type, start, length);
}

// Serves both overloads of CreateEmpty: without an argument the span is at 0, with one it is at
// that position.
std::optional<Value> span_empty(const std::shared_ptr<GenericObject>&, Args args) {
    return span_of(args.empty() ? 0 : gen::as_int(arg(args, 0)), 0);
}
std::optional<Value> span_create(const std::shared_ptr<GenericObject>&, Args args) {
    return span_of(gen::as_int(arg(args, 0)), gen::as_int(arg(args, 1)));
}
// An end before the start makes the length negative, which `span_of` refuses: start 5 and end 3
// would give -2.
std::optional<Value> span_from_start_end(const std::shared_ptr<GenericObject>&, Args args) {
    const std::int64_t start = gen::as_int(arg(args, 0));
    return span_of(start, gen::as_int(arg(args, 1)) - start);
}
// The smallest span that covers both, in either order and with any gap between them: [2..4) and
// [6..9) give start 2 and length 9 - 2 = 7, which is [2..9).
std::optional<Value> span_combine(const std::shared_ptr<GenericObject>&, Args args) {
    const Span& a = span_arg(args, 0);
    const Span& b = span_arg(args, 1);
    const std::int64_t start = std::min(a.start, b.start);
    return span_of(start, std::max(a.start + a.length, b.start + b.length) - start);
}
// With a receiver that is not a Span, this and the two methods below give an empty optional, which
// is no result at all, as opposed to a null value.
std::optional<Value> span_is_empty(const std::shared_ptr<GenericObject>& self, Args) {
    auto* span = dynamic_cast<Span*>(self.get());
    if (span == nullptr) return {};
    return Value::boolean(span->length == 0);
}
// Orders by start and, for equal starts, by length, so 0 comes out exactly when `equals` holds.
std::optional<Value> span_compare(const std::shared_ptr<GenericObject>& self, Args args) {
    auto* span = dynamic_cast<Span*>(self.get());
    if (span == nullptr) return {};
    const Span& other = span_arg(args, 0);
    if (span->start != other.start) return Value::integer(span->start < other.start ? -1 : 1);
    if (span->length != other.length) return Value::integer(span->length < other.length ? -1 : 1);
    return Value::integer(0);
}
// An argument that is not an object, null included, compares unequal here instead of raising as
// `span_arg` does.
std::optional<Value> span_equals(const std::shared_ptr<GenericObject>& self, Args args) {
    auto* span = dynamic_cast<Span*>(self.get());
    if (span == nullptr) return {};
    const Value& v = arg(args, 0);
    return Value::boolean(v.kind == Value::Kind::kObject && span->equals(*v.object));
}

}  // namespace

namespace {

// One line of a source text: a value, equal when it is the same line of
// the same text.
class TextLine : public GenericObject {
public:
    TextLine(std::string type, std::shared_ptr<Source> source, std::int64_t number, std::int64_t start,
             std::int64_t end, std::int64_t line_break)
        : GenericObject(std::move(type)), source(std::move(source)), number(number), start(start),
          end(end), line_break(line_break) {}
    std::shared_ptr<Source> source;  // null for the default value
    // `end` leaves out the line break and `line_break` is that break's length (0, 1 or 2), so the
    // next line begins at `end + line_break`.
    std::int64_t number, start, end, line_break;

    std::optional<Value> read(const Property& property) override {
        if (property.name == "Text") return Value::of(source);
        if (property.name == "LineNumber") return Value::integer(number);
        if (property.name == "Start") return Value::integer(start);
        if (property.name == "End") return Value::integer(end);
        if (property.name == "LineBreakLength") return Value::integer(line_break);
        return {};
    }
    bool equals(const Object& other) const override {
        auto* line = dynamic_cast<const TextLine*>(&other);
        // The source is compared by identity: the same line of two separate Source objects is
        // unequal even when their characters are the same.
        return line != nullptr && line->source == source && line->number == number && line->start == start &&
               line->end == end && line->line_break == line_break;
    }
    // The source and the end are left out; lines that are equal still share number and start, so
    // they hash alike.
    std::int32_t hash_code() const override { return static_cast<std::int32_t>(number * 31 + start); }
    std::optional<std::u16string> to_string() const override {
        // The default value has no source to cut from and reads as an empty string.
        if (!source) return std::u16string();
        return source->text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
    }
};

std::shared_ptr<GenericObject> new_text_line(const std::string& type, Args) {
    return std::make_shared<TextLine>(type, nullptr, 0, 0, 0, 0);
}

// The lines of a text: .NET's generic list of TextLine, which Python reads
// and edits through the list protocol.
class TextLines : public GenericObject {
public:
    // The list starts empty; `lines_of` fills it.
    explicit TextLines(std::shared_ptr<Source> source)
        : GenericObject(kTextLines), source(std::move(source)), items(generic::new_collection(kTextLineTag, "list")) {}
    std::shared_ptr<Source> source;
    std::shared_ptr<generic::Collection> items;
    // Hands out the list itself, not a copy, so edits made through it are seen by `invoke` below.
    std::shared_ptr<Object> collection() override { return items; }

    // The number of the line that holds the character at `position` (the
    // text's end is in the last line).
    std::optional<Value> invoke(std::string_view entry, Args args) override {
        if (entry != "call_000_IndexOf") return {};
        const std::int64_t position = gen::as_int(arg(args, 0));
        // The position just past the last character is allowed, hence `>` and not `>=`.
        if (position < 0 || position > static_cast<std::int64_t>(source->text.size())) throw_out_of_range();
        std::int64_t number = 0;
        // The list can be edited from outside, so the search walks it and passes over entries that
        // are not lines of this very source, instead of trusting the order of starts.
        for (const auto& item : items->items) {
            auto* line = dynamic_cast<TextLine*>(item.object.get());
            if (line != nullptr && line->source == source && position >= line->start &&
                position < line->end + line->line_break)
                return Value::integer(line->number);
            ++number;
        }
        // Reached for the text's end, which no line holds because the last one has no break. In
        // "ab\ncd" position 5 passes both lines, `number` is 2 and the answer is 1.
        return Value::integer(number - 1);
    }
};

}  // namespace

// Builds a new list on each call, so editing one list changes neither the source nor a list read
// later. "\n", "\r" and "\r\n" all end a line here, whereas the parser's `split_lines` breaks at
// "\n" only.
Value lines_of(const std::shared_ptr<Source>& source) {
    auto lines = std::make_shared<TextLines>(source);
    const std::u16string& text = source->text;
    const std::int64_t size = static_cast<std::int64_t>(text.size());
    std::int64_t start = 0, number = 0;
    for (std::int64_t at = 0; at < size; ++at) {
        if (text[at] != u'\n' && text[at] != u'\r') continue;
        const std::int64_t line_break = text[at] == u'\r' && at + 1 < size && text[at + 1] == u'\n' ? 2 : 1;
        lines->items->items.push_back(
            generic::item_of(Value::of(std::make_shared<TextLine>(kTextLine, source, number++, start, at, line_break))));
        // Steps over the "\n" of a pair, which would otherwise end a second, empty line.
        at += line_break - 1;
        start = at + 1;
    }
    // The rest of the text is a line even when it is empty, so an empty text has one line and a
    // text that ends with a break has an empty last line.
    lines->items->items.push_back(
        generic::item_of(Value::of(std::make_shared<TextLine>(kTextLine, source, number, start, size, 0))));
    return Value::of(lines);
}

// The encoding is only a name kept beside the text and passed on to sub-texts; the characters are
// not converted by it.
Source::Source(std::u16string text, std::u16string encoding)
    : GenericObject(kSource), text(std::move(text)), encoding(std::move(encoding)) {}

std::optional<Value> Source::read(const Property& property) {
    if (property.name == "Length") return Value::integer(static_cast<std::int64_t>(text.size()));
    if (property.name == "Encoding") return Value::string(encoding);
    if (property.name == "Span") return span_of(0, static_cast<std::int64_t>(text.size()));
    // The lines share ownership of this source, so the source itself must be held by a shared
    // pointer.
    if (property.name == "Lines") return lines_of(shared_from_this());
    return {};
}
// Gives 2 for an index past the end, leaving `out` untouched, and 0 when the item was set.
std::optional<int> Source::item(std::uint64_t index, Value& out) {
    if (index >= text.size()) return 2;
    out = Value::integer(text[index]);  // the item crosses as one UTF-16 unit
    return 0;
}
// The common check for the methods that cut text. A start equal to the size with length 0 is valid
// and gives an empty string; a negative length, such as one computed from a start past the end, is
// refused.
std::u16string Source::range(std::int64_t start, std::int64_t length) const {
    if (start < 0 || length < 0 || start + length > static_cast<std::int64_t>(text.size()))
        throw_out_of_range();
    return text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(length));
}
void Source::copy_to(std::int64_t source_index, const Value& destination, std::int64_t destination_index,
                     std::int64_t count) const {
    auto* array = destination.kind == Value::Kind::kObject
                      ? dynamic_cast<generic::Collection*>(destination.object.get()) : nullptr;
    if (array == nullptr) kxs::throw_argument_null(u"destination");
    // The source range and then the destination range are checked before the first element is
    // written, so a refused call leaves the array as it was. The array is not grown: it must
    // already have room for `count` items.
    const std::u16string part = range(source_index, count);
    if (destination_index < 0 || destination_index + count > static_cast<std::int64_t>(array->items.size()))
        throw_out_of_range();
    // The characters go into the array; a Python list given for it gets
    // them back.
    for (std::size_t i = 0; i < part.size(); ++i) {
        // One element per UTF-16 unit, so a character outside the basic plane fills two elements.
        generic::Item item;
        item.kind = generic::Item::Kind::kString;
        item.text = part.substr(i, 1);
        array->fill(static_cast<std::size_t>(destination_index) + i, item,
                    [&] { return kxs::make_py_str(part.substr(i, 1)); });
    }
}

std::optional<Value> Source::invoke(std::string_view entry, Args args) {
    const std::int64_t size = static_cast<std::int64_t>(text.size());
    // Sub-texts are new sources with their own copy of the characters, under this source's
    // encoding name.
    auto sub = [this](std::u16string part) {
        return Value::of(std::make_shared<Source>(std::move(part), encoding));
    };
    if (entry == "call_000_GetText") return sub(text);
    if (entry == "call_001_GetText") {
        const Span& span = span_arg(args, 0);
        return sub(range(span.start, span.length));
    }
    if (entry == "call_002_GetText") {
        const std::int64_t start = gen::as_int(arg(args, 0));
        // A start past the end makes `size - start` negative, and `range` turns that into the
        // out-of-range exception; the ToString overload below relies on the same.
        return sub(range(start, size - start));
    }
    if (entry == "call_000_ToString") {
        const std::int64_t start = gen::as_int(arg(args, 0));
        return Value::string(range(start, size - start));
    }
    if (entry == "call_001_ToString")
        return Value::string(range(gen::as_int(arg(args, 0)), gen::as_int(arg(args, 1))));
    if (entry == "call_002_ToString") {
        const Span& span = span_arg(args, 0);
        return Value::string(range(span.start, span.length));
    }
    if (entry == "call_000_CopyTo") {
        copy_to(gen::as_int(arg(args, 0)), arg(args, 1), gen::as_int(arg(args, 2)), gen::as_int(arg(args, 3)));
        // A null value means the call was handled and has nothing to return; the empty optional at
        // the end means the entry is not known here.
        return Value::null();
    }
    return {};
}

// Null and objects of another type are both reported as a null source. The result shares
// ownership, so a reader can keep it beyond the call.
std::shared_ptr<Source> source_arg(Args args, std::size_t index) {
    const Value& v = arg(args, index);
    auto source = v.kind == Value::Kind::kObject ? std::dynamic_pointer_cast<Source>(v.object) : nullptr;
    if (!source) kxs::throw_argument_null(u"source");
    return source;
}

namespace {

// Text that arrives as a string has no encoding of its own, so it is labelled utf-8.
std::optional<Value> source_from_text(const std::shared_ptr<GenericObject>&, Args args) {
    return Value::of(std::make_shared<Source>(string_arg(args, 0, "text"), u"utf-8"));
}
std::optional<Value> source_from_encoded(const std::shared_ptr<GenericObject>&, Args args) {
    return Value::of(std::make_shared<Source>(string_arg(args, 0, "text"), string_arg(args, 1, "encoding")));
}
// The texts of a sequence of source texts, one after the other.
std::optional<Value> source_from_parts(const std::shared_ptr<GenericObject>&, Args args) {
    const Value& v = arg(args, 0);
    auto* parts = v.kind == Value::Kind::kObject ? dynamic_cast<kxs::generic::Collection*>(v.object.get())
                                                 : nullptr;
    if (parts == nullptr) kxs::throw_argument_null(u"source");
    std::u16string text;
    for (const auto& item : parts->items) {
        // One element that is not a source fails the whole call; nothing has been made by then.
        auto* part = dynamic_cast<Source*>(item.object.get());
        if (part == nullptr) kxs::throw_argument_null(u"source");
        text += part->text;
    }
    // The joined text is labelled utf-8, whatever encodings the parts name.
    return Value::of(std::make_shared<Source>(std::move(text), u"utf-8"));
}

}  // namespace

// The source must not be null, because `at` and `invoke` use it unchecked; `new_reader` sees to
// that by refusing a null argument or supplying an empty text.
Reader::Reader(std::string type, std::shared_ptr<Source> source)
    : GenericObject(std::move(type)), source(std::move(source)) {}

// Positions before the start or past the end read as NUL, so peeking needs no check by the caller.
// A NUL that really stands in the text reads the same; compare Position with the length to tell
// them apart.
char16_t Reader::at(std::int64_t index) const {
    return index >= 0 && index < static_cast<std::int64_t>(source->text.size())
               ? source->text[static_cast<std::size_t>(index)] : u'\0';
}
std::optional<Value> Reader::read(const Property& property) {
    if (property.name == "Source") return Value::of(source);
    if (property.name == "Position") return Value::integer(position);
    return {};
}
// The moves keep `position` between 0 and the text's size. Advance and Back stop at the ends,
// while Reset refuses a position outside them.
std::optional<Value> Reader::invoke(std::string_view entry, Args args) {
    const std::int64_t size = static_cast<std::int64_t>(source->text.size());
    if (entry == "call_000_Advance") position = std::min(position + 1, size);
    else if (entry == "call_001_Advance")
        position = std::max<std::int64_t>(0, std::min(position + gen::as_int(arg(args, 0)), size));
    else if (entry == "call_000_Peek") return Value::character(at(position));
    else if (entry == "call_001_Peek") return Value::character(at(position + gen::as_int(arg(args, 0))));
    else if (entry == "call_000_Next") {
        // The character is read before the move. At the end this gives NUL and the position stays.
        const char16_t c = at(position);
        position = std::min(position + 1, size);
        return Value::character(c);
    } else if (entry == "call_000_Back") position = std::max<std::int64_t>(0, position - 1);
    else if (entry == "call_000_Reset") {
        const std::int64_t index = gen::as_int(arg(args, 0));
        if (index < 0 || index > size) throw_out_of_range();
        position = index;
    } else if (entry == "call_000_GetLineReader" || entry == "call_001_GetLineReader") {
        // A second reader over the same source, starting here with a position of its own: moving
        // it does not move this one. It is not confined to the current line.
        auto line = std::make_shared<Reader>(type_name(), source);
        line->position = position;
        return Value::of(line);
    } else {
        return {};
    }
    return Value::null();
}

namespace {

// A reader made without a constructor (a default result) reads an empty text.
std::shared_ptr<GenericObject> new_reader(const std::string& type, Args args) {
    if (args.empty()) return std::make_shared<Reader>(type, std::make_shared<Source>(u"", u"utf-8"));
    return std::make_shared<Reader>(type, source_arg(args, 0));
}

}  // namespace

// The nodes are kept in a collection and not in a plain vector, so the list protocol and the C++
// code work on the same items.
Trivia::Trivia(std::string type)
    : GenericObject(std::move(type)), items(generic::new_collection(kWhitespaceTag, "list")) {}

// A fresh vector of shared pointers, so a caller can loop over it while the list changes. Items
// that are not nodes are left out.
std::vector<NodePtr> Trivia::nodes() const {
    std::vector<NodePtr> out;
    for (const auto& item : items->items)
        if (auto node = std::dynamic_pointer_cast<Node>(item.object)) out.push_back(std::move(node));
    return out;
}
// `changed()` follows the edit made directly on the items, as it does in `continue_paragraph`
// after the clearing; keep the two together.
void Trivia::add(NodePtr node) {
    items->items.push_back(generic::item_of(Value::of(std::move(node))));
    items->changed();
}

// Both trivia lists exist from the start, so the rest of the code uses them without a null check.
Node::Node(std::string type)
    : GenericObject(std::move(type)), leading(std::make_shared<Trivia>()), trailing(std::make_shared<Trivia>()) {}

// Leading trivia, own text, children and trailing trivia follow in source order. Writing back
// exactly rests on each character being in just one of these places: "# Hi\n" is the "#" token, "
// " as trivia, the inline text "Hi" and "\n" as the heading's trailing trivia.
std::u16string Node::full_text() const {
    std::u16string text = leading->text() + own;
    for (const auto& c : children) text += c->full_text();
    return text + trailing->text();
}
// Looks for the same object, not for equal text, and gives -1 when it is not there.
std::ptrdiff_t Node::index_of(const Node* child) const {
    for (std::size_t i = 0; i < children.size(); ++i)
        if (children[i].get() == child) return static_cast<std::ptrdiff_t>(i);
    return -1;
}

std::u16string Trivia::text() const {
    std::u16string out;
    // Whitespace is a leaf: its own text only (so a node put into its own
    // trivia through the list protocol writes once, without recursion).
    for (const auto& n : nodes()) out += n->own;
    return out;
}

// Gives null for everything that is not a node, so the caller decides whether that is an error.
std::shared_ptr<Node> node_of(const Value& v) {
    return v.kind == Value::Kind::kObject ? std::dynamic_pointer_cast<Node>(v.object) : nullptr;
}

// The node comes back without a parent or children, and its span is not set; `place` does that
// when the tree is complete.
NodePtr make(std::string_view type, std::u16string own) {
    auto node = std::make_shared<Node>(syntax_type(type));
    node->own = std::move(own);
    return node;
}

// Adds nothing for an empty text, so callers can pass a line end or a run of blanks without
// testing it, and no empty whitespace nodes appear.
void add_whitespace(Trivia& trivia, std::u16string text) {
    if (text.empty()) return;
    auto ws = std::make_shared<Node>(kWhitespace);
    ws->own = std::move(text);
    trivia.add(std::move(ws));
}

// Sets both directions of the link and appends at the end. It does not take the child out of an
// earlier parent: for a node that may have one, call `detach` first, or the old parent goes on
// listing it.
void adopt(const std::shared_ptr<Node>& parent, const std::shared_ptr<Node>& child) {
    child->parent = parent;
    parent->children.push_back(child);
}

namespace {

// One line's text without its end, and the end ("\n", "\r\n" or "").
struct Line {
    std::u16string body, end;
};

// Bodies and ends joined in order give the text again. Only "\n" ends a line, so a lone "\r" stays
// in the body. A text that ends with "\n" gets no extra empty line, and an empty text gives no
// lines.
std::vector<Line> split_lines(const std::u16string& text) {
    std::vector<Line> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t nl = text.find(u'\n', start);
        Line line;
        if (nl == std::u16string::npos) {
            line.body = text.substr(start);
            start = text.size();
        } else {
            std::size_t body_end = nl;
            // The "\r" goes into the end, so "a\r\n" gives "a" and "\r\n". The test against
            // `start` keeps an empty line from looking at the character before it.
            if (body_end > start && text[body_end - 1] == u'\r') --body_end;
            line.body = text.substr(start, body_end - start);
            line.end = text.substr(body_end, nl + 1 - body_end);
            start = nl + 1;
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

// True for an empty string as well.
bool blank(const std::u16string& s) {
    return std::all_of(s.begin(), s.end(), [](char16_t c) { return c == u' ' || c == u'\t'; });
}
// `compare` clamps to the string's length, so a string shorter than the prefix is simply unequal.
bool starts_with(const std::u16string& s, const std::u16string& prefix) {
    return s.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

// Places the node at `at` of the source: its span, then its trivia's and
// its children's; returns where the text after the node begins.
std::int64_t place(Node& node, std::int64_t at) {
    // Whitespace nodes are leaves: they advance the position by their own text, matching what
    // `Trivia::text` writes.
    auto place_trivia = [&at](const Trivia& trivia) {
        for (const auto& w : trivia.nodes()) {
            w->start = at;
            w->length = static_cast<std::int64_t>(w->own.size());
            at += w->length;
        }
    };
    place_trivia(*node.leading);
    // The start is taken after the leading trivia and the length before the trailing trivia, so a
    // node's own trivia lies outside its span while its children's trivia lies inside. For "#
    // Hi\n" the heading has start 0 and length 4, and the final "\n" is placed at 4.
    node.start = at;
    at += static_cast<std::int64_t>(node.own.size());
    for (const auto& c : node.children) at = place(*c, at);
    node.length = at - node.start;
    place_trivia(*node.trailing);
    return at;
}

// Strips blanks and tabs only; a line end would stay. The parameter is a copy, so the caller's
// string is untouched.
std::u16string trimmed(std::u16string s) {
    while (!s.empty() && (s.front() == u' ' || s.front() == u'\t')) s.erase(0, 1);
    while (!s.empty() && (s.back() == u' ' || s.back() == u'\t')) s.pop_back();
    return s;
}

namespace {

// The nodes of one line of inline text: its leading blanks as the first
// node's leading trivia, the line end as the last node's trailing trivia
// (a hard break, two blanks or a backslash before the end, keeps it).
std::vector<NodePtr> line_nodes(const std::u16string& body, const std::u16string& end) {
    // The blanks are split off first and put back as trivia below, so `inline_nodes` sees text
    // that starts with its first real character.
    std::size_t lead = 0;
    while (lead < body.size() && (body[lead] == u' ' || body[lead] == u'\t')) ++lead;
    std::u16string text = body.substr(lead);
    std::u16string breaking;
    // A hard break needs a line end after it. Headings pass an empty end, and so does a last line
    // without "\n", so trailing blanks or a backslash there stay in the text.
    if (!end.empty()) {
        std::size_t spaces = 0;
        while (spaces < text.size() && text[text.size() - 1 - spaces] == u' ') ++spaces;
        // The whole run of blanks becomes the break's token, not just two: "foo   " before "\n"
        // gives the text "foo" and a token of three blanks.
        if (spaces >= 2) breaking = text.substr(text.size() - spaces);
        else if (!text.empty() && text.back() == u'\\') breaking = u"\\";
        text.resize(text.size() - breaking.size());
    }
    std::vector<NodePtr> nodes = inline_nodes(text);
    // The trivia below needs a first and a last node to hang on, so a line without inline content
    // gets an empty text node.
    if (nodes.empty()) nodes.push_back(make("TextSyntaxNode"));
    add_whitespace(*nodes.front()->leading, body.substr(0, lead));
    if (!breaking.empty()) {
        // The blanks or the backslash are the break's child token and the line end is its trailing
        // trivia, so both are written back. Value repeats the line end for callers to read.
        auto hard = make("HardBreakSyntaxNode");
        auto tag = make("MarkdownSyntaxToken", breaking);
        adopt(hard, tag);
        hard->fields["GetBreakingTag"] = Value::of(tag);
        hard->fields["Value"] = Value::string(end);
        add_whitespace(*hard->trailing, end);
        nodes.push_back(hard);
    } else {
        add_whitespace(*nodes.back()->trailing, end);
    }
    return nodes;
}

void adopt_all(const NodePtr& parent, const std::vector<NodePtr>& children) {
    for (const auto& c : children) adopt(parent, c);
}

// A paragraph that goes on: the line end of its last line becomes a soft break.
void continue_paragraph(const NodePtr& paragraph) {
    if (paragraph->children.empty()) return;
    const NodePtr& last = paragraph->children.back();
    // A hard break already stands for the line end, so a soft break after it would count the same
    // end twice.
    if (last->type_name() == syntax_type("HardBreakSyntaxNode")) return;
    const std::u16string end = last->trailing->text();
    if (end.empty()) return;
    // The line end is moved, not copied: it leaves the trivia and becomes the soft break's own
    // text, so the full text stays the same.
    last->trailing->items->items.clear();
    last->trailing->items->changed();
    auto soft = make("SoftBreakSyntaxNode", end);
    soft->fields["Value"] = Value::string(end);
    // `last` refers into the children, which this append may reallocate; it must not be used from
    // here on.
    adopt(paragraph, soft);
}

// Blanks may stand anywhere among the characters, but a tab or another character fails the line.
// "- - -" has three dashes and passes for 3; "--" does not.
bool all_of_char(const std::u16string& s, char16_t c, std::size_t at_least) {
    std::size_t n = 0;
    for (char16_t x : s) {
        if (x == c) ++n;
        else if (x != u' ') return false;
    }
    return n >= at_least;
}

// The three characters cannot be mixed: "*-*" fails each of the tests.
bool thematic(const std::u16string& body) {
    return all_of_char(body, u'*', 3) || all_of_char(body, u'-', 3) || all_of_char(body, u'_', 3);
}

// "- ", "* ", "+ " (or the marker alone): the marker; none for another line.
std::u16string bullet(const std::u16string& body) {
    // Only the first character is looked at, so an indented marker does not count. "-x" is not a
    // marker either, since a blank or the line's end must follow.
    if (body.empty() || (body[0] != u'-' && body[0] != u'*' && body[0] != u'+')) return {};
    if (body.size() == 1 || body[1] == u' ') return body.substr(0, 1);
    return {};
}

// "12. " or "3) ": the number's length; 0 for another line.
std::size_t ordinal(const std::u16string& body) {
    // At most nine digits are taken, so a longer number meets a digit where the delimiter should
    // be and gives 0. This also keeps the later conversion of the number in range.
    std::size_t n = 0;
    while (n < body.size() && n < 9 && body[n] >= u'0' && body[n] <= u'9') ++n;
    if (n == 0 || n >= body.size() || (body[n] != u'.' && body[n] != u')')) return 0;
    // The delimiter must end the line or be followed by a blank: "12. x" gives 2 and "3)" gives 1,
    // but "1.5" gives 0.
    return n + 1 < body.size() && body[n + 1] != u' ' ? 0 : n;
}

// Both a dash and a pipe are required, so "---" alone is left to the heading and thematic break
// rules, while "|:--|---|" passes.
bool delimiter_line(const std::u16string& body) {
    bool dash = false, pipe = false;
    for (char16_t c : body) {
        if (c == u'-') dash = true;
        else if (c == u'|') pipe = true;
        else if (c != u':' && c != u' ') return false;
    }
    return dash && pipe;
}

// A table row: its cells (or delimiters) between the pipes, the pipes as tokens.
NodePtr table_row(const Line& line, bool delimiters) {
    auto row = make("TableRowSyntaxNode");
    std::u16string cell;
    // Ends the cell gathered so far. An empty one makes no node, so "||" is just two pipe tokens,
    // while blanks count as content: "| a |" gives a pipe, " a " and a pipe.
    auto flush = [&] {
        if (cell.empty()) return;
        adopt(row, make(delimiters ? "TableDelimiterSyntaxNode" : "TableCellSyntaxNode", cell));
        cell.clear();
    };
    for (char16_t c : line.body) {
        if (c == u'|') {
            flush();
            adopt(row, make("MarkdownSyntaxToken", u"|"));
        } else {
            cell += c;
        }
    }
    // A row need not end with a pipe; what follows the last one is still a cell.
    flush();
    add_whitespace(*row->trailing, line.end);
    return row;
}

// "[label]: destination" with an optional "title"; none for another line.
NodePtr link_definition(const Line& line) {
    const std::u16string& b = line.body;
    if (b.empty() || b[0] != u'[') return nullptr;
    const std::size_t close = b.find(u"]:");
    // The label must not be empty: in "[]:" the bracket closes at 1 and the line is refused.
    if (close == std::u16string::npos || close < 2) return nullptr;
    // `gap` remembers where the blanks begin, so they can become the destination's leading trivia.
    // In `[a]: /u "T"` the bracket closes at 2, the gap is at 4, and the destination runs from 5
    // to 7.
    std::size_t at = close + 2, gap = at;
    while (at < b.size() && b[at] == u' ') ++at;
    std::size_t dest_end = b.find(u' ', at);
    if (dest_end == std::u16string::npos) dest_end = b.size();
    // A label with nothing after it is no definition.
    if (dest_end == at) return nullptr;
    std::u16string title, title_gap;
    bool has_title = false;
    if (dest_end < b.size()) {
        std::size_t t = dest_end;
        while (t < b.size() && b[t] == u' ') ++t;
        const std::u16string rest = b.substr(t);
        // What follows the destination must be one title in double quotes that reaches the line's
        // end. Otherwise the line is refused as a whole and the parser goes on to its later cases.
        if (rest.size() < 2 || rest.front() != u'"' || rest.back() != u'"') return nullptr;
        title_gap = b.substr(dest_end, t - dest_end);
        title = rest.substr(1, rest.size() - 2);
        has_title = true;
    }
    auto node = make("LinkReferenceDefinitionSyntaxNode");
    auto label = make("TextSyntaxNode", b.substr(1, close - 1));
    auto destination = make("LinkDestinationSyntaxNode");
    const std::u16string dest = b.substr(at, dest_end - at);
    adopt(destination, make("TextSyntaxNode", dest));
    add_whitespace(*destination->leading, b.substr(gap, at - gap));
    destination->fields["GetValue"] = Value::string(dest);
    adopt_all(node, {make("MarkdownSyntaxToken", u"["), label, make("MarkdownSyntaxToken", u"]:"), destination});
    // The fields name the same nodes that were adopted as children, so reaching a part by field or
    // by navigation gives one object.
    node->fields["GetLabel"] = Value::of(label);
    node->fields["GetDestination"] = Value::of(destination);
    // Set even without a title, so the field is present on each definition; a title found below
    // overwrites it.
    node->fields["GetTitle"] = Value::null();
    if (has_title) {
        auto t = make("LinkTitleSyntaxNode");
        add_whitespace(*t->leading, title_gap);
        adopt_all(t, {make("MarkdownSyntaxToken", u"\""), make("TextSyntaxNode", title),
                      make("MarkdownSyntaxToken", u"\"")});
        t->fields["GetValue"] = Value::string(title);
        adopt(node, t);
        node->fields["GetTitle"] = Value::of(t);
    }
    add_whitespace(*node->trailing, line.end);
    return node;
}

// Replaces `old` among its parent's children by `node` (`old` by value: it
// may be the very element that is overwritten).
void replace_in_parent(NodePtr old, const NodePtr& node) {
    // `old` must have a parent that lists it; neither is checked. Its children stay with it, and
    // the caller moves them if they are wanted.
    auto parent = old->parent.lock();
    const std::ptrdiff_t at = parent->index_of(old.get());
    parent->children[static_cast<std::size_t>(at)] = node;
    node->parent = parent;
    old->parent.reset();
}

}  // namespace

// Goes through the lines once. Each line extends an open block or starts a new one, and the order
// of the tests below decides between readings that both fit, so moving a branch changes how texts
// are parsed.
std::shared_ptr<Node> parse_text(const std::u16string& source) {
    auto tree = std::make_shared<Node>(kTree);
    tree->source = std::make_shared<Source>(source, u"utf-8");
    const std::vector<Line> lines = split_lines(source);
    // The blocks that the next line may still extend; null means that no such block is open. A
    // branch that starts another kind of block has to reset `paragraph`, or later text would join
    // the old one.
    NodePtr paragraph, list, quote, table;
    std::u16string list_kind;  // the open list's marker, or "1." / "1)" for an ordered one
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        const std::u16string& body = line.body;
        const std::u16string mark = bullet(body);
        const std::size_t number = mark.empty() ? ordinal(body) : 0;
        // Ordered items are told apart by their delimiter, not their number: "12. x" gives "1.",
        // so it goes on a list begun with "3." but not one begun with "3)".
        std::u16string kind = !mark.empty() ? mark : number ? u"1" + body.substr(number, 1) : u"";
        // "* * *" starts like a list item but is a thematic break; clearing the kind keeps it out
        // of the list branch.
        if (!mark.empty() && thematic(body)) kind.clear();
        // Text without a marker has an empty kind, so it closes the list too.
        if (kind != list_kind) list.reset();
        // Done before the branches, so that whichever one takes the line, a later ">" line starts
        // a new quote.
        if (body.empty() || body[0] != u'>') quote.reset();
        if (table && body.find(u'|') == std::u16string::npos) table.reset();
        // Must stay ahead of the branches that read `body[0]`, since it takes the empty lines. A
        // quote or table needs no reset here: the two checks above have already closed it.
        if (blank(body)) {
            paragraph.reset();
            list.reset();
            adopt(tree, make("EmptyLineSyntaxNode", body + line.end));
        } else if (table) {
            // Tested before the other blocks, so while a table is open a line with a pipe is a row
            // even if it begins with "#" or "-".
            adopt(table, table_row(line, false));
        } else if (starts_with(body, u"#")) {
            paragraph.reset();
            std::size_t level = 0;
            while (level < body.size() && body[level] == u'#') ++level;
            auto heading = make("AtxHeadingSyntaxNode");
            auto opening = make("MarkdownSyntaxToken", body.substr(0, level));
            adopt(heading, opening);
            // The line end is withheld from the inline nodes and put on the heading itself, so a
            // heading's text cannot end in a hard break.
            adopt_all(heading, line_nodes(body.substr(level), {}));
            add_whitespace(*heading->trailing, line.end);
            heading->fields["GetOpeningTag"] = Value::of(opening);
            heading->fields["GetClosingTag"] = Value::null();
            adopt(tree, heading);
        } else if (starts_with(body, u"```")) {
            paragraph.reset();
            auto fence = make("FencedCodeBlockSyntaxNode");
            // The token is the whole opening line with its info text and line end. GetInfo below
            // is only a trimmed copy for reading.
            auto opening = make("MarkdownSyntaxToken", body + line.end);
            adopt(fence, opening);
            std::u16string content;
            std::size_t j = i + 1;
            // Runs to the next line that begins with three backticks, or to the end of the text.
            // The lines between are taken as they are, whatever they look like.
            for (; j < lines.size() && !starts_with(lines[j].body, u"```"); ++j)
                content += lines[j].body + lines[j].end;
            if (!content.empty()) adopt(fence, make("MarkdownSyntaxToken", content));
            // Stays null when the text ends before a closing fence.
            NodePtr closing;
            if (j < lines.size()) {
                closing = make("MarkdownSyntaxToken", lines[j].body + lines[j].end);
                adopt(fence, closing);
            }
            fence->fields["GetOpeningTag"] = Value::of(opening);
            fence->fields["GetClosingTag"] = Value::of(closing);
            fence->fields["GetInfo"] = Value::string(trimmed(body.substr(3)));
            fence->fields["GetContent"] = Value::string(content);
            // The loop's own step then goes past the closing line. Without one, `j` is the number
            // of lines and the loop ends.
            i = j;
            adopt(tree, fence);
        } else if (paragraph && (all_of_char(body, u'=', 1) || all_of_char(body, u'-', 3))) {
            // The paragraph above was a heading's text.
            auto heading = make("SetextHeadingSyntaxNode");
            // The heading takes the paragraph's place among the tree's children. This branch
            // stands before the thematic break, so "---" under a paragraph makes a heading and
            // elsewhere a break.
            replace_in_parent(paragraph, heading);
            for (auto& child : paragraph->children) adopt(heading, child);
            // `adopt` has set the children's new parent but left them listed here; clearing the
            // list leaves them with one owner.
            paragraph->children.clear();
            adopt(heading, make("MarkdownSyntaxToken", body + line.end));
            // The branch lets through only a line of "=" or one of "-", so one "=" is enough to
            // tell level 1 from level 2.
            heading->fields["Level"] = Value::integer(body.find(u'=') != std::u16string::npos ? 1 : 2);
            paragraph.reset();
        } else if (thematic(body)) {
            paragraph.reset();
            adopt(tree, make("ThematicBreakSyntaxNode", body + line.end));
        } else if (body[0] == u'>') {
            paragraph.reset();
            // Successive ">" lines share one quote, each adding its own ">" token and a paragraph
            // of its own. The blank after ">" becomes leading trivia of the paragraph's first
            // node.
            if (!quote) {
                quote = make("BlockQuoteSyntaxNode");
                adopt(tree, quote);
            }
            adopt(quote, make("MarkdownSyntaxToken", u">"));
            auto inner = make("ParagraphSyntaxNode");
            adopt_all(inner, line_nodes(body.substr(1), line.end));
            adopt(quote, inner);
        } else if (!kind.empty()) {
            paragraph.reset();
            if (!list) {
                list = make(number ? "OrderedListSyntaxNode" : "UnorderedListSyntaxNode");
                list->fields["IsTight"] = Value::boolean(true);
                if (number) {
                    // The first item's number as written. `ordinal` lets through one to nine
                    // digits, so the conversion cannot overflow.
                    list->fields["GetStart"] = Value::integer(std::stoll(kxs::u16_to_utf8(body.substr(0, number))));
                    list->fields["GetDelimiter"] = Value::string(body.substr(number, 1));
                } else {
                    list->fields["GetMarker"] = Value::string(mark);
                }
                // Recorded only when a list is opened; the check at the top of the loop compares
                // the following lines with it.
                list_kind = kind;
                adopt(tree, list);
            }
            // Where the text after the marker begins: for "12. x" the number takes 2 and the
            // delimiter 1, which makes 3. For a marker alone this is the line's length, and the
            // cuts below give empty strings.
            std::size_t rest = number ? number + 1 : 1;
            NodePtr marker;
            if (number) {
                marker = make("OrderedListItemMarker", body.substr(0, rest));
                // The number as written in the text, not the item's place in the list.
                marker->fields["GetIndex"] = Value::integer(std::stoll(kxs::u16_to_utf8(body.substr(0, number))));
                marker->fields["GetDelimiter"] = Value::string(body.substr(number, 1));
            } else {
                marker = make("UnorderedListItemMarker", mark);
            }
            NodePtr task;
            const std::u16string box = body.substr(rest, 4);
            // Only unordered items can be tasks. In "- [x] do" the rest starts at 1, the box is "
            // [x]" and the item's text begins at 5 with " do".
            if (!number && (box == u" [ ]" || box == u" [x]" || box == u" [X]")) {
                task = make("TaskListItemMarker", box.substr(1));
                // The blank before the bracket goes into trivia, so the marker's own text is just
                // the box.
                add_whitespace(*task->leading, u" ");
                // Index 2 is the character between the brackets, because `box` still has its blank
                // in front.
                task->fields["IsChecked"] = Value::boolean(box[2] != u' ');
                rest += 4;
            }
            auto item = make(task ? "TaskListItemSyntaxNode" : "ListItemSyntaxNode");
            item->fields["IsTight"] = Value::boolean(true);
            item->fields["GetMarker"] = Value::of(marker);
            if (task) item->fields["IsChecked"] = task->fields["IsChecked"];
            adopt(item, marker);
            if (task) adopt(item, task);
            auto inner = make("ParagraphSyntaxNode");
            adopt_all(inner, line_nodes(body.substr(rest), line.end));
            adopt(item, inner);
            adopt(list, item);
        } else if (!paragraph && body.find(u'|') != std::u16string::npos && i + 1 < lines.size() &&
                   delimiter_line(lines[i + 1].body)) {
            table = make("TableSyntaxNode");
            adopt(table, table_row(line, false));
            // Takes the delimiter line as well, so the loop goes on with the first row after it.
            // The branch's condition has made sure that the line exists.
            adopt(table, table_row(lines[++i], true));
            adopt(tree, table);
        } else if (NodePtr definition = paragraph ? nullptr : link_definition(line)) {
            // Tried only when no paragraph is open; inside one, the same line is ordinary text.
            adopt(tree, definition);
        } else if (!paragraph && body.size() > 1 && body[0] == u'<' && body[1] < 0x80 && std::isalpha(body[1])) {
            // `isalpha` is defined only for values that fit an unsigned char, hence the test
            // against 0x80 before it. A fragment is one line; the next line is judged anew.
            adopt(tree, make("HTMLFragmentSyntax", body + line.end));
        } else if (!paragraph && starts_with(body, u"    ")) {
            auto code = make("IndentedCodeBlockSyntaxNode");
            std::u16string content;
            std::size_t j = i;
            for (; j < lines.size() && starts_with(lines[j].body, u"    "); ++j) {
                // The own text keeps the indent so that the tree writes back exactly, while the
                // content drops the four blanks: "    x\n" is kept whole and read as "x\n".
                code->own += lines[j].body + lines[j].end;
                content += lines[j].body.substr(4) + lines[j].end;
            }
            code->fields["GetContent"] = Value::string(content);
            // The first line has already matched, so `j` is at least `i + 1`. Going back one lets
            // the loop's step land on the first line that is not code.
            i = j - 1;
            adopt(tree, code);
        } else {
            if (!paragraph) {
                paragraph = make("ParagraphSyntaxNode");
                adopt(tree, paragraph);
            } else {
                // The break is made only now, when another line is known to follow, so the
                // paragraph's last line keeps its end as trivia.
                continue_paragraph(paragraph);
            }
            adopt_all(paragraph, line_nodes(body, line.end));
        }
    }
    // Positions depend on all the text before a node, so they are set once, when the tree is
    // complete. The child edits below do not set them again.
    place(*tree, 0);
    return tree;
}

// The owning tree: the root above the node, when that root is a tree.
std::shared_ptr<Node> tree_of(std::shared_ptr<Node> node) {
    while (auto up = node->parent.lock()) node = up;
    // A node that was detached, or never put into a tree, has some other root and gives null.
    return node->type_name() == kTree ? node : nullptr;
}

NodeList::NodeList(std::string type) : GenericObject(std::move(type)) {}

std::optional<std::vector<Value>> NodeList::elements() {
    std::vector<Value> out;
    for (const auto& n : nodes) out.push_back(Value::of(n));
    return out;
}
std::optional<Value> NodeList::read(const Property& property) {
    if (property.name == "Count") return Value::integer(static_cast<std::int64_t>(nodes.size()));
    return {};
}
std::optional<Value> NodeList::invoke(std::string_view entry, Args args) {
    if (entry != "call_000_Get") return {};
    const std::int64_t index = gen::as_int(arg(args, 0));
    // An index outside the list raises here, while `trivia_get` answers the same case with null.
    if (index < 0 || index >= static_cast<std::int64_t>(nodes.size()))
        kxs::throw_dotnet("System.ArgumentOutOfRangeException",
                          u"Index was out of range. Must be non-negative and less than the size of the collection.");
    return Value::of(nodes[static_cast<std::size_t>(index)]);
}

// Tells null from an object that is not a node of this library, each with its own exception. With
// `may_be_null`, null comes back as a null pointer for the caller to handle.
NodePtr node_arg(Args args, std::size_t index, bool may_be_null) {
    const Value& v = arg(args, index);
    auto node = node_of(v);
    if (!node && !(may_be_null && v.kind == Value::Kind::kNull)) {
        if (v.kind == Value::Kind::kNull)
            kxs::throw_dotnet("System.ArgumentNullException", u"Value cannot be null.");
        kxs::throw_dotnet("System.ArgumentException", u"The node was not made by this library.");
    }
    return node;
}

// The pointer is taken by value: a reference could be the very element that is erased. A node
// without a parent is left as it is.
void detach(NodePtr node) {
    if (auto old = node->parent.lock()) {
        const std::ptrdiff_t at = old->index_of(node.get());
        if (at >= 0) old->children.erase(old->children.begin() + at);
    }
    node->parent.reset();
}

// Starts at the parent itself, so putting a node into itself is refused as well. Call it before
// `detach`, so that a refusal leaves the tree as it was.
void refuse_cycle(const std::shared_ptr<Node>& parent, const std::shared_ptr<Node>& node) {
    for (auto up = parent; up; up = up->parent.lock())
        if (up == node)
            kxs::throw_dotnet("System.InvalidOperationException",
                              u"A node cannot be inserted below itself.");
}

// `index_of` for callers that require the child to be there: it raises instead of giving -1.
std::ptrdiff_t child_index(const std::shared_ptr<Node>& parent, const std::shared_ptr<Node>& child) {
    const std::ptrdiff_t at = parent->index_of(child.get());
    if (at < 0)
        kxs::throw_dotnet("System.ArgumentException", u"The node is not a child of this node.");
    return at;
}

namespace {

std::optional<Value> trivia_get(const std::shared_ptr<GenericObject>& self, Args args) {
    auto* trivia = dynamic_cast<Trivia*>(self.get());
    if (trivia == nullptr) return {};
    const std::int64_t index = gen::as_int(arg(args, 0));
    const auto& items = trivia->items->items;
    if (index < 0 || index >= static_cast<std::int64_t>(items.size())) return Value::null();
    return Value::of(items[static_cast<std::size_t>(index)].object);
}

std::shared_ptr<GenericObject> new_trivia(const std::string& type, Args) {
    return std::make_shared<Trivia>(type);
}
std::shared_ptr<GenericObject> new_tree(const std::string& type, Args) {
    return std::make_shared<Node>(type);
}

// Navigation of any node the library made.
std::optional<Value> navigate(GenericObject& self, const Property& property) {
    auto* node = dynamic_cast<Node*>(&self);
    if (node == nullptr) return {};
    const std::string_view p = property.name;
    // The link to the parent does not keep it alive: this is null for a root and also once the
    // parent is gone.
    if (p == "Parent") return Value::of(node->parent.lock());
    if (p == "FirstChild")
        return node->children.empty() ? Value::null() : Value::of(node->children.front());
    if (p == "LastChild")
        return node->children.empty() ? Value::null() : Value::of(node->children.back());
    if (p == "PreviousSibling" || p == "NextSibling") {
        auto parent = node->parent.lock();
        if (!parent) return Value::null();
        // Before the first child this gives -1 and after the last one the size; the next line
        // turns both into null.
        const std::ptrdiff_t at = parent->index_of(node) + (p == "NextSibling" ? 1 : -1);
        if (at < 0 || at >= static_cast<std::ptrdiff_t>(parent->children.size())) return Value::null();
        return Value::of(parent->children[static_cast<std::size_t>(at)]);
    }
    // The node's own text only, without children or trivia, so a node whose text lies in its
    // children gives an empty string; `full_text` gathers it all.
    if (p == "Text") return Value::string(node->own);
    if (p == "Span") return span_of(node->start, node->length);
    if (p == "Source") {
        // The parser stores the source on the tree alone, so the answer comes from the root that
        // the node hangs from now and changes when the node is moved.
        const Node* root = node;
        while (auto up = root->parent.lock()) root = up.get();
        return Value::of(root->source);
    }
    return {};
}

std::optional<Value> child_nodes(const std::shared_ptr<Node>& self, Args) {
    auto list = std::make_shared<NodeList>(kNodeList);
    // The list is filled with a copy of the children, so editing the tree while going through it
    // does not disturb the list.
    list->nodes = self->children;
    return Value::of(list);
}
std::optional<Value> syntax_tree(const std::shared_ptr<Node>& self, Args) {
    return Value::of(tree_of(self));
}
std::optional<Value> leading(const std::shared_ptr<Node>& self, Args) {
    return Value::of(self->leading);
}
std::optional<Value> trailing(const std::shared_ptr<Node>& self, Args) {
    return Value::of(self->trailing);
}
std::optional<Value> append_child(const std::shared_ptr<Node>& self, Args args) {
    auto node = node_arg(args, 0);
    // Checked before the node leaves its old place. A node that is already a child of this one is
    // moved to the end.
    refuse_cycle(self, node);
    detach(node);
    adopt(self, node);
    return Value::of(node);
}
std::optional<Value> remove_child(const std::shared_ptr<Node>& self, Args args) {
    auto child = node_arg(args, 0);
    // Called only for its exception: `detach` alone would take a node out of whatever parent it
    // has.
    child_index(self, child);
    detach(child);
    return Value::of(child);
}
std::optional<Value> replace_child(const std::shared_ptr<Node>& self, Args args) {
    auto node = node_arg(args, 0);
    auto child = node_arg(args, 1);
    // Both this check and the one for cycles come before the first change, so a refused call
    // leaves both trees as they were.
    child_index(self, child);
    // Without this, `detach` would take the child out and the second lookup would raise.
    if (node == child) return Value::of(child);
    refuse_cycle(self, node);
    detach(node);
    // Looked up again because `detach` may have moved it: with children a, b, c, replacing c by a
    // first removes a, and c goes from 2 to 1. The result is b, a.
    const std::ptrdiff_t at = child_index(self, child);
    self->children[static_cast<std::size_t>(at)] = node;
    node->parent = self;
    child->parent.reset();
    return Value::of(child);
}
std::optional<Value> insert_before(const std::shared_ptr<Node>& self, Args args) {
    auto node = node_arg(args, 0);
    auto child = node_arg(args, 1, true);
    if (child) child_index(self, child);
    // Inserting a node before itself changes nothing; going on would detach it and then fail to
    // find it.
    if (node == child) return Value::of(node);
    refuse_cycle(self, node);
    detach(node);
    // A null child means the end of the list. The place is worked out after `detach`, since taking
    // out an earlier sibling shifts it.
    const std::ptrdiff_t at = child ? child_index(self, child)
                                    : static_cast<std::ptrdiff_t>(self->children.size());
    self->children.insert(self->children.begin() + at, node);
    node->parent = self;
    return Value::of(node);
}
std::optional<Value> accept(const std::shared_ptr<Node>& self, Args args) {
    return accept_visitor(*self, args);
}
std::optional<Value> full_text(const std::shared_ptr<Node>& self, Args) {
    return Value::string(self->full_text());
}

// A writer over a file or a Python stream; disposing it closes it.
class Writer : public GenericObject {
public:
    explicit Writer(std::string type) : GenericObject(std::move(type)) {}
    // Decides where the text goes: with a stream, `path` is not used.
    std::shared_ptr<void> stream;  // a Python file object, or null
    std::string path;
    bool disposed = false;

    // Turns the text into UTF-8 and then writes it to the stream, or appends it to the file.
    void write_text(const std::u16string& text) {
        if (disposed)
            kxs::throw_dotnet("System.ObjectDisposedException", u"Cannot write to a closed TextWriter.");
        const std::string bytes = kxs::u16_to_utf8(text);
        if (stream) {
            // The stream's write is Python code, which may dispose this
            // writer: the loop holds the stream, and a writer disposed on the
            // way writes no more.
            const std::shared_ptr<void> held = stream;
            const kxs::col::PyStreamView view(static_cast<kxs::PyObj>(held.get()));
            std::size_t done = 0;
            while (done < bytes.size()) {
                // The stream may take fewer bytes than offered, so the loop goes on from `done`. A
                // count of zero or less raises, as the loop could otherwise go on for ever.
                const std::int32_t n = view.write(reinterpret_cast<const std::uint8_t*>(bytes.data()) + done,
                                                  static_cast<std::int32_t>(bytes.size() - done));
                if (n <= 0) kxs::throw_dotnet("System.IO.IOException", u"The stream took no bytes.");
                done += static_cast<std::size_t>(n);
                // A writer disposed during the last write has lost nothing, so this raises only
                // while bytes remain.
                if (disposed && done < bytes.size())
                    kxs::throw_dotnet("System.ObjectDisposedException", u"Cannot write to a closed TextWriter.");
            }
            return;
        }
        // The file is opened to append for each write and closed again on return, so it is not
        // held open between writes. Emptying an old file is the business of whoever makes the
        // writer.
        std::ofstream out(path, std::ios::binary | std::ios::app);
        if (!out || !(out << bytes))
            kxs::throw_dotnet("System.IO.IOException", kxs::utf8_to_u16("cannot write " + path));
    }
    // Disposed before the flush, which is Python code that may dispose the
    // writer again, as .NET's writer is disposed even when its flush fails.
    void dispose() override {
        if (disposed) return;
        disposed = true;
        // The reference moves into a local, so it is dropped on leaving even if the flush raises.
        // For a path there is nothing to do, since each write closes its file.
        const std::shared_ptr<void> held = std::move(stream);
        if (held) kxs::col::PyStreamView(static_cast<kxs::PyObj>(held.get())).flush();
    }
};

// The empty path is refused before `file_path` turns the string into the path that is opened.
std::string path_arg(Args args, std::size_t index) {
    const std::u16string path = string_arg(args, index, "path");
    if (path.empty()) kxs::throw_dotnet("System.ArgumentException", u"The path is empty. (Parameter 'path')");
    return kxs::lib::file_path(path);
}

std::shared_ptr<void> stream_arg(Args args, std::size_t index) {
    const Value& v = arg(args, index);
    if (v.kind == Value::Kind::kNull) kxs::throw_argument_null(u"stream");
    if (v.py == nullptr)
        kxs::throw_dotnet("System.NotSupportedException", u"Only Python streams are read and written here.");
    // The writer keeps the stream beyond the call: a reference of its own.
    kxs::py_incref(v.py);
    // The deleter gives back the reference taken just above, so the two stay paired however many
    // copies are made.
    return std::shared_ptr<void>(v.py, [](void* p) { kxs::py_release(static_cast<kxs::PyObj>(p)); });
}

// (stream), (path), (path, append).
std::shared_ptr<GenericObject> new_writer(const std::string& type, Args args) {
    auto writer = std::make_shared<Writer>(type);
    if (args.empty()) return writer;
    // A single argument that is not a string is taken as the stream; `stream_arg` raises if it is
    // not one.
    if (args.size() == 1 && arg(args, 0).kind != Value::Kind::kString) {
        writer->stream = stream_arg(args, 0);
        return writer;
    }
    writer->path = path_arg(args, 0);
    const bool append = args.size() > 1 && gen::as_bool(arg(args, 1));
    // Opened at once, so that the file exists and a bad path is reported even if nothing is ever
    // written. Without the append flag the old content is dropped here, once; later writes add to
    // the file.
    std::ofstream out(writer->path, std::ios::binary | (append ? std::ios::app : std::ios::trunc));
    if (!out) kxs::throw_dotnet("System.IO.IOException", kxs::utf8_to_u16("cannot open " + writer->path));
    return writer;
}

std::optional<Value> write_to(const std::shared_ptr<Node>& self, Args args) {
    const Value& v = arg(args, 0);
    auto* writer = v.kind == Value::Kind::kObject ? dynamic_cast<Writer*>(v.object.get()) : nullptr;
    if (writer == nullptr) kxs::throw_argument_null(u"writer");
    // The writer is neither flushed nor disposed, so several nodes can be written to it one after
    // the other.
    writer->write_text(self->full_text());
    return Value::null();
}

std::optional<Value> save_path(const std::shared_ptr<Node>& self, Args args) {
    Writer writer(kWriter);
    writer.path = path_arg(args, 0);
    // The temporary stream empties or creates the file and closes it at the end of the statement.
    // `write_text` only appends, so without this the old content would stay in front.
    std::ofstream(writer.path, std::ios::binary | std::ios::trunc);
    writer.write_text(self->full_text());
    return Value::null();
}
std::optional<Value> save_stream(const std::shared_ptr<Node>& self, Args args) {
    // The writer lives for this call only; it is not disposed, so the stream is left open for the
    // caller.
    Writer writer(kWriter);
    writer.stream = stream_arg(args, 0);
    writer.write_text(self->full_text());
    return Value::null();
}

// Reads until the stream gives no more bytes, and decodes only then: a character of several bytes
// may be split between two chunks, and decoding each chunk alone would break it.
std::u16string read_stream(const std::shared_ptr<void>& stream) {
    kxs::col::PyStreamView view(static_cast<kxs::PyObj>(stream.get()));
    std::string bytes;
    std::uint8_t buffer[4096];
    for (;;) {
        const std::int32_t n = view.read(buffer, static_cast<std::int32_t>(sizeof buffer));
        if (n <= 0) break;
        bytes.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(n));
    }
    return kxs::utf8_to_u16(bytes);
}

std::optional<Value> parse_stream(const std::shared_ptr<GenericObject>&, Args args) {
    return Value::of(parse_text(read_stream(stream_arg(args, 0))));
}
std::optional<Value> parse_content(const std::shared_ptr<GenericObject>&, Args args) {
    // A null content is refused as a null argument; an empty string parses to a tree without
    // children.
    return Value::of(parse_text(string_arg(args, 0, "content")));
}
std::optional<Value> parse_file(const std::shared_ptr<GenericObject>&, Args args) {
    const std::string path = path_arg(args, 0);
    // Binary mode keeps "\r\n" as it stands in the file; translated line ends would make the
    // written tree differ from the file.
    std::ifstream in(path, std::ios::binary);
    // A file that exists but cannot be opened is reported in the same way as a missing one.
    if (!in)
        kxs::throw_dotnet("System.IO.FileNotFoundException",
                          kxs::utf8_to_u16("Could not find file '" + path + "'."));
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Value::of(parse_text(kxs::utf8_to_u16(bytes)));
}

// The constant exists for its initializer: a chain of comma expressions that registers each type's
// handlers when the program's statics are set up, and ends in true. The number in an entry name
// picks the overload, so call_000_Parse takes a stream and call_001_Parse a string. A property
// given to `navigate` needs a branch there under the same name.
const bool kRegistered = (gen::behaviour(kNode)
                              .read("Parent", &navigate)
                              .read("FirstChild", &navigate)
                              .read("LastChild", &navigate)
                              .read("PreviousSibling", &navigate)
                              .read("NextSibling", &navigate)
                              .method("call_000_GetSyntaxTree", &on_node<&syntax_tree>)
                              .method("call_000_ChildNodes", &on_node<&child_nodes>)
                              .method("call_000_GetLeadingTrivia", &on_node<&leading>)
                              .method("call_000_GetTrailingTrivia", &on_node<&trailing>)
                              .method("call_000_AppendChild", &on_node<&append_child>)
                              .method("call_000_RemoveChild", &on_node<&remove_child>)
                              .method("call_000_ReplaceChild", &on_node<&replace_child>)
                              .method("call_000_InsertBefore", &on_node<&insert_before>)
                              .method("call_000_Accept", &on_node<&accept>)
                              .method("call_000_WriteTo", &on_node<&write_to>),
                          gen::behaviour(KXS_MD_SYNTAX "ParagraphSyntaxNode")
                              .method("call_000_GetContent", &on_node<&child_nodes>),
                          gen::behaviour(KXS_MD_SYNTAX "BlockProxy").method("call_000_WriteTo", &on_node<&write_to>),
                          gen::behaviour(KXS_MD_SYNTAX "InlineProxy").method("call_000_WriteTo", &on_node<&write_to>),
                          gen::behaviour(kToken)
                              .read("Text", &navigate)
                              .read("Span", &navigate)
                              .read("Source", &navigate)
                              .method("call_000_GetFullText", &on_node<&full_text>),
                          gen::behaviour(kTree)
                              .factory(&new_tree)
                              .method("call_000_Accept", &on_node<&accept>)
                              .method("call_000_Save", &on_node<&save_path>)
                              .method("call_001_Save", &on_node<&save_stream>),
                          gen::behaviour(kTrivia)
                              .factory(&new_trivia)
                              .method("call_000_Get", &trivia_get),
                          gen::behaviour(kWriter).factory(&new_writer),
                          gen::behaviour(kSource)
                              .method("call_000_From", &source_from_text)
                              .method("call_001_From", &source_from_encoded)
                              .method("call_002_From", &source_from_parts),
                          gen::behaviour(kReader).factory(&new_reader),
                          gen::behaviour(kTextLine).factory(&new_text_line),
                          gen::behaviour(kSpan)
                              .factory(&new_span)
                              .method("call_000_CreateEmpty", &span_empty)
                              .method("call_001_CreateEmpty", &span_empty)
                              .method("call_000_IsEmpty", &span_is_empty)
                              .method("call_000_Combine", &span_combine)
                              .method("call_000_Create", &span_create)
                              .method("call_000_CreateFromStartEnd", &span_from_start_end)
                              .method("call_000_CompareTo", &span_compare)
                              .method("call_000_Equals", &span_equals),
                          gen::behaviour(kParser)
                              .method("call_000_Parse", &parse_stream)
                              .method("call_001_Parse", &parse_content)
                              .method("call_000_ParseFile", &parse_file),
                          true);

}  // namespace
}  // namespace kxs::md
