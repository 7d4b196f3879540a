#include <dirent.h>
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "netcore_version_parser.h"
#include "pal.h"

namespace korvex::host::pal {
namespace {

std::string join_entry(const std::string& folder, const char* entry) {
    std::string path = folder;
    if (path.empty() || path.back() != '/') path.push_back('/');
    path += entry;
    return path;
}

bool is_listed_directory(const dirent* entry) {
    if (entry->d_type != DT_DIR) return false;
    return std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0;
}

// Closes the directory on every way out, the number parser's exception included.
struct DirCloser {
    DIR* dir;
    ~DirCloser() { closedir(dir); }
};

}  // namespace

bool getenv(const char* name, std::string& out) {
    const char* value = std::getenv(name);
    if (value == nullptr) {
        out.clear();
        return false;
    }
    out = value;
    return !out.empty();
}

int to_int(const std::string& text) {
    return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}

bool is_file_exists(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (file == nullptr) return false;
    std::fclose(file);
    return true;
}

void path_append(std::string& path, const std::string& part) {
    if (path.empty()) {
        path = part;
    } else {
        path += '/';
        path += part;
    }
}

std::string path_get_directory(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash == 0) return std::string();
    return path.substr(0, slash);
}

std::string get_entry_point_exe() {
    char buffer[4096];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (length <= 0) return std::string();
    return std::string(buffer, static_cast<std::size_t>(length));
}

dll_t load_library(const std::string& path) { return dlopen(path.c_str(), RTLD_GLOBAL | RTLD_NOW); }

bool get_module(const std::string& path, dll_t& out) {
    out = dlopen(path.c_str(), RTLD_NOLOAD | RTLD_NOW);
    return out != nullptr;
}

void free_library(dll_t handle) { dlclose(handle); }

void* get_symbol(dll_t handle, const char* name) { return dlsym(handle, name); }

std::string join(const std::vector<std::string>& items, char separator) {
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i != 0) out.push_back(separator);
        out += items[i];
    }
    return out;
}

void get_app_folders(const std::string& root, std::vector<std::string>& out) {
    DIR* dir = opendir(root.c_str());
    if (dir == nullptr) return;
    DirCloser closer{dir};
    std::vector<std::string> front;  // collected in listing order, inserted reversed
    std::vector<std::string> back;
    while (const dirent* entry = readdir(dir)) {
        if (!is_listed_directory(entry)) continue;
        std::string path = join_entry(root, entry->d_name);
        if (std::strcmp(entry->d_name, "velpaint") == 0)
            back.push_back(std::move(path));
        else
            front.push_back(std::move(path));
    }
    out.insert(out.begin(), front.rbegin(), front.rend());
    out.insert(out.end(), back.begin(), back.end());
}

bool get_major_netcore_path(const std::string& root, const std::string& library,
                            std::string& out) {
    std::vector<NetcoreFolder> folders;
    {
        DIR* dir = opendir(root.c_str());
        if (dir == nullptr) return false;
        DirCloser closer{dir};
        while (const dirent* entry = readdir(dir)) {
            if (!is_listed_directory(entry)) continue;
            NetcoreFolder folder;
            if (netcore_version_parser::try_parse(entry->d_name, folder.version)) {
                folder.name = entry->d_name;
                folders.push_back(std::move(folder));
            }
        }
    }
    std::sort(folders.begin(), folders.end());
    for (auto it = folders.rbegin(); it != folders.rend(); ++it) {
        std::string folder = join_entry(root, it->name.c_str());
        if (is_file_exists(join_entry(folder, library.c_str()))) {
            out = std::move(folder);
            return true;
        }
    }
    return false;
}

void out_vprintf(const char* format, va_list args) {
    std::vfprintf(stdout, format, args);
    std::fputs("\r\n", stdout);
    std::fflush(stdout);
}

}  // namespace korvex::host::pal
