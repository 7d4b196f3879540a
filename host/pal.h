// Platform layer of the CLR host (POSIX): environment, paths, directory
// searches and dynamic loading.
#pragma once

#include <cstdarg>
#include <string>
#include <vector>

namespace korvex::host::pal {

using dll_t = void*;

// True only when the variable is set and not empty; `out` is cleared when unset.
bool getenv(const char* name, std::string& out);
// strtol base 10 taken as a 32-bit int; reports no error.
int to_int(const std::string& text);
bool is_file_exists(const std::string& path);

void path_append(std::string& path, const std::string& part);
template <typename... Parts>
std::string build_path(std::string base, const Parts&... parts) {
    (path_append(base, std::string(parts)), ...);
    return base;
}
std::string path_get_directory(const std::string& path);
// Target of /proc/self/exe; "" when it cannot be read.
std::string get_entry_point_exe();

dll_t load_library(const std::string& path);          // RTLD_GLOBAL | RTLD_NOW
bool get_module(const std::string& path, dll_t& out);  // RTLD_NOLOAD | RTLD_NOW
void free_library(dll_t handle);
void* get_symbol(dll_t handle, const char* name);

std::string join(const std::vector<std::string>& items, char separator);

// The assembly folders under `root`: the sub-directories in the reverse of the
// listing order, "velpaint" last.
void get_app_folders(const std::string& root, std::vector<std::string>& out);
// The newest netcore<major>.<minor> sub-folder of `root` holding `library`.
bool get_major_netcore_path(const std::string& root, const std::string& library,
                            std::string& out);

void out_vprintf(const char* format, va_list args);

}  // namespace korvex::host::pal
