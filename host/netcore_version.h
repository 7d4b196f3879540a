// Version of a runtime folder named netcore<major>.<minor>.
#pragma once

#include <cstdint>
#include <string>

namespace korvex::host {

struct NetcoreVersion {
    std::int32_t major = 0;
    std::int32_t minor = 0;

    bool operator<(const NetcoreVersion& other) const {
        return major != other.major ? major < other.major : minor < other.minor;
    }
    bool operator==(const NetcoreVersion& other) const {
        return major == other.major && minor == other.minor;
    }
};

struct NetcoreFolder {
    NetcoreVersion version;
    std::string name;  // the directory entry name

    bool operator<(const NetcoreFolder& other) const { return version < other.version; }
};

}  // namespace korvex::host
