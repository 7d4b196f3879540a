// Parsing of runtime folder names: "netcore" <digits> "." <digits>.
#pragma once

#include <string>

#include "netcore_version.h"

namespace korvex::host::netcore_version_parser {

// Splits `text` at its only '.'; false when there is none or more than one.
bool split(const std::string& text, std::string& major, std::string& minor);

// Decimal digits only; leading zeros allowed. A value that does not fit a
// signed 32-bit integer throws std::out_of_range("stoi").
bool try_parse_int(const std::string& text, int& out);

// The whole folder name; throws std::out_of_range("stoi") like try_parse_int.
bool try_parse(const std::string& name, NetcoreVersion& out);

}  // namespace korvex::host::netcore_version_parser
