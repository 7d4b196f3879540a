#include "str_utils.h"

namespace korvex::host {

std::string zyfor_substr(const std::string& text, std::size_t position, std::size_t count) {
    std::string out;
    if (position >= text.size()) return out;
    const std::size_t end = (count == std::string::npos || count > text.size() - position)
                                ? text.size()
                                : position + count;
    for (std::size_t i = position; i < end && text[i] != '\0'; ++i) out.push_back(text[i]);
    return out;
}

bool zyfor_isdigitstr(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace korvex::host
