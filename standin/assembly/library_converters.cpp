// The stand-in library's converters.
//
// A test double of the .NET Converter class, without a conversion engine:
// every overload knows its parameters (the .NET side's own list, in the
// order of its entry points), reads its source (a document, a URL, a file
// at a path, which must exist, markup, or a stream) and writes a marker
// document:
//
//     KXS-CONVERT pdf
//     entry call_025_ConvertEPUB
//     options PdfSaveOptions
//     source path /tmp/book.epub
//
// to its output path, or to the stream its provider hands out for
// "document" and the format's extension. The overloads that return a
// document return a new HTMLDocument whose document URI names the source.
// A null source, data, output path or provider is .NET's
// ArgumentNullException; null options take the overload's own class.
// Template content options keep their content and its kind (the format
// is the kind's name); template data keeps its options or its path.
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "collections.h"
#include "file_paths.h"
#include "generic_model.h"
#include "kxs_runtime.h"
#include "stream_values.h"

namespace {

using kxs::gen::arg;
using kxs::gen::Args;
using kxs::gen::GenericObject;
using kxs::gen::Property;
using kxs::gen::Value;

constexpr char kConverter[] = "Korvex.Html.Converters.Converter";
constexpr char kContentOptions[] = "Korvex.Html.Converters.TemplateContentOptions";
constexpr char kTemplateData[] = "Korvex.Html.Converters.TemplateData";
constexpr char kDocument[] = "Korvex.Html.HTMLDocument";

// One overload: its parameters by role, its options class and whether it
// returns the document instead of writing.
struct Overload {
    std::vector<std::string> params;
    std::string options;
    bool returns_document = false;
};

std::map<std::string, Overload, std::less<>>& overloads() {
    static std::map<std::string, Overload, std::less<>> table;
    return table;
}

void add(const std::string& method, std::vector<std::string> params, std::string options,
         bool returns_document = false) {
    static std::map<std::string, int> counts;
    char number[8];
    std::snprintf(number, sizeof number, "%03d", counts[method]++);
    overloads()["call_" + std::string(number) + "_" + method] = {std::move(params), std::move(options),
                                                                 returns_document};
}

std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The seven forms of a document source; "base" is the base URI or URL.
const std::vector<std::vector<std::string>>& forms() {
    static const std::vector<std::vector<std::string>> list = {
        {"document"}, {"url"}, {"url", "configuration"}, {"path"}, {"path", "configuration"},
        {"content", "base"}, {"content", "base", "configuration"}};
    return list;
}

void list_overloads() {
    for (int returns = 0; returns < 2; ++returns)
        for (const auto& form : forms())
            add("ConvertTemplate",
                joined(form, returns ? std::vector<std::string>{"data", "options"}
                                     : std::vector<std::string>{"data", "options", "output"}),
                "TemplateLoadOptions", returns != 0);
    const std::pair<const char*, bool> blocks[] = {
        {"PdfSaveOptions", true},  {"MHTMLSaveOptions", false}, {"MarkdownSaveOptions", false},
        {"XpsSaveOptions", true},  {"ImageSaveOptions", true},  {"TextSaveOptions", false},
        {"DocSaveOptions", true}};
    for (const auto& [options, provider] : blocks) {
        for (int half = 0; half < (provider ? 2 : 1); ++half)
            for (const auto& form : forms())
                add("ConvertHTML", joined(form, {"options", half ? "provider" : "output"}), options);
        if (std::string(options) == "MarkdownSaveOptions")
            for (const auto& stream : std::vector<std::vector<std::string>>{
                     {"stream", "configuration"}, {"stream", "base"}, {"stream", "base", "configuration"}})
                add("ConvertHTML", joined(stream, {"options", "output"}), options);
    }
    const char* const rendered[] = {"XpsSaveOptions", "DocSaveOptions", "PdfSaveOptions",
                                    "ImageSaveOptions"};
    for (const char* options : rendered)
        for (int provider = 0; provider < 2; ++provider)
            for (const auto& form : forms())
                add("ConvertSVG", joined(form, {"options", provider ? "provider" : "output"}), options);
    for (const char* method : {"ConvertEPUB", "ConvertMHTML"})
        for (const char* options : rendered)
            for (int provider = 0; provider < 2; ++provider)
                for (int configuration = 0; configuration < 2; ++configuration)
                    for (const char* source : {"stream", "path", "url"}) {
                        std::vector<std::string> params = {source};
                        if (configuration) params.push_back("configuration");
                        add(method, joined(params, {"options", provider ? "provider" : "output"}),
                            options);
                    }
    for (const auto& source : std::vector<std::vector<std::string>>{{"stream", "base"}, {"path"}})
        for (int writes = 0; writes < 2; ++writes)
            for (int configuration = 0; configuration < 2; ++configuration) {
                std::vector<std::string> params = source;
                if (configuration) params.push_back("configuration");
                if (writes) params.push_back("output");
                add("ConvertMarkdown", params, "", !writes);
            }
}

std::string text(const Value& v) { return kxs::u16_to_utf8(v.s); }

// The output format of an options class.
std::string format_of(const std::string& options) {
    static const std::map<std::string, std::string> formats = {
        {"PdfSaveOptions", "pdf"},      {"XpsSaveOptions", "xps"},   {"DocSaveOptions", "docx"},
        {"ImageSaveOptions", "png"},    {"MHTMLSaveOptions", "mht"}, {"MarkdownSaveOptions", "md"},
        {"TextSaveOptions", "txt"}};
    auto it = formats.find(options);
    return it != formats.end() ? it->second : "html";
}

// What the source argument is, read as .NET would read it.
std::string describe_source(const std::string& role, const Value& v, const Value* base) {
    if (v.kind == Value::Kind::kNull)
        kxs::throw_argument_null(kxs::utf8_to_u16(role == "path" ? "sourcePath" : role));
    if (role == "path") {
        std::ifstream file(kxs::lib::file_path(v.s), std::ios::binary);
        if (!file) kxs::throw_dotnet("System.IO.FileNotFoundException",
                                     u"Could not find file '" + v.s + u"'.");
        std::ostringstream bytes;
        bytes << file.rdbuf();
        return "path " + text(v) + " (" + std::to_string(bytes.str().size()) + " bytes)";
    }
    if (role == "content")
        return "content " + text(v) + (base != nullptr && base->kind == Value::Kind::kString
                                           ? " at " + text(*base) : "");
    if (role == "stream") {
        const std::int64_t length =
            v.kind == Value::Kind::kPython ? kxs::col::PyStreamView(v.py).length()
            : dynamic_cast<kxs::col::StreamObject*>(v.object.get()) != nullptr
                ? static_cast<kxs::col::StreamObject*>(v.object.get())->length()
                : -1;
        return "stream " + std::to_string(length) + " bytes";
    }
    if (role == "url") {
        auto href = v.object->as_generic() != nullptr ? v.object->as_generic()->read("Href")
                                                      : std::optional<Value>{};
        return "url " + (href && href->kind == Value::Kind::kString ? text(*href) : "?");
    }
    return "document";
}

// The template data as the marker names it.
std::string describe_data(const Value& v) {
    if (v.kind == Value::Kind::kNull) kxs::throw_argument_null(u"data");
    GenericObject* data = v.object->as_generic();
    if (data == nullptr) return "data ?";
    auto path = data->read("DataPath");
    if (path && path->kind == Value::Kind::kString) return "data path " + text(*path);
    auto options = data->read("ContentOptions");
    if (options && options->kind == Value::Kind::kObject && options->object->as_generic() != nullptr) {
        auto content = options->object->as_generic()->read("DataContent");
        if (content && content->kind == Value::Kind::kString) return "data content " + text(*content);
    }
    return "data none";
}

using kxs::lib::write_stream;

void write_output(const std::string& role, const Value& target, const std::string& format,
                  const std::string& marker) {
    if (target.kind == Value::Kind::kNull)
        kxs::throw_argument_null(kxs::utf8_to_u16(role == "output" ? "outputPath" : role));
    if (role == "output") {
        std::ofstream out(kxs::lib::file_path(target.s), std::ios::binary | std::ios::trunc);
        if (!out || !(out << marker))
            kxs::throw_dotnet("System.IO.IOException", u"Could not write the file '" + target.s + u"'.");
        return;
    }
    GenericObject* provider = target.object->as_generic();
    if (provider == nullptr) kxs::throw_dotnet("System.InvalidOperationException", u"Not a provider.");
    const std::vector<Value> request = {Value::string(u"document"),
                                        Value::string(kxs::utf8_to_u16(format))};
    const std::optional<Value> stream = provider->invoke("call_000_GetStream", request);
    write_stream(stream ? *stream : Value::null(), marker);
}

std::optional<Value> convert(const std::string& entry, Args args) {
    const Overload& o = overloads().at(entry);
    const std::string method = entry.substr(entry.rfind('_') + 1);
    std::string options = o.options;
    std::string source, data, output_role;
    const Value* output = nullptr;
    for (std::size_t i = 0; i < o.params.size() && i < args.size(); ++i) {
        const std::string& role = o.params[i];
        const Value& v = arg(args, i);
        if (role == "document" || role == "url" || role == "path" || role == "content" ||
            role == "stream")
            source = describe_source(role, v,
                                     i + 1 < o.params.size() && o.params[i + 1] == "base" ? &args[i + 1] : nullptr);
        else if (role == "data")
            data = describe_data(v);
        else if (role == "output" || role == "provider")
            output_role = role, output = &v;
    }
    const std::string format = method == "ConvertMarkdown" ? "html" : format_of(options);
    std::string marker = "KXS-CONVERT " + format + "\nentry " + entry + "\n";
    if (!options.empty()) marker += "options " + options + "\n";
    marker += "source " + source + "\n";
    if (!data.empty()) marker += data + "\n";
    if (o.returns_document) {
        auto document = kxs::gen::make_object(kDocument, {Value::string(kxs::utf8_to_u16(marker)),
                                                          Value::string(kxs::utf8_to_u16(source))});
        return Value::of(document);
    }
    write_output(output_role, *output, format, marker);
    return Value::null();
}

// (The name points into the table's key, which stays where it is: a
// pointer is set before any dynamic initialisation could reset it.)
template <std::size_t N>
struct Entry {
    static const char* name;
    static std::optional<Value> call(const std::shared_ptr<GenericObject>&, Args args) {
        return convert(name, args);
    }
};
template <std::size_t N>
const char* Entry<N>::name = nullptr;

// The entry points' hooks: one function per entry point, each knowing its
// name.
template <std::size_t... N>
void register_entries(kxs::gen::Behaviour& converter, std::index_sequence<N...>) {
    auto it = overloads().begin();
    ((Entry<N>::name = it->first.c_str(), converter.method(it->first, &Entry<N>::call), ++it), ...);
}

// Inline data and its kind.
class ContentOptions : public GenericObject {
public:
    ContentOptions(std::string type, Args args) : GenericObject(std::move(type)) {
        content_ = kxs::gen::arg_or_null(args, 0);
        kind_ = kxs::gen::as_int(kxs::gen::arg_or_null(args, 1));
    }
    std::optional<Value> read(const Property& property) override {
        if (property.name == "DataContent") return content_;
        if (property.name == "ContentType") return Value::integer(kind_);
        if (property.name == "Format")
            return Value::string(kind_ == 1 ? u"XML" : kind_ == 2 ? u"JSON" : u"UNDEFINED");
        return {};
    }

private:
    Value content_;
    std::int64_t kind_;
};

// Inline options or the path of a data file.
class TemplateData : public GenericObject {
public:
    TemplateData(std::string type, Args args) : GenericObject(std::move(type)) {
        const Value& given = kxs::gen::arg_or_null(args, 0);
        if (given.kind == Value::Kind::kString) path_ = given;
        else options_ = given;
    }
    std::optional<Value> read(const Property& property) override {
        if (property.name == "DataPath") return path_;
        if (property.name == "ContentOptions") return options_;
        return {};
    }

private:
    Value path_, options_;
};

template <typename T>
std::shared_ptr<GenericObject> make(const std::string& type, Args args) {
    return std::make_shared<T>(type, args);
}

constexpr std::size_t kEntries = 14 + 80 + 56 + 48 + 8 + 48;

bool register_library() {
    list_overloads();
    if (overloads().size() != kEntries) return false;
    register_entries(kxs::gen::behaviour(kConverter), std::make_index_sequence<kEntries>());
    kxs::gen::behaviour(kContentOptions).factory(&make<ContentOptions>);
    kxs::gen::behaviour(kTemplateData).factory(&make<TemplateData>);
    return true;
}

const bool kRegistered = register_library();

}  // namespace
