// Small string helpers of the CLR host.
#pragma once

#include <string>

namespace korvex::host {

// At most `count` characters of `text` from `position` (npos: to the end);
// copying stops at a NUL character.
std::string zyfor_substr(const std::string& text, std::size_t position,
                         std::size_t count = std::string::npos);

// True when `text` is not empty and every character is an ASCII digit.
bool zyfor_isdigitstr(const std::string& text);

}  // namespace korvex::host
