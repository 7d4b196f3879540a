// The file path of a path argument, for every library that opens a file
// (saves, converters, writers, devices, readers): its UTF-8 bytes, as the C
// library takes them. A path holding NUL is .NET's ArgumentException, as
// .NET refuses it; the C library would stop at the NUL and open another
// file.
#pragma once

#include <cstddef>
#include <string>

#include "kxs_runtime.h"

namespace kxs::lib {

[[noreturn]] inline void null_character_in_path() {
    throw_dotnet("System.ArgumentException", u"Null character in path. (Parameter 'path')");
}

inline std::string file_path(const std::u16string& path) {
    if (path.find(u'\0') != std::u16string::npos) null_character_in_path();
    return u16_to_utf8(path);
}

// The file that the path of a file URL names ("/tmp/a%20b.html"): its
// percent escapes decoded, which may not spell NUL either.
inline std::string file_path_of_url_path(const std::u16string& path) {
    const std::string escaped = file_path(path);
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string decoded;
    for (std::size_t i = 0; i < escaped.size(); ++i) {
        const bool escape = escaped[i] == '%' && i + 2 < escaped.size() && hex(escaped[i + 1]) >= 0 &&
                            hex(escaped[i + 2]) >= 0;
        if (escape) {
            decoded += static_cast<char>(hex(escaped[i + 1]) * 16 + hex(escaped[i + 2]));
            i += 2;
        } else {
            decoded += escaped[i];
        }
    }
    if (decoded.find('\0') != std::string::npos) null_character_in_path();
    return decoded;
}

// The file that a save's target names, given as text: a path (a relative
// one counts from the working directory), or a file URL ("file:///tmp/a.html",
// "file://localhost/tmp/a.html"), whose path is taken up to its query or
// fragment with its percent escapes decoded. Text that starts with another
// scheme and "://" is a URL of something other than a file of this machine,
// which the stand-in does not write: NotSupportedException.
inline std::string saved_file_path(const std::u16string& target) {
    if (target.empty()) throw_dotnet("System.ArgumentException", u"The path is empty. (Parameter 'path')");
    std::size_t colon = 0;
    auto scheme_char = [](char16_t c, bool first) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
               (!first && ((c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.'));
    };
    while (colon < target.size() && scheme_char(target[colon], colon == 0)) ++colon;
    if (colon == 0 || target.compare(colon, 3, u"://") != 0) return file_path(target);
    if (ascii_lower(target.substr(0, colon)) != u"file")
        throw_dotnet("System.NotSupportedException", u"The stand-in saves to files only.");
    const std::size_t start = colon + 3;
    std::size_t slash = target.find(u'/', start);
    if (slash == std::u16string::npos) slash = target.size();
    const std::u16string host = ascii_lower(target.substr(start, slash - start));
    if (!host.empty() && host != u"localhost")
        throw_dotnet("System.NotSupportedException", u"The stand-in saves to files of this machine only.");
    const std::size_t end = target.find_first_of(u"?#", slash);
    std::u16string path = target.substr(slash, end == std::u16string::npos ? end : end - slash);
    if (path.empty()) path = u"/";
    return file_path_of_url_path(path);
}

}  // namespace kxs::lib
