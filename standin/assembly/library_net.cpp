// The stand-in library of the network layer and the configuration services.
//
// A test double without any network. Contents keep their bytes (a stream
// content its stream: a .NET stream, or a Python file object held through a
// reference of its own and read through the raw I/O callbacks) and read back
// as text, as a byte array or as a stream; multipart contents keep their
// parts, as a tree (adding a content to itself or to one of its parts is
// InvalidOperationException). Header collections are ordered lists of
// "Name: value" texts behind the runtime's collection support; a content
// type is read from the Content-Type entry. Request methods compare by
// name, case-insensitively. A request keeps its address as a URL.
//
// There is one network: every configuration hands out the same network
// service, whose handler collection (the HTTP, FTP and file handlers, each
// with its protocol filter, until a test edits it) every INetwork runs in
// order for a request. A handler runs when each of its filters matches (a
// protocol filter: the scheme of the request's URL is among its protocols);
// the first response set on the operation context is the answer. The file
// handler reads the file a file: URL names (a regular file of at most
// 16 MiB); the HTTP and FTP handlers answer a canned response linked to the
// request, with headers and a string content. When no handler answers, the
// response is not a success. The other three services are one per
// configuration and keep what is set on them.
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "collections.h"
#include "file_paths.h"
#include "generic_collections.h"
#include "generic_model.h"
#include "kxs_runtime.h"

namespace {

using kxs::gen::arg;
using kxs::gen::Args;
using kxs::gen::GenericObject;
using kxs::gen::Property;
using kxs::gen::Value;
using ObjectRef = std::shared_ptr<GenericObject>;

constexpr char kContent[] = "Korvex.Html.Net.Content";
constexpr char kByteArrayContent[] = "Korvex.Html.Net.ByteArrayContent";
constexpr char kStringContent[] = "Korvex.Html.Net.StringContent";
constexpr char kStreamContent[] = "Korvex.Html.Net.StreamContent";
constexpr char kMultipartContent[] = "Korvex.Html.Net.MultipartContent";
constexpr char kFormDataContent[] = "Korvex.Html.Net.MultipartFormDataContent";
constexpr char kFormUrlEncodedContent[] = "Korvex.Html.Net.FormUrlEncodedContent";
constexpr char kContentHeaders[] = "Korvex.Html.Net.ContentHeaders";
constexpr char kRequestHeaders[] = "Korvex.Html.Net.RequestHeaders";
constexpr char kResponseHeaders[] = "Korvex.Html.Net.ResponseHeaders";
constexpr char kContentType[] = "Korvex.Html.Net.Headers.ContentTypeHeaderValue";
constexpr char kDisposition[] = "Korvex.Html.Net.Headers.ContentDispositionHeaderValue";
constexpr char kHttpMethod[] = "Korvex.Html.Net.HttpMethod";
constexpr char kRequest[] = "Korvex.Html.Net.RequestMessage";
constexpr char kResponse[] = "Korvex.Html.Net.ResponseMessage";
constexpr char kNetwork[] = "Korvex.Html.Net.INetwork";
constexpr char kOperationContext[] = "Korvex.Html.Net.INetworkOperationContext";
constexpr char kHandlerCollection[] = "Korvex.Html.Net.MessageHandlerCollection";
constexpr char kUrlResolver[] = "Korvex.Html.Net.UrlResolver";
constexpr char kProtocolFilter[] = "Korvex.Html.Net.MessageFilters.ProtocolMessageFilter";
constexpr char kFileHandler[] = "Korvex.Html.Net.MessageHandlers.FileProtocolMessageHandler";
constexpr char kFtpHandler[] = "Korvex.Html.Net.MessageHandlers.FtpProtocolMessageHandler";
constexpr char kHttpHandler[] = "Korvex.Html.Net.MessageHandlers.HttpProtocolMessageHandler";
constexpr char kConfiguration[] = "Korvex.Html.Configuration";
constexpr char kUrl[] = "Korvex.Html.Url";
constexpr char kMimeType[] = "Korvex.Html.MimeType";
constexpr char kNetworkService[] = "Korvex.Html.Services.INetworkService";
// The services one configuration keeps.
constexpr const char* kOwnServices[] = {"Korvex.Html.Services.IRuntimeService",
                                        "Korvex.Html.Services.IUserAgentService",
                                        "Korvex.Html.Services.IDeviceInformationService"};
// Message handler and filter elements of the generic collections.
constexpr char kHandlerTag[] = "01D28D09";
constexpr char kFilterTag[] = "9945CB20";
constexpr char kNameValueTag[] = "D0113318";
constexpr std::int64_t kTicksPerSecond = 10000000;
constexpr std::size_t kLargestFile = 16u << 20;

ObjectRef object_of(const Value& v) {
    return v.kind == Value::Kind::kObject ? std::dynamic_pointer_cast<GenericObject>(v.object) : nullptr;
}

// What a setter stored on an object (null when nothing was).
Value stored(GenericObject& object, const char* name) {
    auto it = object.properties.find(name);
    return it == object.properties.end() ? Value::null() : it->second;
}

std::u16string ascii_lower(std::u16string text) {
    for (char16_t& c : text)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    return text;
}

std::u16string text_of(const Value& v) { return v.kind == Value::Kind::kString ? v.s : u""; }

// ---- headers --------------------------------------------------------------------

// A header list: its entries are "Name: value" texts in the runtime's list,
// which the collection and enumerable support classes read.
class Headers : public GenericObject {
public:
    explicit Headers(std::string type)
        : GenericObject(std::move(type)),
          list_(std::make_shared<kxs::col::ListObject>(kxs::col::ListKind::kList,
                                                        std::vector<kxs::col::Item>{})) {}

    std::shared_ptr<kxs::Object> collection() override { return list_; }

    void add(const std::u16string& name, const std::u16string& value) {
        list_->items.push_back(kxs::col::Item::string(name + u": " + value));
        list_->changed();
    }
    // The entries as they stand, one "Name: value\r\n" line each.
    std::string lines() const {
        std::string out;
        for (const kxs::col::Item& item : list_->items)
            if (item.kind() == kxs::col::Item::Kind::kString) out += kxs::u16_to_utf8(item.s()) + "\r\n";
        return out;
    }
    // The value of the first entry of that name (names compare without case).
    std::optional<std::u16string> find(const std::u16string& name) const {
        const std::u16string wanted = ascii_lower(name) + u": ";
        for (const kxs::col::Item& item : list_->items) {
            if (item.kind() != kxs::col::Item::Kind::kString) continue;
            const std::u16string& entry = item.s();
            if (ascii_lower(entry.substr(0, wanted.size())) == wanted) return entry.substr(wanted.size());
        }
        return {};
    }

    std::optional<Value> read(const Property& property) override {
        if (property.name != "ContentType") return {};
        const std::optional<std::u16string> type = find(u"Content-Type");
        return type ? content_type_value(*type) : Value::null();
    }

private:
    // "text/plain; charset=utf-8" as a content-type value: its name, its
    // whole value, the character set and the media type.
    static Value content_type_value(const std::u16string& text) {
        auto value = kxs::gen::make_object(kContentType, {});
        const std::size_t semicolon = text.find(u';');
        std::u16string media = text.substr(0, semicolon);
        while (!media.empty() && media.back() == u' ') media.pop_back();
        value->properties["Name"] = Value::string(u"Content-Type");
        value->properties["Value"] = Value::string(text);
        value->properties["MediaType"] = Value::of(kxs::gen::make_object(kMimeType, {Value::string(media)}));
        const std::size_t charset = ascii_lower(text).find(u"charset=");
        value->properties["CharSet"] =
            charset == std::u16string::npos ? Value::null() : Value::string(text.substr(charset + 8));
        return Value::of(value);
    }

    std::shared_ptr<kxs::col::ListObject> list_;
};

ObjectRef new_headers(const std::string& type, Args) { return std::make_shared<Headers>(type); }

// A disposition: its type as given, its parameters a collection of its own.
class Disposition : public GenericObject {
public:
    explicit Disposition(std::string type)
        : GenericObject(std::move(type)), parameters_(kxs::generic::new_collection(kNameValueTag, "list")) {}
    std::optional<Value> read(const Property& property) override {
        if (property.name == "Parameters") return Value::of(parameters_);
        return {};
    }

private:
    std::shared_ptr<kxs::generic::Collection> parameters_;
};

ObjectRef new_disposition(const std::string& type, Args args) {
    auto made = std::make_shared<Disposition>(type);
    made->properties["DispositionType"] = args.empty() ? Value::null() : arg(args, 0);
    return made;
}

// ---- contents ---------------------------------------------------------------------

std::string utf8(const std::u16string& text) { return kxs::u16_to_utf8(text); }

// A content: its bytes, or the stream it reads, or its parts.
class ContentObject : public GenericObject {
public:
    explicit ContentObject(std::string type)
        : GenericObject(std::move(type)), headers(std::make_shared<Headers>(kContentHeaders)) {}
    // A tree of parts is released level by level, not by recursion.
    ~ContentObject() override {
        std::vector<std::shared_ptr<ContentObject>> released = std::move(parts);
        while (!released.empty()) {
            std::shared_ptr<ContentObject> last = std::move(released.back());
            released.pop_back();
            if (last.use_count() == 1)
                for (auto& part : last->parts) released.push_back(std::move(part));
        }
    }

    std::string bytes;
    bool streamed = false;            // a stream content: `stream` is what it reads
    Value stream;                     // a .NET stream
    kxs::col::Item python_stream;     // a Python file object, held
    bool multipart = false;
    std::u16string boundary;
    std::vector<std::shared_ptr<ContentObject>> parts;
    std::shared_ptr<Headers> headers;

    // A body is read by recursion, one level of parts at a time: deeper
    // than this, it is refused as .NET refuses a call without stack left.
    static constexpr std::size_t kMaxReadDepth = 256;

    // Whether `content` is this content or a part of it, at any depth.
    // Each content is visited once, however many paths lead to it.
    bool holds(const ContentObject& content) const {
        std::vector<const ContentObject*> pending{this};
        std::unordered_set<const ContentObject*> seen{this};
        while (!pending.empty()) {
            const ContentObject* next = pending.back();
            pending.pop_back();
            if (next == &content) return true;
            for (const auto& part : next->parts)
                if (seen.insert(part.get()).second) pending.push_back(part.get());
        }
        return false;
    }

    std::string body(std::size_t depth = 0) {
        if (streamed) return read_stream();
        if (!multipart) return bytes;
        if (depth == kMaxReadDepth)
            kxs::throw_dotnet("System.InsufficientExecutionStackException",
                              u"Insufficient stack to continue executing the program safely.");
        // The parts are enumerated as .NET enumerates its List<T>: a stream
        // part runs Python code while it reads, each part is held while it
        // does, and parts added on the way end the read with
        // InvalidOperationException.
        std::string out;
        const std::uint64_t version = parts_version_;
        for (std::size_t k = 0; k < parts.size(); ++k) {
            const std::shared_ptr<ContentObject> part = parts[k];
            out += "--" + utf8(boundary) + "\r\n" + part->headers->lines() + "\r\n";
            out += part->body(depth + 1) + "\r\n";
            if (parts_version_ != version)
                kxs::throw_dotnet("System.InvalidOperationException",
                                  u"Collection was modified; enumeration operation may not execute.");
        }
        return out + "--" + utf8(boundary) + "--\r\n";
    }

    std::optional<Value> read(const Property& property) override {
        if (property.name == "Headers") return Value::of(headers);
        return {};
    }

    void dispose() override { disposed_ = true; }

    std::optional<Value> invoke(std::string_view entry, Args args) override {
        if (disposed_)
            kxs::throw_dotnet("System.ObjectDisposedException",
                              u"Cannot access a disposed object. Object name: '" +
                                  kxs::utf8_to_u16(type_name()) + u"'.");
        if (entry == "call_000_ReadAsString") return Value::string(kxs::utf8_to_u16(body()));
        if (entry == "call_000_ReadAsByteArray") {
            Value v;
            v.kind = Value::Kind::kRecord;
            v.record = body();
            return v;
        }
        if (entry == "call_000_ReadAsStream") {
            if (streamed && python_stream.kind() == kxs::col::Item::Kind::kPython)
                return Value::python(python_stream.py());
            if (streamed) return stream;
            const std::string data = body();
            return Value::of(std::make_shared<kxs::col::StreamObject>(
                std::vector<std::uint8_t>(data.begin(), data.end()), 0, 0));
        }
        if (multipart && (entry == "call_000_Add" || entry == "call_001_Add" || entry == "call_002_Add")) {
            if (arg(args, 0).kind != Value::Kind::kObject) kxs::throw_argument_null(u"content");
            auto part = std::dynamic_pointer_cast<ContentObject>(arg(args, 0).object);
            if (part == nullptr) kxs::throw_dotnet("System.ArgumentException", u"not a content");
            // The parts form a tree: a content holding this one would read itself.
            if (part->holds(*this))
                kxs::throw_dotnet("System.InvalidOperationException",
                                  u"A content cannot be a part of itself.");

            if (args.size() > 1) {
                std::u16string disposition = u"form-data; name=\"" + text_of(arg(args, 1)) + u"\"";
                if (args.size() > 2) disposition += u"; filename=\"" + text_of(arg(args, 2)) + u"\"";
                part->headers->add(u"Content-Disposition", disposition);
            }
            parts.push_back(std::move(part));
            ++parts_version_;
            return Value::null();
        }
        return {};
    }

    // A multipart content enumerates its parts.
    std::optional<std::vector<Value>> elements() override {
        if (!multipart) return {};
        std::vector<Value> out;
        for (const auto& part : parts) out.push_back(Value::of(part));
        return out;
    }

private:
    bool disposed_ = false;
    std::uint64_t parts_version_ = 0;  // changes with every part added

    std::string read_stream() {
        std::string out;
        std::uint8_t buffer[4096];
        if (python_stream.kind() == kxs::col::Item::Kind::kPython) {
            const kxs::col::PyStreamView view(python_stream.py());
            for (std::int32_t n; (n = view.read(buffer, sizeof buffer)) > 0;)
                out.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(n));
            return out;
        }
        auto* memory = dynamic_cast<kxs::col::StreamObject*>(stream.object.get());
        if (memory == nullptr) kxs::throw_dotnet("System.InvalidOperationException", u"no stream");
        for (std::int32_t n; (n = memory->read(buffer, sizeof buffer)) > 0;)
            out.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(n));
        return out;
    }
};

std::shared_ptr<ContentObject> byte_content(const std::string& type, std::string bytes) {
    auto content = std::make_shared<ContentObject>(type);
    content->headers->add(u"Content-Length", kxs::utf8_to_u16(std::to_string(bytes.size())));
    content->bytes = std::move(bytes);
    return content;
}

std::shared_ptr<ContentObject> string_content(const std::u16string& text, const std::u16string& encoding,
                                              const std::u16string& media_type) {
    auto content = byte_content(kStringContent, utf8(text));
    content->headers->add(u"Content-Type", media_type + u"; charset=" + encoding);
    return content;
}

ObjectRef new_content(const std::string& type, Args args) {
    // Made without a constructor (kxs_new_generic_object, a default result): empty.
    if (args.empty() && type != kMultipartContent && type != kFormDataContent)
        return std::make_shared<ContentObject>(type);
    if (type == kByteArrayContent) {
        if (arg(args, 0).kind != Value::Kind::kRecord) kxs::throw_argument_null(u"content");
        return byte_content(type, arg(args, 0).record);
    }
    if (type == kStringContent) {
        if (arg(args, 0).kind != Value::Kind::kString) kxs::throw_argument_null(u"content");
        const Value none = Value::null();
        const Value& encoding = args.size() > 1 ? arg(args, 1) : none;
        const Value& media = args.size() > 2 ? arg(args, 2) : none;
        return string_content(arg(args, 0).s, encoding.kind == Value::Kind::kString ? encoding.s : u"utf-8",
                              media.kind == Value::Kind::kString ? media.s : u"text/plain");
    }
    if (type == kStreamContent) {
        const Value& stream = arg(args, 0);
        auto content = std::make_shared<ContentObject>(type);
        content->streamed = true;
        if (stream.kind == Value::Kind::kPython && stream.py != nullptr)
            content->python_stream = kxs::col::Item::python(stream.py);
        else if (stream.kind == Value::Kind::kObject)
            content->stream = stream;
        else
            kxs::throw_argument_null(u"content");
        return content;
    }
    // The multipart contents: (subtype, boundary) or, for form data, (boundary).
    auto content = std::make_shared<ContentObject>(type);
    content->multipart = true;
    const bool form = type == kFormDataContent;
    std::u16string subtype = form ? u"form-data" : u"mixed";
    content->boundary = u"kxs-boundary";
    if (!form && !args.empty()) subtype = text_of(arg(args, 0));
    const std::size_t boundary_at = form ? 0 : 1;
    if (args.size() > boundary_at) {
        if (arg(args, boundary_at).kind != Value::Kind::kString) kxs::throw_argument_null(u"boundary");
        content->boundary = arg(args, boundary_at).s;
    }
    content->headers->add(u"Content-Type", u"multipart/" + subtype + u"; boundary=\"" + content->boundary + u"\"");
    return content;
}

// ---- methods, requests and responses ------------------------------------------------

class MethodObject : public GenericObject {
public:
    MethodObject(std::string type, std::u16string name) : GenericObject(std::move(type)), name(std::move(name)) {}
    std::u16string name;
    std::optional<std::u16string> to_string() const override { return name; }
    bool equals(const kxs::Object& other) const override {
        const auto* m = dynamic_cast<const MethodObject*>(&other);
        return m != nullptr && ascii_lower(m->name) == ascii_lower(name);
    }
    std::optional<Value> invoke(std::string_view entry, Args args) override {
        if (entry != "call_000_Equals") return {};
        const Value& other = arg(args, 0);
        return Value::boolean(other.kind == Value::Kind::kObject && equals(*other.object));
    }
};

ObjectRef new_method(const std::string& type, Args args) {
    if (args.empty()) return std::make_shared<MethodObject>(type, u"GET");
    if (arg(args, 0).kind != Value::Kind::kString) kxs::throw_argument_null(u"method");
    if (arg(args, 0).s.empty())
        kxs::throw_dotnet("System.ArgumentException", u"The value cannot be an empty string. (Parameter 'method')");
    return std::make_shared<MethodObject>(type, arg(args, 0).s);
}

Value method_named(const char16_t* name) { return Value::of(std::make_shared<MethodObject>(kHttpMethod, name)); }

// A request: its address as a URL, GET, a timeout of 100 seconds.
ObjectRef new_request(const std::string& type, Args args) {
    auto request = std::make_shared<GenericObject>(type);
    Value uri = Value::null();
    if (!args.empty() && arg(args, 0).kind == Value::Kind::kString)
        uri = Value::of(kxs::gen::make_object(kUrl, {arg(args, 0)}));
    else if (!args.empty())
        uri = arg(args, 0);
    request->properties["RequestUri"] = uri;
    request->properties["Method"] = method_named(u"GET");
    request->properties["Timeout"] = Value::integer(100 * kTicksPerSecond);
    request->properties["Content"] = Value::null();
    return request;
}

// A response to `request`: linked to it, with its URL.
ObjectRef new_response(const Value& request, bool success, std::shared_ptr<ContentObject> content) {
    auto response = kxs::gen::make_object(kResponse, {});
    auto headers = std::make_shared<Headers>(kResponseHeaders);
    headers->add(u"Server", u"korvex stand-in");
    if (content) {
        if (auto type = content->headers->find(u"Content-Type")) headers->add(u"Content-Type", *type);
    }
    response->properties["Headers"] = Value::of(headers);
    response->properties["Content"] = content ? Value::of(content) : Value::null();
    response->properties["Request"] = request;
    response->properties["IsSuccess"] = Value::boolean(success);
    const ObjectRef r = object_of(request);
    response->properties["ResponseUri"] = r ? stored(*r, "RequestUri") : Value::null();
    return response;
}

// ---- filters and handlers -------------------------------------------------------------

// The scheme of the request of an operation context, without its colon ("" for none).
std::u16string scheme_of(GenericObject& context) {
    const ObjectRef request = object_of(stored(context, "Request"));
    const ObjectRef url = request ? object_of(stored(*request, "RequestUri")) : nullptr;
    if (!url) return u"";
    std::u16string protocol = text_of(url->read("Protocol").value_or(Value::null()));
    if (!protocol.empty() && protocol.back() == u':') protocol.pop_back();
    return ascii_lower(protocol);
}

class ProtocolFilter : public GenericObject {
public:
    ProtocolFilter(std::string type, std::vector<std::u16string> protocols)
        : GenericObject(std::move(type)), protocols_(std::move(protocols)) {}

    bool matches(GenericObject& context) const {
        const std::u16string scheme = scheme_of(context);
        return std::any_of(protocols_.begin(), protocols_.end(), [&](const std::u16string& p) {
            std::u16string name = ascii_lower(p);
            if (!name.empty() && name.back() == u':') name.pop_back();
            return !scheme.empty() && name == scheme;
        });
    }
    std::optional<Value> invoke(std::string_view entry, Args args) override {
        if (entry != "call_000_Match") return {};
        const ObjectRef context = object_of(arg(args, 0));
        return Value::boolean(context != nullptr && matches(*context));
    }

private:
    std::vector<std::u16string> protocols_;
};

std::vector<std::u16string> texts_of(const Value& v) {
    std::vector<std::u16string> out;
    auto* c = dynamic_cast<kxs::generic::Collection*>(v.object.get());
    if (c == nullptr) return out;
    for (const kxs::generic::Item& item : c->items) out.push_back(item.text);
    return out;
}

ObjectRef new_protocol_filter(const std::string& type, Args args) {
    if (args.empty()) return std::make_shared<ProtocolFilter>(type, std::vector<std::u16string>{});
    if (arg(args, 0).kind != Value::Kind::kObject) kxs::throw_argument_null(u"protocols");
    return std::make_shared<ProtocolFilter>(type, texts_of(arg(args, 0)));
}

// A protocol handler: its filters, and what it answers.
class Handler : public GenericObject {
public:
    explicit Handler(std::string type)
        : GenericObject(std::move(type)), filters(kxs::generic::new_collection(kFilterTag, "collection")) {}
    std::shared_ptr<kxs::generic::Collection> filters;

    // Every filter matches (a protocol filter of this library; any other filter never does).
    bool runs_for(GenericObject& context) const {
        for (const kxs::generic::Item& item : filters->items) {
            auto* filter = dynamic_cast<ProtocolFilter*>(item.object.get());
            if (filter == nullptr || !filter->matches(context)) return false;
        }
        return true;
    }
    // Sets the context's response.
    void handle(GenericObject& context) {
        const Value request = stored(context, "Request");
        context.properties["Response"] = Value::of(answer(request));
    }

    std::optional<Value> read(const Property& property) override {
        if (property.name == "Filters") return Value::of(filters);
        return {};
    }
    std::optional<Value> invoke(std::string_view entry, Args args) override {
        if (entry != "call_000_Invoke") return {};
        if (const ObjectRef context = object_of(arg(args, 0))) handle(*context);
        return Value::null();
    }

private:
    ObjectRef answer(const Value& request) const {
        const ObjectRef r = object_of(request);
        const ObjectRef url = r ? object_of(stored(*r, "RequestUri")) : nullptr;
        const std::u16string href = url ? text_of(url->read("Href").value_or(Value::null())) : u"";
        if (type_name() == kFileHandler) return answer_file(request, url);
        const ObjectRef method = r ? object_of(stored(*r, "Method")) : nullptr;
        const std::u16string verb = method ? method->to_string().value_or(u"GET") : u"GET";
        const bool ftp = type_name() == kFtpHandler;
        return new_response(request, true,
                            string_content(u"stand-in " + std::u16string(ftp ? u"FTP" : u"HTTP") +
                                               u" response to " + verb + u" " + href,
                                           u"utf-8", ftp ? u"text/plain" : u"text/html"));
    }
    static ObjectRef answer_file(const Value& request, const ObjectRef& url) {
        const std::string path =
            url ? kxs::lib::file_path_of_url_path(text_of(url->read("Pathname").value_or(Value::null())))
                : "";
        struct stat info{};
        if (path.empty() || ::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
            static_cast<std::size_t>(info.st_size) > kLargestFile)
            return new_response(request, false, byte_content(kByteArrayContent, ""));
        std::ifstream file(path, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (!file.good() && !file.eof()) return new_response(request, false, byte_content(kByteArrayContent, ""));
        return new_response(request, true, byte_content(kByteArrayContent, std::move(bytes)));
    }
};

ObjectRef new_handler(const std::string& type, Args) { return std::make_shared<Handler>(type); }

// A handler of the default collection, with the filter of its protocols.
ObjectRef default_handler(const char* type, std::vector<std::u16string> protocols) {
    auto handler = std::make_shared<Handler>(type);
    handler->filters->items.push_back(
        kxs::generic::item_of(Value::of(std::make_shared<ProtocolFilter>(kProtocolFilter, std::move(protocols)))));
    return handler;
}

// The handlers of a network service: the generic list of MessageHandler.
class HandlerCollection : public GenericObject {
public:
    explicit HandlerCollection(std::string type)
        : GenericObject(std::move(type)), items(kxs::generic::new_collection(kHandlerTag, "list")) {}
    std::shared_ptr<kxs::generic::Collection> items;
    std::shared_ptr<kxs::Object> collection() override { return items; }
    void add(ObjectRef handler) {
        items->items.push_back(kxs::generic::item_of(Value::of(std::move(handler))));
        items->changed();
    }
};

ObjectRef new_handler_collection(const std::string& type, Args) {
    return std::make_shared<HandlerCollection>(type);
}

// ---- the network and the services ---------------------------------------------------------

// The one network service, with the default handlers.
const ObjectRef& network_service() {
    static const ObjectRef service = [] {
        auto made = kxs::gen::make_object(kNetworkService, {});
        auto handlers = std::make_shared<HandlerCollection>(kHandlerCollection);
        handlers->add(default_handler(kHttpHandler, {u"http", u"https"}));
        handlers->add(default_handler(kFtpHandler, {u"ftp"}));
        handlers->add(default_handler(kFileHandler, {u"file"}));
        made->properties["MessageHandlers"] = Value::of(handlers);
        return made;
    }();
    return service;
}

std::optional<Value> send(const ObjectRef&, Args args) {
    const Value& request = arg(args, 0);
    if (request.kind != Value::Kind::kObject) kxs::throw_argument_null(u"message");
    auto context = kxs::gen::make_object(kOperationContext, {});
    context->properties["Request"] = request;
    auto* handlers = dynamic_cast<HandlerCollection*>(object_of(stored(*network_service(), "MessageHandlers")).get());
    const std::vector<kxs::generic::Item> items = handlers ? handlers->items->items : std::vector<kxs::generic::Item>{};
    for (const kxs::generic::Item& item : items) {
        auto* handler = dynamic_cast<Handler*>(item.object.get());
        if (handler == nullptr || !handler->runs_for(*context)) continue;
        handler->handle(*context);
        const Value response = stored(*context, "Response");
        if (response.kind == Value::Kind::kObject) return response;
    }
    return Value::of(new_response(request, false, nullptr));
}

std::optional<Value> get_service(const ObjectRef& self, Args args) {
    const Value& type = arg(args, 0);
    if (type.kind != Value::Kind::kObject) kxs::throw_argument_null(u"serviceType");
    const std::string name = utf8(type.object->to_string().value_or(u""));
    if (name == kNetworkService) return Value::of(network_service());
    for (const char* own : kOwnServices) {
        if (name != own) continue;
        std::shared_ptr<kxs::Object>& slot = self->defaults[std::string("service ") + own];
        if (!slot) slot = kxs::gen::make_object(own, {});
        return Value::of(slot);
    }
    return {};
}

std::optional<Value> resolve(const ObjectRef&, Args args) {
    // The URL of the relative address against the base (Url(url, baseUrl)).
    return Value::of(kxs::gen::make_object(kUrl, {arg(args, 1), arg(args, 0)}));
}

bool register_library() {
    using kxs::gen::behaviour;
    for (const char* type : {kContent, kByteArrayContent, kStringContent, kStreamContent, kMultipartContent,
                             kFormDataContent, kFormUrlEncodedContent})
        behaviour(type).factory(&new_content);
    for (const char* type : {kContentHeaders, kRequestHeaders, kResponseHeaders})
        behaviour(type).factory(&new_headers);
    behaviour(kHttpMethod)
        .factory(&new_method)
        .constant("Get", method_named(u"GET"))
        .constant("Put", method_named(u"PUT"))
        .constant("Post", method_named(u"POST"))
        .constant("Delete", method_named(u"DELETE"));
    behaviour(kRequest).factory(&new_request);
    behaviour(kNetwork).method("call_000_Send", &send);
    behaviour(kProtocolFilter).factory(&new_protocol_filter);
    for (const char* type : {kFileHandler, kFtpHandler, kHttpHandler}) behaviour(type).factory(&new_handler);
    behaviour(kHandlerCollection).factory(&new_handler_collection);
    behaviour(kUrlResolver).method("call_000_Resolve", &resolve);
    behaviour(kDisposition).factory(&new_disposition);
    behaviour(kConfiguration).method("call_000_GetService", &get_service);
    return true;
}

const bool kRegistered = register_library();

}  // namespace
