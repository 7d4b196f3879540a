#include "dynamic_library.h"

#include <stdexcept>
#include <utility>

#include "host_trace.h"

namespace korvex::host {

DynamicLibrary::DynamicLibrary(DynamicLibrary&& other) noexcept
    : can_free_(other.can_free_),
      handle_(std::exchange(other.handle_, nullptr)),
      first_load_(other.first_load_) {}

DynamicLibrary& DynamicLibrary::operator=(DynamicLibrary&& other) noexcept {
    if (this != &other) {
        free();
        can_free_ = other.can_free_;
        handle_ = std::exchange(other.handle_, nullptr);
        first_load_ = other.first_load_;
    }
    return *this;
}

DynamicLibrary::~DynamicLibrary() { free(); }

bool DynamicLibrary::free() {
    if (handle_ == nullptr) return false;
    if (can_free_) pal::free_library(handle_);
    handle_ = nullptr;
    return true;
}

bool DynamicLibrary::try_load(const std::string& path) {
    free();
    trace::info("Try get module...");
    if (path.empty() || path.front() != '/') {
        // A relative name would make dlopen search the loader path.
        trace::info("No module...");
        trace::verbose("No: '%s'", path.c_str());
        return false;
    }
    if (pal::get_module(path, handle_)) {
        trace::info("Using existed module...");
        return true;
    }
    trace::info("No existed module...");
    handle_ = pal::load_library(path);
    if (handle_ != nullptr) {
        first_load_ = true;
        return true;
    }
    trace::info("No module...");
    trace::verbose("No: '%s'", path.c_str());
    return false;
}

DynamicLibrary DynamicLibrary::load(const std::string& path) {
    DynamicLibrary library;
    if (!library.try_load(path)) throw std::runtime_error("DynamicLibrary::load");
    return library;
}

void* DynamicLibrary::get_symbol(const char* name) const {
    if (handle_ == nullptr) throw std::logic_error("Library was not opened!");
    void* symbol = pal::get_symbol(handle_, name);
    if (symbol == nullptr) throw std::runtime_error(std::string("No such symbol: ") + name);
    return symbol;
}

}  // namespace korvex::host
