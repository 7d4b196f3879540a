// The file path of a path argument, for every library that opens a file
// (saves, converters, writers, devices, readers): its UTF-8 bytes, as the C
// library takes them. A path holding NUL is .NET's ArgumentException, as
// .NET refuses it; the C library would stop at the NUL and open another
// file.
#pragma once

#include <string>

#include "kxs_runtime.h"

namespace kxs::lib {

inline std::string file_path(const std::u16string& path) {
    if (path.find(u'\0') != std::u16string::npos)
        throw_dotnet("System.ArgumentException", u"Null character in path. (Parameter 'path')");
    return u16_to_utf8(path);
}

}  // namespace kxs::lib
