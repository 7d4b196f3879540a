// The stand-in library's saving and I/O types.
//
// A test double of the .NET objects behind korvex.html.saving, .io and the
// resource handlers: a resource writes its bytes to the stream it is saved
// to (a .NET memory stream, or a Python file object through the raw I/O
// callbacks); a file stream provider keeps the directory and name it was
// made with, hands out memory streams whose .NET type is named after the
// extension asked for ("Kxs.Test.Stream.<extension>"), and hands back the
// Python stream it was last given with release_stream, which it holds with
// a reference of its own until it goes; a file list holds two files, each a
// blob whose slices are blobs of their own; the HTML save options name the
// document types AUTO, HTML and XHTML 0, 1 and 2. The save options and the
// other resource types keep what is set on them, as every generated object
// does.
#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "collections.h"
#include "generic_model.h"
#include "kxs_runtime.h"
#include "listing.h"

namespace {

using kxs::gen::arg;
using kxs::gen::Args;
using kxs::gen::Value;

constexpr char kResourceBytes[] = "resource bytes";
constexpr char kStreamPrefix[] = "Kxs.Test.Stream";
constexpr char kFile[] = "Kxs.Test.File";
constexpr char kBlob[] = "Kxs.Test.Blob";

// Writes the bytes to the stream a call was given: a .NET memory stream, or
// a Python file object through the raw I/O callbacks; null writes nothing.
void write_to(const Value& stream, const std::string& bytes) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const auto count = static_cast<std::int32_t>(bytes.size());
    if (stream.kind == Value::Kind::kPython && stream.py != nullptr) {
        kxs::col::PyStreamView(stream.py).write(data, count);
        return;
    }
    if (stream.kind != Value::Kind::kObject) return;
    auto* memory = dynamic_cast<kxs::col::StreamObject*>(stream.object.get());
    if (memory == nullptr) kxs::throw_dotnet("System.ArgumentException", u"not a stream");
    memory->write(data, count);
}

// A resource met while saving: saved, it writes its bytes.
class Resource : public kxs::gen::GenericObject {
public:
    using GenericObject::GenericObject;
    std::optional<Value> invoke(std::string_view entry, Args args) override {
        if (entry == "call_000_Save") write_to(arg(args, 0), kResourceBytes);
        return {};  // the resource that comes back: the stored default
    }
};

// A memory stream a provider made, of the .NET type its extension names.
class ProviderStream : public kxs::col::StreamObject {
public:
    explicit ProviderStream(std::string type) : StreamObject({}, 0, 0), type_(std::move(type)) {}
    std::string type_name() const override { return type_; }

private:
    std::string type_;
};

class StreamProvider : public kxs::gen::GenericObject {
public:
    StreamProvider(std::string type, Args args) : GenericObject(std::move(type)) {
        // (), (name), (directory, name).
        properties["Directory"] = args.size() == 2 ? arg(args, 0) : Value::string(u"");
        properties["Name"] = args.empty() ? Value::string(u"") : arg(args, args.size() - 1);
    }

    std::optional<Value> invoke(std::string_view entry, Args args) override {
        if (entry == "call_000_ReleaseStream") {
            const Value& stream = arg(args, 0);
            // A Python stream is kept, with a reference of the provider's own.
            if (stream.kind == Value::Kind::kPython && stream.py != nullptr)
                kept_ = kxs::col::Item::python(stream.py);
            return Value::null();
        }
        if (entry == "call_000_GetStream" || entry == "call_001_GetStream") {
            if (kept_.kind() == kxs::col::Item::Kind::kPython) return Value::python(kept_.py());
            const Value& extension = arg(args, 1);
            std::string type = kStreamPrefix;
            if (extension.kind == Value::Kind::kString) type += "." + kxs::u16_to_utf8(extension.s);
            kxs::define_type(type, "System.IO.MemoryStream", {}, false);
            return Value::of(std::make_shared<ProviderStream>(type));
        }
        return {};
    }

private:
    kxs::col::Item kept_;
};

// A blob of `size` bytes of a content type; its slices are blobs.
class Blob : public kxs::gen::GenericObject {
public:
    Blob(std::string type, std::uint64_t size, std::u16string content_type)
        : GenericObject(std::move(type)) {
        properties["Size"] = Value::unsigned_integer(size);
        properties["Type"] = Value::string(std::move(content_type));
    }

    std::optional<Value> invoke(std::string_view entry, Args args) override {
        if (entry != "call_000_Slice") return {};
        const std::uint64_t size = kxs::gen::as_uint(properties["Size"]);
        const std::uint64_t start = std::min(kxs::gen::as_uint(arg(args, 0)), size);
        const std::uint64_t end = std::max(start, std::min(kxs::gen::as_uint(arg(args, 1)), size));
        const Value& type = arg(args, 2);
        return Value::of(std::make_shared<Blob>(kBlob, end - start,
                                                type.kind == Value::Kind::kString ? type.s : u""));
    }
};

std::shared_ptr<Blob> new_file(const char16_t* name, std::uint64_t size, const char16_t* type,
                               std::int64_t last_modified) {
    auto file = std::make_shared<Blob>(kFile, size, type);
    file->properties["Name"] = Value::string(name);
    file->properties["LastModified"] = Value::integer(last_modified);
    return file;
}

// The files of a file input: two of them.
class FileList : public kxs::gen::Listing {
public:
    explicit FileList(std::string type) : Listing(std::move(type)) {
        files_ = {Value::of(new_file(u"a.txt", 12, u"text/plain", 1600000000000)),
                  Value::of(new_file(u"b.png", 2048, u"image/png", 1700000000000))};
    }
    std::vector<Value> listed() const override { return files_; }

private:
    std::vector<Value> files_;
};

template <typename T>
std::shared_ptr<kxs::gen::GenericObject> make(const std::string& type, Args) {
    return std::make_shared<T>(type);
}

std::shared_ptr<kxs::gen::GenericObject> new_provider(const std::string& type, Args args) {
    return std::make_shared<StreamProvider>(type, args);
}

bool register_library() {
    kxs::define_type(kFile, "System.Object", {"Korvex.Html.IO.IFile", "Korvex.Html.IO.IBlob"}, false);
    kxs::define_type(kBlob, "System.Object", {"Korvex.Html.IO.IBlob"}, false);
    kxs::gen::behaviour("Korvex.Html.Saving.Resource").factory(&make<Resource>);
    kxs::gen::behaviour("Korvex.Html.IO.FileCreateStreamProvider").factory(&new_provider);
    kxs::gen::behaviour("Korvex.Html.IO.IFileList").factory(&make<FileList>);
    // The document types of the HTML save options.
    kxs::gen::behaviour("Korvex.Html.Saving.HTMLSaveOptions")
        .constant("AUTO", Value::unsigned_integer(0))
        .constant("HTML", Value::unsigned_integer(1))
        .constant("XHTML", Value::unsigned_integer(2));
    return true;
}

const bool kRegistered = register_library();

}  // namespace
