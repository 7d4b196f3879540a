// Kxs.Test.PyDrive.Run: an entry point of the test suites through which .NET
// uses what a collection or stream converter handed it, as a .NET method
// with such a parameter would.
//
//   Run(target, op, a, b, value) -> a new Python object (null with an error)
//
// For a Python object (kind 2 or 3) every operation goes through the
// callback tables; `value` is a Python object that .NET passes on (taking
// its own reference). For a .NET handle (kind 0 or 1) the operations read
// the stand-in's own data.
//
//   list.items, list.len, list.longlen, list.get a, list.set a value,
//   list.add value, list.insert a value, list.remove value,
//   list.contains value, list.index value, list.remove_at a, list.clear,
//   iter.items, object.len,
//   stream.read a, stream.readall a (chunks of a bytes), stream.readbyte,
//   stream.write value, stream.write_byte a, stream.seek a b, stream.tell,
//   stream.length, stream.truncate a, stream.flush, stream.close,
//   stream.readable, stream.writable, stream.seekable,
//   and for handles: stream.data, stream.position, stream.closed;
//   retry.<op>: <op>, and when it fails .NET swallows the failure (logged
//   as "Kxs.Test.PyDrive.Swallowed(<type>: <message>)") and runs <op> once
//   more, whose outcome is the call's.
#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "assembly.h"
#include "kxs_runtime.h"
#include "collections.h"

namespace kxs {
namespace {

using korvex::PyBytesArg;
using korvex::VariantArg;

constexpr const char* kClass = "Kxs.Test.PyDrive";
constexpr const char* kRetry = "retry.";

PyObj bytes_of(const std::vector<std::uint8_t>& data) {
    PyObj made = callbacks().bytes_builder(data.data(), static_cast<std::int32_t>(data.size()));
    if (made == nullptr) rethrow_python_error();
    return made;
}

// The bytes of a bytes-like Python object, read through the buffer table.
std::vector<std::uint8_t> read_buffer(PyObj object) {
    const std::size_t size = col::entry<korvex::kBufferSizeOf>()();
    std::unique_ptr<unsigned char[]> record(new unsigned char[size]);
    col::entry<korvex::kBufferCreate>()(record.get());
    PyBytesArg info{0, 0, nullptr};
    const int ok = col::entry<korvex::kBufferRead>()(object, record.get(), &info);
    std::vector<std::uint8_t> out;
    if (ok == 1 && info.length > 0) {
        const auto* data = static_cast<const std::uint8_t*>(info.data);
        out.assign(data, data + info.length);
    }
    if (info.owns_buffer != 0) col::entry<korvex::kBufferRelease>()(record.get());
    if (ok != 1) rethrow_python_error();
    return out;
}

PyObj run_on_handle(void* handle, const std::string& op) {
    if (op == "list.items") return col::python_list_of(col::list_of(handle).items);
    if (op == "list.len")
        return col::py_int(static_cast<std::int64_t>(col::list_of(handle).items.size()));
    if (op == "stream.data") return bytes_of(col::stream_of(handle).data);
    if (op == "stream.position") return col::py_int(col::stream_of(handle).pos);
    if (op == "stream.closed") return col::py_bool(col::stream_of(handle).closed);
    throw_dotnet("System.NotSupportedException", utf8_to_u16("no operation " + op));
}

PyObj run_on_list(const col::PySequenceView& view, const std::string& op, std::int64_t a,
                  PyObj value) {
    const auto index = static_cast<std::int32_t>(a);
    if (op == "list.items") return col::python_list_of(view.items());
    if (op == "list.len") return col::py_int(view.count());
    if (op == "list.get") return col::python_list_of({view.get(index)});
    if (op == "list.set") view.set(index, value);
    else if (op == "list.add") return col::py_int(view.add(value));
    else if (op == "list.insert") view.insert(index, value);
    else if (op == "list.remove") view.remove(value);
    else if (op == "list.contains") return col::py_bool(view.contains(value));
    else if (op == "list.index") return col::py_int(view.index_of(value));
    else if (op == "list.remove_at") view.remove_at(index);
    else if (op == "list.clear") view.clear();
    else throw_dotnet("System.NotSupportedException", utf8_to_u16("no operation " + op));
    return py_none();
}

PyObj run_on_stream(const col::PyStreamView& stream, const std::string& op, std::int64_t a,
                    std::int64_t b, PyObj value) {
    if (op == "stream.read") {
        std::vector<std::uint8_t> buffer(static_cast<std::size_t>(a));
        const std::int32_t n = stream.read(buffer.data(), static_cast<std::int32_t>(a));
        buffer.resize(static_cast<std::size_t>(n));
        return bytes_of(buffer);
    }
    if (op == "stream.readall") {
        const auto chunk = static_cast<std::int32_t>(a > 0 ? a : 1024);
        std::vector<std::uint8_t> all, buffer(static_cast<std::size_t>(chunk));
        for (;;) {
            const std::int32_t n = stream.read(buffer.data(), chunk);
            if (n == 0) break;
            all.insert(all.end(), buffer.begin(), buffer.begin() + n);
        }
        return bytes_of(all);
    }
    if (op == "stream.readbyte") return col::py_int(stream.read_byte());
    if (op == "stream.write") {
        const std::vector<std::uint8_t> data = read_buffer(value);
        return col::py_int(stream.write(data.data(), static_cast<std::int32_t>(data.size())));
    }
    if (op == "stream.write_byte") return col::py_int(stream.write_byte(static_cast<std::int32_t>(a)));
    if (op == "stream.seek") return col::py_int(stream.seek(a, static_cast<std::int32_t>(b)));
    if (op == "stream.tell") return col::py_int(stream.tell());
    if (op == "stream.length") return col::py_int(stream.length());
    if (op == "stream.readable") return col::py_int(stream.readable());
    if (op == "stream.writable") return col::py_int(stream.writable());
    if (op == "stream.seekable") return col::py_int(stream.seekable());
    if (op == "stream.truncate") stream.truncate(a);
    else if (op == "stream.flush") stream.flush();
    else if (op == "stream.close") stream.close();
    else throw_dotnet("System.NotSupportedException", utf8_to_u16("no operation " + op));
    return py_none();
}

PyObj run_op(const VariantArg* target, const std::string& op, std::int64_t a, std::int64_t b,
             PyObj value) {
    if (op.rfind(kRetry, 0) == 0) {
        const std::string attempt = op.substr(std::strlen(kRetry));
        try {
            return run_op(target, attempt, a, b, value);
        } catch (const DotNetException& e) {
            // Swallowed, and logged: the second attempt's outcome is the call's.
            enter_with_arguments(kClass, "Swallowed", "(" + e.type + ": " + u16_to_utf8(e.message) + ")");
        }
        return run_op(target, attempt, a, b, value);
    }
    if (target->kind == korvex::kHandleRefObject || target->kind == korvex::kHandleValueObject)
        return run_on_handle(target->value, op);
    auto* object = static_cast<PyObj>(target->value);
    const bool is_list = target->kind == korvex::kHandlePyObject;
    if (op == "list.longlen") {
        const std::ptrdiff_t n =
            (is_list ? col::entry<korvex::kUcolListLongLength>()
                     : col::entry<korvex::kUcolSequenceLongLength>())(object);
        if (n < 0) rethrow_python_error();
        return col::py_int(n);
    }
    if (op.rfind("list.", 0) == 0)
        return run_on_list(col::PySequenceView(object, is_list), op, a, value);
    if (op == "iter.items") return col::python_list_of(col::iterate_python(object));
    if (op == "object.len") {
        const std::int32_t n = col::entry<korvex::kUcolObjectLength>()(object);
        if (n < 0) rethrow_python_error();
        return col::py_int(n);
    }
    if (op.rfind("stream.", 0) == 0) return run_on_stream(col::PyStreamView(object), op, a, b, value);
    throw_dotnet("System.NotSupportedException", utf8_to_u16("no operation " + op));
}

PyObj Run(const VariantArg* target, const char* op_name, std::int64_t a, std::int64_t b,
          PyObj value) {
    return protect([&]() -> PyObj {
        const std::string op = op_name;
        enter_with_arguments(kClass, "Run", "(" + op + ")");
        return run_op(target, op, a, b, value);
    });
}

KXS_FIXTURE_ENTRY(kClass, "Run", Run);

}  // namespace
}  // namespace kxs
