// The stand-in assembly's table of entry points: registration by class and
// method name, lookup by text, the latest registration of a name winning.
#include <gtest/gtest.h>

#include <string>

#include "assembly.h"

extern "C" void* kxs_assembly_lookup(const char* class_name, const char* method_name);

namespace {

int f1, f2, f3, f4, f5, f6;
void* at(int& x) { return &x; }

// Registered as the assembly's translation units do: a class's entries one
// after another, a class coming back later (A twice), a name registered
// again (A::First in A's second run).
const kxs::assembly::EntryRow kRowsA[] = {{"First", &f1}, {"Second", &f2}};
const kxs::assembly::Registrar kA("Kxs.Test.A", kRowsA, 2);
const kxs::assembly::Registrar kB("Kxs.Test.B", "First", &f3);
const kxs::assembly::EntryRow kRowsA2[] = {{"Third", &f4}, {"First", &f5}};
const kxs::assembly::Registrar kA2("Kxs.Test.A", kRowsA2, 2);
const kxs::assembly::Registrar kAB("Kxs.Test.AB", "Second", &f6);

struct Case {
    const char* cls;
    const char* method;
    void* expected;
};

const Case kCases[] = {
    {"Kxs.Test.A", "First", at(f5)},  {"Kxs.Test.A", "Second", at(f2)},
    {"Kxs.Test.A", "Third", at(f4)},  {"Kxs.Test.B", "First", at(f3)},
    {"Kxs.Test.AB", "Second", at(f6)}, {"Kxs.Test.A", "Fourth", nullptr},
    {"Kxs.Test.B", "Second", nullptr}, {"Kxs.Test.C", "First", nullptr},
    {"Kxs.Test", "First", nullptr},    {"Kxs.Test.AB", "First", nullptr},
};

TEST(AssemblyEntries, LookupByTextInEveryOrder) {
    // Every pair of cases back to back, so that each lookup follows each
    // other one; the names are copies, so the text decides, not the pointer.
    for (const Case& before : kCases) {
        for (const Case& c : kCases) {
            const std::string cls = before.cls, method = before.method;
            kxs_assembly_lookup(cls.c_str(), method.c_str());
            const std::string cls2 = c.cls, method2 = c.method;
            EXPECT_EQ(c.expected, kxs_assembly_lookup(cls2.c_str(), method2.c_str()))
                << c.cls << "::" << c.method << " after " << before.cls << "::" << before.method;
        }
    }
}

}  // namespace
