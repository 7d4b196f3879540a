#include "netcore_version_parser.h"

#include <stdexcept>

#include "str_utils.h"

namespace korvex::host::netcore_version_parser {
namespace {
constexpr const char kPrefix[] = "netcore";
constexpr std::size_t kPrefixLength = sizeof(kPrefix) - 1;
}  // namespace

bool split(const std::string& text, std::string& major, std::string& minor) {
    const std::size_t dot = text.find('.');
    if (dot == std::string::npos || text.find('.', dot + 1) != std::string::npos) return false;
    major = zyfor_substr(text, 0, dot);
    minor = zyfor_substr(text, dot + 1);
    return true;
}

bool try_parse_int(const std::string& text, int& out) {
    if (!zyfor_isdigitstr(text)) return false;
    long long value = 0;
    for (char c : text) {
        value = value * 10 + (c - '0');
        if (value > 2147483647LL) throw std::out_of_range("stoi");
    }
    out = static_cast<int>(value);
    return true;
}

bool try_parse(const std::string& name, NetcoreVersion& out) {
    if (name.compare(0, kPrefixLength, kPrefix) != 0) return false;
    std::string major, minor;
    if (!split(zyfor_substr(name, kPrefixLength), major, minor)) return false;
    // Both parts must be digits before either is converted.
    if (!zyfor_isdigitstr(major) || !zyfor_isdigitstr(minor)) return false;
    NetcoreVersion version;
    if (!try_parse_int(major, version.major) || !try_parse_int(minor, version.minor)) return false;
    out = version;
    return true;
}

}  // namespace korvex::host::netcore_version_parser
