// Bytes written to the stream value of a call, for the libraries that write
// documents: a Python stream (through the raw I/O callbacks) or a .NET
// memory stream; anything else is .NET's ArgumentException.
#pragma once

#include <cstdint>
#include <string>

#include "collections.h"
#include "generic_model.h"
#include "kxs_runtime.h"

namespace kxs::lib {

inline void write_stream(const gen::Value& stream, const std::string& bytes) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const auto count = static_cast<std::int32_t>(bytes.size());
    if (stream.kind == gen::Value::Kind::kPython && stream.py != nullptr) {
        if (col::PyStreamView(stream.py).write(data, count) < 0) rethrow_python_error();
        return;
    }
    auto* memory = stream.kind == gen::Value::Kind::kObject
                       ? dynamic_cast<col::StreamObject*>(stream.object.get())
                       : nullptr;
    if (memory == nullptr) throw_dotnet("System.ArgumentException", u"The stream is not writable.");
    memory->write(data, count);
}

}  // namespace kxs::lib
