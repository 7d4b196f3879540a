// The stand-in library's rendering types.
//
// A test double of the .NET objects behind korvex.html.rendering, without a
// layout engine: an output device records the drawing calls made on it (by
// Python through any of its proxies, or by a renderer) and, at Flush and at
// Dispose, writes what it recorded since its last document as a marker
// document:
//
//     KXS-RENDER pdf
//     pages 1
//     BeginDocument
//     BeginPage
//     FillText Hello
//     EndPage
//     EndDocument
//
// to its target: a file path (created at the first document, appended to
// after it), a .NET stream, a Python stream (through the raw I/O callbacks;
// the device holds it with a reference of its own until it goes) or a stream
// provider (its GetStream for "document" and the format's extension). A
// renderer (or a document's RenderTo) walks each source onto its device (onto no
// device it draws nothing): a document gives one page with a FillText per
// text node, a stream one page with a FillText of its length. The options,
// page setup and graphic contexts are property bags (the PDF options hold no
// encryption until one is set, an encryption object holds its constructor's
// values); an MHTML options object
// answers ShouldRenderAttachment from what was selected and excluded;
// MhtmlAttachments lists two canned attachments of any stream; a text info
// holds three glyphs, and glyphs compare and hash by value.
#include <algorithm>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "collections.h"
#include "file_paths.h"
#include "generic_collections.h"
#include "generic_model.h"
#include "kxs_runtime.h"
#include "stream_values.h"
#include "library_dom.h"

namespace {

using kxs::gen::arg;
using kxs::gen::Args;
using kxs::gen::GenericObject;
using kxs::gen::Property;
using kxs::gen::Value;

constexpr char kRendering[] = "Korvex.Html.Rendering.";
constexpr char kStreamType[] = "System.IO.Stream";
constexpr char kStringTag[] = "CBE911FC";
constexpr char kGlyphTag[] = "9B8C7EC1";
constexpr char kAttachmentTag[] = "E0C94ECD";

bool is_stream(const Value& v) {
    return v.kind == Value::Kind::kPython ||
           (v.kind == Value::Kind::kObject && kxs::is_assignable_to(v.object->type_name(), kStreamType));
}

using kxs::lib::write_stream;

// An output device: its format, its target and the calls since its last
// document.
class RenderDevice : public GenericObject {
public:
    RenderDevice(std::string type, Args args) : GenericObject(std::move(type)) {
        const std::string name = type_name();
        format_ = name.find(".Pdf.") != std::string::npos     ? "pdf"
                  : name.find(".Xps.") != std::string::npos   ? "xps"
                  : name.find(".Doc.") != std::string::npos   ? "docx"
                                                              : "png";
        // (target) or (options, target); a device made without a constructor
        // (a default result) has no target and writes nothing.
        if (args.empty()) return;
        if (args.size() == 2 && arg(args, 0).kind == Value::Kind::kObject)
            properties["Options"] = arg(args, 0);
        const Value& target = arg(args, args.size() - 1);
        switch (target.kind) {
            case Value::Kind::kString: path_ = kxs::lib::file_path(target.s); break;
            case Value::Kind::kPython: python_ = kxs::col::Item::python(target.py); break;
            case Value::Kind::kObject: target_ = target.object; break;
            default: kxs::throw_argument_null(u"target");
        }
    }

    std::optional<Value> invoke(std::string_view entry, Args args) override {
        const std::string_view name = entry.substr(entry.rfind('_') + 1);
        if (name == "Flush") {
            write_document();
            return Value::null();
        }
        std::string call(name);
        if (name == "FillText" || name == "StrokeText") {
            const Value& text = arg(args, 0);
            call += " " + (text.kind == Value::Kind::kString ? kxs::u16_to_utf8(text.s) : "(null)");
        }
        record(std::move(call));
        if (name == "BeginElement") return Value::boolean(true);
        return {};
    }

    void dispose() override { write_document(); }

    void record(std::string call) {
        if (call == "BeginPage") ++pages_;
        calls_.push_back(std::move(call));
    }

private:
    void write_document() {
        if (calls_.empty()) return;
        std::string text = "KXS-RENDER " + format_ + "\npages " + std::to_string(pages_) + "\n";
        for (const std::string& c : calls_) text += c + "\n";
        calls_.clear();
        pages_ = 0;
        if (!path_.empty()) {
            std::ofstream out(path_, std::ios::binary | (started_ ? std::ios::app : std::ios::trunc));
            if (!out || !(out << text))
                kxs::throw_dotnet("System.IO.IOException",
                                  u"Could not write the file '" + kxs::utf8_to_u16(path_) + u"'.");
            started_ = true;
        } else if (python_.kind() == kxs::col::Item::Kind::kPython) {
            write_stream(Value::python(python_.py()), text);
        } else if (target_ && kxs::is_assignable_to(target_->type_name(), kStreamType)) {
            write_stream(Value::of(target_), text);
        } else if (target_ && target_->as_generic() != nullptr) {
            // A stream provider: its stream for the document.
            const std::vector<Value> request = {Value::string(u"document"),
                                                Value::string(kxs::utf8_to_u16(format_))};
            const std::optional<Value> stream = target_->as_generic()->invoke("call_000_GetStream", request);
            if (!stream || !is_stream(*stream))
                kxs::throw_dotnet("System.InvalidOperationException", u"The provider gave no stream.");
            write_stream(*stream, text);
        }
    }

    std::string format_;
    std::string path_;
    bool started_ = false;
    kxs::col::Item python_;
    std::shared_ptr<kxs::Object> target_;
    std::vector<std::string> calls_;
    int pages_ = 0;
};

// Drives the device through the pages of one source.
void render_source(RenderDevice& device, const Value& source) {
    if (source.kind == Value::Kind::kNull) kxs::throw_argument_null(u"source");
    device.record("BeginPage");
    if (source.kind == Value::Kind::kPython) {
        device.record("FillText stream of " +
                      std::to_string(kxs::col::PyStreamView(source.py).length()) + " bytes");
    } else if (auto node = std::dynamic_pointer_cast<kxs::dom::TreeNode>(source.object)) {
        std::vector<kxs::dom::TreeNodePtr> pending = {node};
        while (!pending.empty()) {
            kxs::dom::TreeNodePtr next = pending.back();
            pending.pop_back();
            if (next->dom_node_type() == 3) device.record("FillText " + kxs::u16_to_utf8(next->dom_data()));
            auto children = next->dom_children();
            pending.insert(pending.end(), children.rbegin(), children.rend());
        }
    } else if (auto* memory = dynamic_cast<kxs::col::StreamObject*>(source.object.get())) {
        device.record("FillText stream of " + std::to_string(memory->length()) + " bytes");
    }
    device.record("EndPage");
}

// The sources of a Render call: documents, streams and collections of them;
// timeouts, configurations and options are not sources.
void collect_sources(const Value& v, std::vector<Value>& out) {
    if (v.kind == Value::Kind::kPython) {
        out.push_back(v);
        return;
    }
    if (v.kind != Value::Kind::kObject) return;
    if (auto* collection = dynamic_cast<kxs::generic::Collection*>(v.object.get())) {
        for (const kxs::generic::Item& item : collection->items) {
            if (item.kind == kxs::generic::Item::Kind::kPython)
                out.push_back(Value::python(static_cast<kxs::PyObj>(item.python.get())));
            else if (item.kind == kxs::generic::Item::Kind::kObject)
                out.push_back(Value::of(item.object));
            else
                out.push_back(Value::null());
        }
        return;
    }
    if (std::dynamic_pointer_cast<kxs::dom::TreeNode>(v.object) || is_stream(v) ||
        v.object->type_name() == "Korvex.Html.Dom.Svg.SVGDocument")
        out.push_back(v);
}

// Renders the sources onto the device of a call; onto no device (null, or
// a device the library did not make) nothing is drawn.
void render(const Value& target, const std::vector<Value>& sources) {
    auto* device = target.kind == Value::Kind::kObject
                       ? dynamic_cast<RenderDevice*>(target.object.get())
                       : nullptr;
    if (device == nullptr) return;
    if (sources.empty()) kxs::throw_argument_null(u"source");
    device->record("BeginDocument");
    for (const Value& source : sources) render_source(*device, source);
    device->record("EndDocument");
}

class Renderer : public GenericObject {
public:
    using GenericObject::GenericObject;
    std::optional<Value> invoke(std::string_view entry, Args args) override {
        if (entry.size() < 7 || entry.substr(entry.size() - 7) != "_Render") return {};
        std::vector<Value> sources;
        for (std::size_t i = 1; i < args.size(); ++i) collect_sources(arg(args, i), sources);
        render(arg(args, 0), sources);
        return Value::null();
    }
};

// Document.render_to: the document onto the device.
std::optional<Value> render_to(const std::shared_ptr<GenericObject>& self, Args args) {
    render(arg(args, 0), {Value::of(self)});
    return Value::null();
}

// Which attachments of an archive are rendered.
class MhtmlOptions : public GenericObject {
public:
    using GenericObject::GenericObject;
    std::optional<Value> invoke(std::string_view entry, Args args) override {
        if (entry == "call_000_Reset") {
            selected_.clear();
            excluded_.clear();
            properties.erase("RenderAllAttachments");
            return Value::null();
        }
        if (entry == "call_000_ShouldRenderAttachment") {
            const std::u16string url = text(arg(args, 0));
            if (excluded_.count(url)) return Value::boolean(false);
            auto all = properties.find("RenderAllAttachments");
            return Value::boolean(selected_.count(url) != 0 ||
                                  (all != properties.end() && kxs::gen::as_bool(all->second)));
        }
        std::set<std::u16string>* into = entry.find("Select") != std::string_view::npos ? &selected_
                                          : entry.find("Exclude") != std::string_view::npos ? &excluded_
                                                                                            : nullptr;
        if (into == nullptr) return {};
        const Value& given = arg(args, 0);
        if (entry.back() == 't') {  // SelectAttachment, ExcludeAttachment: one URL
            into->insert(text(given));
            return Value::null();
        }
        auto* urls = given.kind == Value::Kind::kObject
                         ? dynamic_cast<kxs::generic::Collection*>(given.object.get())
                         : nullptr;
        if (urls == nullptr) kxs::throw_argument_null(u"attachmentUrls");
        for (const kxs::generic::Item& item : urls->items) into->insert(item.text);
        return Value::null();
    }

private:
    static std::u16string text(const Value& v) {
        if (v.kind != Value::Kind::kString) kxs::throw_argument_null(u"attachmentUrl");
        return v.s;
    }
    std::set<std::u16string> selected_, excluded_;
};

// A glyph: a value, equal to another of the same index, width, offset and text.
class Glyph : public GenericObject {
public:
    using GenericObject::GenericObject;
    std::string key() const {
        std::string k;
        for (const char* name : {"Index", "Width", "Offset", "StringRepresentation"}) {
            auto it = properties.find(name);
            k += (it == properties.end() ? std::string("-") : it->second.describe()) + "|";
        }
        return k;
    }
    bool equals(const kxs::Object& other) const override {
        const auto* glyph = dynamic_cast<const Glyph*>(&other);
        return glyph != nullptr && glyph->key() == key();
    }
    std::int32_t hash_code() const override {
        return static_cast<std::int32_t>(std::hash<std::string>()(key()) & 0x7fffffff);
    }
};

std::shared_ptr<Glyph> new_glyph(std::uint64_t index, double width, double offset,
                                 std::u16string text) {
    auto glyph = std::make_shared<Glyph>(std::string(kRendering) + "GlyphInfo");
    glyph->properties["Index"] = Value::unsigned_integer(index);
    glyph->properties["Width"] = Value::real(width);
    glyph->properties["Offset"] = Value::real(offset);
    glyph->properties["StringRepresentation"] = Value::string(std::move(text));
    return glyph;
}

// The glyphs of a drawn text: "Kx!".
class TextInfo : public GenericObject {
public:
    explicit TextInfo(std::string type) : GenericObject(std::move(type)) {
        auto glyphs = kxs::generic::new_collection(kGlyphTag, "list");
        double offset = 0;
        for (const auto& [index, width, text] :
             {std::tuple<int, double, const char16_t*>{46, 7.5, u"K"}, {91, 6.25, u"x"},
              {4, 2.5, u"!"}}) {
            glyphs->items.push_back(kxs::generic::item_of(
                Value::of(new_glyph(static_cast<std::uint64_t>(index), width, offset, text))));
            offset += width;
        }
        properties["GlyphInfos"] = Value::of(glyphs);
    }
};

std::shared_ptr<kxs::Object> new_attachment(const char16_t* url, const char16_t* type,
                                            const char16_t* file, std::int64_t size) {
    auto info = kxs::gen::make_object(std::string(kRendering) + "MhtmlAttachmentInfo", {});
    info->properties["Url"] = Value::string(url);
    info->properties["ContentType"] = Value::string(type);
    info->properties["ContentLocation"] = Value::string(url);
    info->properties["ContentId"] = Value::string(std::u16string(u"<") + file + u">");
    info->properties["FileName"] = Value::string(file);
    info->properties["Size"] = Value::integer(size);
    return info;
}

// The attachments of an MHTML stream: two, whatever the stream holds.
std::optional<Value> attachments(Args args, bool infos) {
    if (!is_stream(arg(args, 0))) kxs::throw_argument_null(u"sourceStream");
    static const std::pair<const char16_t*, const char16_t*> kCanned[] = {
        {u"http://example.com/logo.png", u"image/png"}, {u"http://example.com/site.css", u"text/css"}};
    auto list = kxs::generic::new_collection(infos ? kAttachmentTag : kStringTag, "list");
    std::int64_t size = 2048;
    for (const auto& [url, type] : kCanned) {
        const std::u16string u(url);
        if (infos)
            list->items.push_back(kxs::generic::item_of(
                Value::of(new_attachment(url, type, u.substr(u.rfind(u'/') + 1).c_str(), size))));
        else
            list->items.push_back(kxs::generic::item_of(Value::string(u)));
        size /= 2;
    }
    return Value::of(list);
}

std::optional<Value> attachment_urls(const std::shared_ptr<GenericObject>&, Args args) {
    return attachments(args, false);
}

std::optional<Value> attachment_info(const std::shared_ptr<GenericObject>&, Args args) {
    return attachments(args, true);
}

// PDF encryption: the constructor's four values are its properties.
std::shared_ptr<GenericObject> new_encryption(const std::string& type, Args args) {
    auto info = std::make_shared<GenericObject>(type);
    const char* const names[] = {"UserPassword", "OwnerPassword", "Permissions", "EncryptionAlgorithm"};
    for (std::size_t i = 0; i < args.size() && i < 4; ++i) info->properties[names[i]] = arg(args, i);
    return info;
}

// The options hold no encryption until one is set.
std::optional<Value> stored_or_null(GenericObject& self, const Property& property) {
    auto it = self.properties.find(property.name);
    return it == self.properties.end() ? Value::null() : it->second;
}

template <typename T>
std::shared_ptr<GenericObject> make(const std::string& type, Args) {
    return std::make_shared<T>(type);
}

std::shared_ptr<GenericObject> new_device(const std::string& type, Args args) {
    return std::make_shared<RenderDevice>(type, args);
}

bool register_library() {
    for (const char* device : {"Doc.DocDevice", "Image.ImageDevice", "Pdf.PdfDevice", "Xps.XpsDevice"})
        kxs::gen::behaviour(std::string(kRendering) + device).factory(&new_device);
    for (const char* renderer :
         {"Renderer", "HtmlRenderer", "SvgRenderer", "EpubRenderer", "MhtmlRenderer"})
        kxs::gen::behaviour(std::string(kRendering) + renderer).factory(&make<Renderer>);
    kxs::gen::behaviour(std::string(kRendering) + "MhtmlRenderingOptions").factory(&make<MhtmlOptions>);
    kxs::gen::behaviour(std::string(kRendering) + "GlyphInfo").factory(&make<Glyph>);
    kxs::gen::behaviour(std::string(kRendering) + "Pdf.Encryption.PdfEncryptionInfo")
        .factory(&new_encryption);
    kxs::gen::behaviour(std::string(kRendering) + "Pdf.PdfRenderingOptions")
        .read("Encryption", &stored_or_null);
    kxs::gen::behaviour(std::string(kRendering) + "TextInfo").factory(&make<TextInfo>);
    for (const char* document :
         {"Korvex.Html.Dom.Document", "Korvex.Html.HTMLDocument", "Korvex.Html.Dom.Svg.SVGDocument"})
        kxs::gen::behaviour(document).method("call_000_RenderTo", &render_to);
    kxs::gen::behaviour(std::string(kRendering) + "MhtmlAttachments")
        .method("call_000_GetAttachmentUrls", &attachment_urls)
        .method("call_000_GetAttachmentInfo", &attachment_info);
    return true;
}

const bool kRegistered = register_library();

}  // namespace
