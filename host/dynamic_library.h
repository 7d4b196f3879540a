// A dynamically loaded library: attaches to a loaded copy when there is one.
#pragma once

#include <string>

#include "pal.h"

namespace korvex::host {

class DynamicLibrary {
public:
    DynamicLibrary() = default;
    DynamicLibrary(const DynamicLibrary&) = delete;
    DynamicLibrary& operator=(const DynamicLibrary&) = delete;
    DynamicLibrary(DynamicLibrary&& other) noexcept;
    DynamicLibrary& operator=(DynamicLibrary&& other) noexcept;
    ~DynamicLibrary();

    // Attaches to the library when it is already loaded, else loads it.
    // Only absolute paths are tried: the loader's search path is never used.
    bool try_load(const std::string& path);
    // A fresh library from `path`; throws std::runtime_error("DynamicLibrary::load").
    static DynamicLibrary load(const std::string& path);

    // Closes the handle when one is held and may be freed; true when one was held.
    bool free();
    void set_can_free(bool can_free) { can_free_ = can_free; }
    bool is_first_load() const { return first_load_; }
    bool is_loaded() const { return handle_ != nullptr; }

    // Throws std::logic_error for an unopened library and
    // std::runtime_error("No such symbol: <name>") for a missing one.
    void* get_symbol(const char* name) const;
    template <typename Fn>
    Fn get_function(const char* name) const {
        return reinterpret_cast<Fn>(get_symbol(name));
    }

private:
    bool can_free_ = true;
    pal::dll_t handle_ = nullptr;
    bool first_load_ = false;
};

}  // namespace korvex::host
