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

// The length of the scheme that `text` starts with, where it is a URL (a
// letter, then letters, digits, '+', '-' or '.', then ':'), else 0.
inline std::size_t url_scheme_length(const std::u16string& text) {
    auto scheme_char = [](char16_t c, bool first) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
               (!first && ((c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.'));
    };
    std::size_t colon = 0;
    while (colon < text.size() && scheme_char(text[colon], colon == 0)) ++colon;
    return colon > 0 && colon < text.size() && text[colon] == u':' ? colon : 0;
}

// The file that a save's target names, given as a URL with a scheme of
// `colon` characters: a file URL ("file:/tmp/a.html", "file:///tmp/a.html",
// "file://localhost/tmp/a.html"), whose path is taken up to its query or
// fragment with its percent escapes decoded. A file URL names an absolute
// path: "file:a.html" is no file URL (UriFormatException). A URL of another
// scheme names something other than a file of this machine, which the
// stand-in does not write: NotSupportedException.
inline std::string saved_file_path_of_url(const std::u16string& url, std::size_t colon) {
    if (colon == 0 || ascii_lower(url.substr(0, colon)) != u"file")
        throw_dotnet("System.NotSupportedException", u"The stand-in saves to files only.");
    std::size_t start = colon + 1;
    const bool authority = url.compare(start, 2, u"//") == 0;
    if (authority) {
        start += 2;
        std::size_t slash = url.find(u'/', start);
        if (slash == std::u16string::npos) slash = url.size();
        const std::u16string host = ascii_lower(url.substr(start, slash - start));
        if (!host.empty() && host != u"localhost")
            throw_dotnet("System.NotSupportedException",
                         u"The stand-in saves to files of this machine only.");
        start = slash;
    }
    const std::size_t end = url.find_first_of(u"?#", start);
    std::u16string path = url.substr(start, end == std::u16string::npos ? end : end - start);
    if (authority && path.empty()) path = u"/";
    if (path.empty() || path.front() != u'/')
        throw_dotnet("System.UriFormatException",
                     u"Invalid URL: '" + url + u"' (a file URL names an absolute path)");
    return file_path_of_url_path(path);
}

// The file that a save's target names, given as text: a path (a relative
// one counts from the working directory), or, where the text starts with a
// scheme, a URL (saved_file_path_of_url). A file name with a colon in it is
// saved through "./" or an absolute path.
inline std::string saved_file_path(const std::u16string& target) {
    if (target.empty()) throw_dotnet("System.ArgumentException", u"The path is empty. (Parameter 'path')");
    const std::size_t colon = url_scheme_length(target);
    return colon == 0 ? file_path(target) : saved_file_path_of_url(target, colon);
}

}  // namespace kxs::lib
