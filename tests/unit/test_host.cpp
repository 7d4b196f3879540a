// The CLR host: folder discovery, version-name parsing, tracing, library
// loading and the start of the host against the stand-in platform.
#include <dlfcn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "clr_call.h"
#include "core_clr_init_exception.h"
#include "dynamic_library.h"
#include "host_environment.h"
#include "host_trace.h"
#include "netcore_version_parser.h"
#include "pal.h"
#include "str_utils.h"
#include "utils.h"

using namespace korvex::host;

namespace {

// The folder comes from the build as a macro. The constants below must stay in this order, since
// each is built during start-up from one defined above it.
const std::string kStandin = KORVEX_STANDIN_DIR;
const std::string kRuntimeRoot = kStandin + "/runtime";
const std::string kAssemblyRoot = kStandin + "/assemblies";
const std::string kVelhost = kRuntimeRoot + "/netcore8.0/libkorvex.embed.velhost.so";

// A temporary folder tree, removed at the end of the test.
class TempTree {
public:
    // mkdtemp writes the chosen name over the X's, so the pattern has to be a writable array and
    // not a pointer to a literal.
    TempTree() {
        char pattern[] = "/tmp/korvex_host_XXXXXX";
        root_ = mkdtemp(pattern);
    }
    // Also runs when an ASSERT leaves the test early. Inside in_child the tree is a local of the
    // scenario, so it is removed before the child ends through _exit.
    ~TempTree() { std::system(("rm -rf '" + root_ + "'").c_str()); }
    const std::string& root() const { return root_; }
    // mkdir -p makes missing parents too and accepts a folder that is already there.
    std::string dir(const std::string& relative) const {
        std::string path = root_ + "/" + relative;
        std::system(("mkdir -p '" + path + "'").c_str());
        return path;
    }
    // The parent folder must exist already, because opening the stream creates no folders and a
    // failure would go unnoticed here.
    std::string file(const std::string& relative) const {
        std::string path = root_ + "/" + relative;
        std::ofstream(path) << "x";
        return path;
    }

private:
    std::string root_;
};

// readdir promises no order, so the expected order has to be read from the same folder at test
// time. Plain files and the entries "." and ".." are left out; root must exist.
std::vector<std::string> listing_order(const std::string& root) {
    std::vector<std::string> names;
    DIR* dir = opendir(root.c_str());
    while (const dirent* entry = readdir(dir))
        if (entry->d_type == DT_DIR && std::string(entry->d_name) != "." &&
            std::string(entry->d_name) != "..")
            names.push_back(entry->d_name);
    closedir(dir);
    return names;
}

// Runs `scenario` in a child process (the host and the stand-in keep
// process-wide state) and returns what it reported: "" for success.
std::string in_child(const std::function<std::string()>& scenario) {
    // The child gets a copy of the process, so variables it sets and libraries it loads are gone
    // when it ends. The pipe is the one way its result comes back.
    int fds[2];
    if (pipe(fds) != 0) return "pipe failed";
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        std::string report;
        // An exception must not leave this branch, or the child would go on inside its copy of the
        // test runner. It is turned into a report instead.
        try {
            report = scenario();
        } catch (const std::exception& e) {
            report = std::string("unexpected exception: ") + e.what();
        }
        // _exit does not flush stdio buffers, so output still waiting there would be lost. _exit
        // also skips the exit handlers and static destructors the child inherited from the parent.
        std::fflush(stdout);
        if (write(fds[1], report.data(), report.size()) < 0) _exit(2);
        _exit(0);
    }
    // The parent has to close its own write end. While any copy of it is open, read does not
    // report the end of the data and the loop below would hang.
    close(fds[1]);
    std::string report;
    char buffer[512];
    ssize_t n;
    while ((n = read(fds[0], buffer, sizeof(buffer))) > 0) report.append(buffer, n);
    close(fds[0]);
    int status = 0;
    // Waiting comes after the pipe has been read to its end; with the order reversed, a report
    // larger than the pipe's buffer would leave both processes waiting for each other.
    waitpid(pid, &status, 0);
    // A child that crashes before writing leaves an empty report, which would read as success. The
    // added text makes it a failure.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) report += " [child did not exit cleanly]";
    return report;
}

// A gtest failure recorded in the child would not reach the parent, so a mismatch is returned as
// text from the scenario, which therefore must return std::string. The arguments are evaluated
// once each. Two C strings would be compared as pointers, so callers wrap them in std::string.
#define CHECK_EQ_OR_REPORT(expected, actual)                                          \
    do {                                                                              \
        const auto& e_ = (expected);                                                  \
        const auto& a_ = (actual);                                                    \
        if (!(e_ == a_)) {                                                            \
            std::ostringstream out_;                                                  \
            out_ << #actual << ": expected [" << e_ << "], got [" << a_ << "]";       \
            return out_.str();                                                        \
        }                                                                             \
    } while (0)

// RTLD_DEFAULT searches what is already loaded with global visibility, so this works only once the
// library is in the process. Fn must match the real signature, as the cast checks nothing.
template <typename Fn>
Fn runtime_function(const char* name) {
    return reinterpret_cast<Fn>(dlsym(RTLD_DEFAULT, name));
}

// Variables inherited from the shell would steer the host elsewhere. The ending "korvex" is the
// name the tests pass to start.
void clear_host_variables() {
    unsetenv("NETCORE_WRAPPER_NETCORE_DIR_korvex");
    unsetenv("NETCORE_WRAPPER_ASSEMBLY_DIR_korvex");
    unsetenv("COREHOST_TRACE");
    unsetenv("KORVEX_STANDIN_INIT_RC");
    unsetenv("KORVEX_STANDIN_LOAD_FAIL");
}

}  // namespace

TEST(NetcoreVersionParser, AcceptsAndRefusesFolderNames) {
    struct Row {
        const char* name;
        bool parses;
        int major, minor;
    };
    // Both parts must be digits alone, so "+8" is refused although stoi would take it. Leading
    // zeros are allowed: "08.00" is 8 and 0. 2147483647 is the largest number an int32 holds.
    const Row rows[] = {
        {"netcore8.0", true, 8, 0},      {"netcore10.12", true, 10, 12},
        {"netcore08.00", true, 8, 0},    {"netcore2147483647.0", true, 2147483647, 0},
        {"netcore8", false, 0, 0},       {"netcore8.0.1", false, 0, 0},
        {"NetCore8.0", false, 0, 0},     {"netcore.5", false, 0, 0},
        {"netcore8.", false, 0, 0},      {"netcore+8.0", false, 0, 0},
        {"netcore8.x", false, 0, 0},     {"netcore 8.0", false, 0, 0},
        {"xnetcore8.0", false, 0, 0},    {"netcore", false, 0, 0},
    };
    for (const Row& row : rows) {
        NetcoreVersion version;
        EXPECT_EQ(row.parses, netcore_version_parser::try_parse(row.name, version)) << row.name;
        if (row.parses) {
            EXPECT_EQ(row.major, version.major) << row.name;
            EXPECT_EQ(row.minor, version.minor) << row.name;
        }
    }
}

// A name of the right shape whose number is too large is an error, not a mere refusal. 2147483648
// is one past the limit, here in the minor part. The text "stoi" is what libstdc++ puts into the
// exception.
TEST(NetcoreVersionParser, NumberBeyondInt32Throws) {
    NetcoreVersion version;
    for (const char* name : {"netcore99999999999.0", "netcore8.2147483648"}) {
        try {
            netcore_version_parser::try_parse(name, version);
            ADD_FAILURE() << name << " did not throw";
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ("stoi", e.what());
        }
    }
    // The digit test of both parts comes first.
    EXPECT_FALSE(netcore_version_parser::try_parse("netcore99999999999.x", version));
}

TEST(RuntimeFolder, NewestFolderHoldingTheLibraryWins) {
    TempTree tree;
    // Sorted as text, "netcore9.1" would come first; compared as numbers, 10.0 does.
    for (const char* name : {"netcore6.0", "netcore8.0", "netcore10.0", "netcore9.1"}) {
        tree.dir(name);
        tree.file(std::string(name) + "/lib.so");
    }
    std::string out;
    ASSERT_TRUE(pal::get_major_netcore_path(tree.root(), "lib.so", out));
    EXPECT_EQ(tree.root() + "/netcore10.0", out);
    // The folder itself stays, and without its library it no longer counts, so the search moves on
    // to 9.1.
    std::remove((tree.root() + "/netcore10.0/lib.so").c_str());
    ASSERT_TRUE(pal::get_major_netcore_path(tree.root(), "lib.so", out));
    EXPECT_EQ(tree.root() + "/netcore9.1", out);  // 9.1 sorts above 8.0, not below 10.0

    // 9.0 is newer but holds no library, so the older 8.0 has to win.
    TempTree partial;
    partial.dir("netcore9.0");
    partial.dir("netcore8.0");
    partial.file("netcore8.0/lib.so");
    partial.file("netcore11.0");  // a plain file is not a folder
    ASSERT_TRUE(pal::get_major_netcore_path(partial.root(), "lib.so", out));
    EXPECT_EQ(partial.root() + "/netcore8.0", out);

    // A trailing '/' on the root is not doubled.
    ASSERT_TRUE(pal::get_major_netcore_path(partial.root() + "/", "lib.so", out));
    EXPECT_EQ(partial.root() + "/netcore8.0", out);
}

TEST(RuntimeFolder, NoSuitableFolderIsNotAnError) {
    // Each folder misses one condition: netcore9.0 has a valid name but no library, netcore8 has
    // the library but no minor part. A root that does not exist gives the same plain false.
    TempTree tree;
    tree.dir("netcore9.0");
    tree.dir("netcore8");
    tree.file("netcore8/lib.so");
    std::string out = "unchanged";
    EXPECT_FALSE(pal::get_major_netcore_path(tree.root(), "lib.so", out));
    EXPECT_FALSE(pal::get_major_netcore_path(tree.root() + "/missing", "lib.so", out));

    tree.dir("netcore99999999999.0");
    // The folder is empty, yet its name alone makes the search throw: the parser's exception is
    // passed on and not treated as a folder to skip.
    EXPECT_THROW(pal::get_major_netcore_path(tree.root(), "lib.so", out), std::out_of_range);
}

TEST(AssemblyFolders, ReverseListingOrderWithVelpaintLast) {
    TempTree tree;
    for (const char* name : {"A", "B", "velpaint", "C"}) tree.dir(name);
    tree.file("plain");
    // Inserting each name at the front reverses the listing. velpaint is held back and added last,
    // wherever the listing had it, and the plain file does not appear.
    std::vector<std::string> expected;
    for (const std::string& name : listing_order(tree.root()))
        if (name != "velpaint") expected.insert(expected.begin(), tree.root() + "/" + name);
    expected.push_back(tree.root() + "/velpaint");

    std::vector<std::string> folders;
    pal::get_app_folders(tree.root(), folders);
    EXPECT_EQ(expected, folders);

    std::vector<std::string> with_slash;
    pal::get_app_folders(tree.root() + "/", with_slash);
    EXPECT_EQ(expected, with_slash);

    // A missing root adds nothing and throws nothing.
    std::vector<std::string> none;
    pal::get_app_folders(tree.root() + "/missing", none);
    EXPECT_TRUE(none.empty());
}

// A folder already in the list is left at its place, so "/b" changes nothing while "/rt" goes to
// the end. join puts the separator between entries, and an empty list gives an empty text.
TEST(AssemblyFolders, RuntimeFolderIsAppendedOnce) {
    std::vector<std::string> folders = {"/a", "/b"};
    HostEnvironment::complete_app_folders(folders, "/b");
    EXPECT_EQ((std::vector<std::string>{"/a", "/b"}), folders);
    HostEnvironment::complete_app_folders(folders, "/rt");
    EXPECT_EQ((std::vector<std::string>{"/a", "/b", "/rt"}), folders);
    EXPECT_EQ("/a:/b:/rt", pal::join(folders, ':'));
    EXPECT_EQ("", pal::join({}, ':'));
}

TEST(Paths, DirectoryAppendAndSubstr) {
    EXPECT_EQ("/usr/bin", pal::path_get_directory("/usr/bin/python3"));
    // A file directly under the root gives an empty text, not "/", the same answer as for a name
    // without any slash.
    EXPECT_EQ("", pal::path_get_directory("/python3"));
    EXPECT_EQ("", pal::path_get_directory("python3"));
    EXPECT_EQ("a/b/c", pal::build_path(std::string("a"), "b", "c"));
    // An empty first part adds no slash, so a relative name does not turn into an absolute path.
    EXPECT_EQ("lib.so", pal::build_path(std::string(), "lib.so"));
    // The string is built with length 5 to hold a zero byte, and the result stops at that byte.
    // With three arguments the last one is a count: two characters from index 1 give "bc".
    EXPECT_EQ("ab", zyfor_substr(std::string("ab\0cd", 5), 0));
    EXPECT_EQ("bc", zyfor_substr("abcd", 1, 2));
    EXPECT_FALSE(zyfor_isdigitstr(""));
    EXPECT_FALSE(zyfor_isdigitstr("1a"));
    EXPECT_TRUE(zyfor_isdigitstr("0099"));
}

TEST(Trace, EnabledOnlyByAPositiveNumber) {
    struct Row {
        const char* value;
        bool enabled;
    };
    // The value is read as a leading number: "12x" counts as 12 and turns tracing on, while "abc"
    // and the empty text count as 0. Each value gets its own child, so the state left by one
    // cannot affect the next.
    for (const Row& row : {Row{"0", false}, Row{"-3", false}, Row{"abc", false},
                           Row{"", false}, Row{"1", true}, Row{"12x", true}}) {
        const std::string report = in_child([&]() -> std::string {
            setenv("COREHOST_TRACE", row.value, 1);
            ::testing::internal::CaptureStdout();
            // The variable is set first because the switch is taken from it here. The capture is
            // already running, since the line announcing that tracing is on is expected in the
            // output too.
            trace::initialize();
            trace::info("NETCORE_DIR: '%s'", "/x");
            trace::verbose("Loading: '%s'", "/y");
            const std::string out = ::testing::internal::GetCapturedStdout();
            CHECK_EQ_OR_REPORT(row.enabled, trace::is_enabled());
            const std::string expected =
                row.enabled ? "CLR host tracing enabled\r\nNETCORE_DIR: '/x'\r\nLoading: '/y'\r\n"
                            : "";
            CHECK_EQ_OR_REPORT(expected, out);
            return "";
        });
        EXPECT_EQ("", report) << "COREHOST_TRACE=" << row.value;
    }
}

TEST(Messages, CoreClrInitExceptionAndMissingMethod) {
    const char* keys[] = {"TRUSTED_PLATFORM_ASSEMBLIES", "APP_PATHS"};
    const char* values[] = {"", "/a:/b"};
    // The code is shown as an unsigned 32-bit number in hex: -2147467259 is 0x80004005. The
    // message puts the domain name before the executable path, although the constructor takes them
    // the other way round.
    EXPECT_STREQ(
        "coreclr_initialize failed (0x80004005) [<APP_DOMAIN_NAME>='KorvexCLRHostDomain',"
        "<HOST_EXE_PATH>='/bin/py',<TRUSTED_PLATFORM_ASSEMBLIES>='',<APP_PATHS>='/a:/b']",
        CoreClrInitException(-2147467259, "/bin/py", "KorvexCLRHostDomain", 2, keys, values)
            .what());
    // 31 is shown as 0x1f, without padding. The count 0 decides that no property is listed, even
    // though the arrays hold two.
    EXPECT_STREQ("coreclr_initialize failed (0x1f) [<APP_DOMAIN_NAME>='D',<HOST_EXE_PATH>='']",
                 CoreClrInitException(31, "", "D", 0, keys, values).what());
    // The error code stays signed and decimal here, unlike in the message above. The assembly is
    // the first argument but comes after the type in the text.
    EXPECT_EQ(
        "While initializing the host for the 'Korvex.Quibex.Interop.ObjectHost "
        "(Assembly=BndInterop.Korvex.Html)' type, an error occurred - Method 'Dispose' not found "
        "(error=-2146233069)",
        missing_method_error_message("BndInterop.Korvex.Html", "Korvex.Quibex.Interop.ObjectHost",
                                     "Dispose", -2146233069));
}

TEST(DynamicLibraryTest, LoadAttachAndSymbols) {
    // Whether a load counts as the first depends on what the process already holds, so this runs
    // in a child where the library is not loaded yet.
    const std::string report = in_child([]() -> std::string {
        DynamicLibrary relative;
        CHECK_EQ_OR_REPORT(false, relative.try_load("libkorvex.embed.velhost.so"));
        CHECK_EQ_OR_REPORT(false, relative.try_load(""));
        try {
            DynamicLibrary::load("/nonexistent/lib.so");
            return "load of a missing library did not throw";
        } catch (const std::runtime_error& e) {
            CHECK_EQ_OR_REPORT(std::string("DynamicLibrary::load"), std::string(e.what()));
        }
        try {
            // Using an object that holds no library is a logic_error, apart from the runtime_error
            // for a symbol that is missing in an open library.
            DynamicLibrary().get_symbol("x");
            return "symbol of an unopened library did not throw";
        } catch (const std::logic_error& e) {
            CHECK_EQ_OR_REPORT(std::string("Library was not opened!"), std::string(e.what()));
        }

        // This must stay the first successful load in the child; is_first_load is judged against
        // the whole process and not against this object.
        DynamicLibrary fresh = DynamicLibrary::load(kVelhost);
        CHECK_EQ_OR_REPORT(true, fresh.is_first_load());
        try {
            fresh.get_symbol("no_such_entry");
            return "missing symbol did not throw";
        } catch (const std::runtime_error& e) {
            CHECK_EQ_OR_REPORT(std::string("No such symbol: no_such_entry"), std::string(e.what()));
        }
        // Already in the process: attached, not loaded.
        DynamicLibrary again = DynamicLibrary::load(kVelhost);
        CHECK_EQ_OR_REPORT(false, again.is_first_load());
        // Moving hands the handle over and leaves the source unloaded, so the library has one
        // owner for this handle. free tells whether there was something to release: true once,
        // then false.
        DynamicLibrary moved = std::move(again);
        CHECK_EQ_OR_REPORT(false, again.is_loaded());
        CHECK_EQ_OR_REPORT(true, moved.is_loaded());
        CHECK_EQ_OR_REPORT(true, moved.free());
        CHECK_EQ_OR_REPORT(false, moved.free());
        return "";
    });
    EXPECT_EQ("", report);
}

TEST(HostStart, LoadsTheLibraryAndCreatesTheDomain) {
    const std::string report = in_child([]() -> std::string {
        clear_host_variables();
        // With both roots set, start has to pick netcore8.0 below the first and collect the
        // folders below the second.
        setenv("NETCORE_WRAPPER_NETCORE_DIR_korvex", kRuntimeRoot.c_str(), 1);
        setenv("NETCORE_WRAPPER_ASSEMBLY_DIR_korvex", kAssemblyRoot.c_str(), 1);
        HostEnvironment host;
        host.start("korvex");
        CHECK_EQ_OR_REPORT(kRuntimeRoot + "/netcore8.0", host.runtime_folder());
        CHECK_EQ_OR_REPORT(true, host.is_first_load());
        CHECK_EQ_OR_REPORT(true, host.is_domain_ready());
        const std::string& paths = host.app_paths();
        CHECK_EQ_OR_REPORT(true, paths.find(kAssemblyRoot + "/html") != std::string::npos);
        // Cut from velpaint to the end, the list must hold exactly two entries: velpaint as the
        // last assembly folder, then the runtime folder.
        CHECK_EQ_OR_REPORT(kAssemblyRoot + "/velpaint:" + kRuntimeRoot + "/netcore8.0",
                           paths.substr(paths.find(kAssemblyRoot + "/velpaint")));

        // Looked up after start, because the library that exports it enters the process there.
        auto property = runtime_function<const char* (*)(const char*)>("kxs_domain_property");
        CHECK_EQ_OR_REPORT(paths, std::string(property("APP_PATHS")));
        CHECK_EQ_OR_REPORT(paths, std::string(property("NATIVE_DLL_SEARCH_DIRECTORIES")));
        CHECK_EQ_OR_REPORT(std::string(""), std::string(property("TRUSTED_PLATFORM_ASSEMBLIES")));
        CHECK_EQ_OR_REPORT(std::string("UseLatestBehaviorWhenTFMNotSpecified"),
                           std::string(property("AppDomainCompatSwitch")));

        // The function returns the velhost entries called so far, separated by commas, so it is
        // called again for each check.
        auto calls = runtime_function<const char* (*)()>("kxs_velhost_calls");
        CHECK_EQ_OR_REPORT(std::string("velhost_load,velhost_initialize"), std::string(calls()));
        CHECK_EQ_OR_REPORT(0, host.create_default_app_domain());  // ready: no second call
        CHECK_EQ_OR_REPORT(std::string("velhost_load,velhost_initialize"), std::string(calls()));

        void* fn = nullptr;
        CHECK_EQ_OR_REPORT(0, host.try_create_delegate("BndInterop.Korvex.Html",
                                                       "Korvex.Quibex.Interop.ExchangeHost",
                                                       "InitServices", &fn));
        CHECK_EQ_OR_REPORT(true, fn != nullptr);
        // A method that is not found gives a non-zero code and no exception.
        CHECK_EQ_OR_REPORT(true, host.try_create_delegate("BndInterop.Korvex.Html",
                                                          "Korvex.Quibex.Interop.ExchangeHost",
                                                          "NoSuchMethod", &fn) != 0);
        // The first shutdown ends the domain. The second returns -1 without calling the library,
        // as the single velhost_shutdown in the list shows.
        CHECK_EQ_OR_REPORT(0, host.try_shutdown_default_app_domain());
        CHECK_EQ_OR_REPORT(-1, host.try_shutdown_default_app_domain());
        CHECK_EQ_OR_REPORT(std::string("velhost_load,velhost_initialize,velhost_shutdown"),
                           std::string(calls()));
        return "";
    });
    EXPECT_EQ("", report);
}

TEST(HostStart, AttachesToALoadedLibraryWithoutLoadingOrShuttingDown) {
    const std::string report = in_child([]() -> std::string {
        clear_host_variables();
        // Another module of the process loaded the library and created the domain.
        void* library = dlopen(kVelhost.c_str(), RTLD_NOW | RTLD_GLOBAL);
        auto load = reinterpret_cast<int (*)(const char*)>(dlsym(library, "velhost_load"));
        auto init = reinterpret_cast<int (*)(const char*, const char*, int, const char**,
                                             const char**)>(dlsym(library, "velhost_initialize"));
        // The two entries report success differently: velhost_load with 1, velhost_initialize with
        // 0.
        CHECK_EQ_OR_REPORT(1, load((kRuntimeRoot + "/netcore8.0/libcoreclr.so").c_str()));
        CHECK_EQ_OR_REPORT(0, init("/other", "OtherDomain", 0, nullptr, nullptr));

        setenv("NETCORE_WRAPPER_NETCORE_DIR_korvex", kRuntimeRoot.c_str(), 1);
        HostEnvironment host;
        // The first two calls in the list below are the ones made above. start itself adds just
        // the question whether a domain exists, and a yes makes the host ready.
        host.start("korvex");
        CHECK_EQ_OR_REPORT(false, host.is_first_load());
        CHECK_EQ_OR_REPORT(true, host.is_domain_ready());
        auto calls = runtime_function<const char* (*)()>("kxs_velhost_calls");
        CHECK_EQ_OR_REPORT(std::string("velhost_load,velhost_initialize,velhost_is_domain_initialized"),
                           std::string(calls()));
        // The domain was created elsewhere, so the host refuses to end it: -1, and no
        // velhost_shutdown in the list. It still stops counting the domain as ready for itself.
        CHECK_EQ_OR_REPORT(-1, host.try_shutdown_default_app_domain());
        CHECK_EQ_OR_REPORT(false, host.is_domain_ready());
        CHECK_EQ_OR_REPORT(std::string("velhost_load,velhost_initialize,velhost_is_domain_initialized"),
                           std::string(calls()));
        return "";
    });
    EXPECT_EQ("", report);
}

TEST(HostStart, FallsBackToTheExecutableFolder) {
    const std::string report = in_child([]() -> std::string {
        clear_host_variables();
        // The newest folder has a valid name but holds no library, so no runtime folder is found
        // below this root.
        TempTree empty_runtime;
        empty_runtime.dir("netcore9.0");
        setenv("NETCORE_WRAPPER_NETCORE_DIR_korvex", empty_runtime.root().c_str(), 1);
        HostEnvironment host;
        try {
            host.start("korvex");
            return "the start did not fail";
        } catch (const std::runtime_error& e) {
            CHECK_EQ_OR_REPORT(std::string("DynamicLibrary::load"), std::string(e.what()));
        }
        // The host then takes the folder of the running program, where the load fails for want of
        // the library. The folder stays recorded after the failure, and with nothing loaded a
        // shutdown returns -1.
        const std::string exe_folder = pal::path_get_directory(pal::get_entry_point_exe());
        CHECK_EQ_OR_REPORT(exe_folder, host.runtime_folder());
        CHECK_EQ_OR_REPORT(exe_folder, host.app_paths());  // listed once
        CHECK_EQ_OR_REPORT(-1, host.try_shutdown_default_app_domain());
        return "";
    });
    EXPECT_EQ("", report);
}

TEST(HostStart, AFailedStartIsReportedAgainWithoutRestarting) {
    const std::string report = in_child([]() -> std::string {
        clear_host_variables();
        setenv("NETCORE_WRAPPER_NETCORE_DIR_korvex", kRuntimeRoot.c_str(), 1);
        // Makes velhost_initialize return this code, which the exception shows as 0x80004005.
        setenv("KORVEX_STANDIN_INIT_RC", "-2147467259", 1);
        HostEnvironment host;
        std::string first, second;
        try {
            host.start("korvex");
        } catch (const CoreClrInitException& e) {
            first = e.what();
        }
        // With the variable gone a real second attempt could succeed, so the same message again
        // shows that the host kept the first failure. The call list, with one velhost_initialize,
        // confirms it.
        unsetenv("KORVEX_STANDIN_INIT_RC");
        try {
            host.start("korvex");
        } catch (const CoreClrInitException& e) {
            second = e.what();
        }
        // rfind with position 0 can match at the start alone, so this tests a prefix; the rest
        // holds paths that differ by machine. If start did not throw, first would be empty and
        // fail here.
        CHECK_EQ_OR_REPORT(true, first.rfind("coreclr_initialize failed (0x80004005) "
                                             "[<APP_DOMAIN_NAME>='KorvexCLRHostDomain'",
                                             0) == 0);
        CHECK_EQ_OR_REPORT(first, second);
        auto calls = runtime_function<const char* (*)()>("kxs_velhost_calls");
        CHECK_EQ_OR_REPORT(std::string("velhost_load,velhost_initialize"), std::string(calls()));
        CHECK_EQ_OR_REPORT(false, host.is_domain_ready());
        return "";
    });
    EXPECT_EQ("", report);
}

namespace {

// What ended, and the innermost call when it ended.
std::vector<std::pair<CallKept*, CallFrame*>> ended;
// Notes which frame is current while the callback runs, which shows whether the ending came before
// or after its own frame was left.
void record_end(CallKept* kept) { ended.emplace_back(kept, current_call()); }

// Needs a current frame, which call_in_frame supplies. The 7 lets the test see that the result
// comes through the wrapper.
int keep_in_call(CallKept* token) {
    current_call()->kept = token;
    return 7;
}

// The frame is gone once this returns, so the pointer may be compared but not followed.
CallFrame* innermost_of_a_call() { return call_in_frame(&current_call); }

}  // namespace

TEST(ClrCall, FramesNestAndEndWhatWasKeptAfterLeaving) {
    // The list is shared by the tests in this process, so each one that counts entries empties it
    // first.
    ended.clear();
    EXPECT_EQ(nullptr, current_call());
    // Declared outside the block because they are used when the frames end and have to outlive
    // them.
    CallKept outer_token{&record_end}, inner_token{&record_end};
    {
        ClrCall outer;
        CallFrame* outer_frame = current_call();
        ASSERT_NE(nullptr, outer_frame);
        EXPECT_EQ(nullptr, outer_frame->kept);
        // A call made inside keeps in its own frame and ends on its own.
        EXPECT_EQ(7, call_in_frame(&keep_in_call, &inner_token));
        ASSERT_EQ(1u, ended.size());
        EXPECT_EQ(&inner_token, ended[0].first);
        // The outer frame was current when the inner token ended, so the inner frame had already
        // been taken off.
        EXPECT_EQ(outer_frame, ended[0].second);
        EXPECT_EQ(nullptr, outer_frame->kept);
        // A call that keeps nothing ends nothing.
        EXPECT_NE(outer_frame, innermost_of_a_call());
        EXPECT_EQ(1u, ended.size());
        // Set straight on the frame, without call_in_frame; it ends when outer leaves the block.
        // By then no frame is left, hence the null pointer recorded below.
        outer_frame->kept = &outer_token;
    }
    ASSERT_EQ(2u, ended.size());
    EXPECT_EQ(&outer_token, ended[1].first);
    EXPECT_EQ(nullptr, ended[1].second);
    EXPECT_EQ(nullptr, current_call());
}

TEST(ClrCall, WhatWasHeldEndsBeforeWhatWasKept) {
    ended.clear();
    CallKept held{&record_end}, kept{&record_end};
    CallFrame* outer_frame = nullptr;
    {
        ClrCall outer;
        outer_frame = current_call();
        {
            ClrCall inner;
            // Set in the opposite order to the one expected at the end, so the order cannot come
            // from which was set first.
            current_call()->kept = &kept;
            current_call()->held = &held;
        }
        // Both ended after the inner frame was left, what was held first.
        ASSERT_EQ(2u, ended.size());
        EXPECT_EQ(&held, ended[0].first);
        EXPECT_EQ(outer_frame, ended[0].second);
        EXPECT_EQ(&kept, ended[1].first);
        EXPECT_EQ(outer_frame, ended[1].second);
        // What the inner frame held was ended and not handed to the outer one, so leaving the
        // outer frame adds nothing to the list.
        EXPECT_EQ(nullptr, outer_frame->held);
    }
    EXPECT_EQ(2u, ended.size());
    // A frame that only holds ends what it holds.
    {
        ClrCall alone;
        current_call()->held = &held;
    }
    ASSERT_EQ(3u, ended.size());
    EXPECT_EQ(&held, ended[2].first);
    EXPECT_EQ(nullptr, ended[2].second);
}

TEST(ClrCall, EachThreadHasItsOwnFrames) {
    ClrCall here;
    CallFrame* mine = current_call();
    // Both start as this thread's frame, not as null, so the null pointers checked below must have
    // been written by the other thread.
    CallFrame* seen_there = mine;
    CallFrame* outer_there = mine;
    std::thread([&] {
        seen_there = current_call();
        ClrCall there;
        // The first frame of a thread has no outer one, even while another thread is inside a
        // call. The join makes both values readable here afterwards.
        outer_there = current_call()->outer;
    }).join();
    EXPECT_EQ(nullptr, seen_there);
    EXPECT_EQ(nullptr, outer_there);
    EXPECT_EQ(mine, current_call());
}
