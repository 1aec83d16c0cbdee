/*
 * Checks that a library opened by name fills typed function pointers by symbol name, and that a
 * failed load or lookup shows up in the object's ok state and error text.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/SharedLibrary.h"

namespace engine {
namespace {

TEST(SharedLibraryTest, FindsTheFunctionsOfALoadedLibrary) {
    SharedLibrary libc("libc.so.6");
    size_t (*length)(const char*) = nullptr;
    libc.Find(length, "strlen");
    ASSERT_TRUE(libc.ok()) << libc.error();
    ASSERT_NE(length, nullptr);
    EXPECT_EQ(length("klondike"), 8u);
}

TEST(SharedLibraryTest, AMissingLibraryOrFunctionIsNotOkAndSaysWhich) {
    SharedLibrary missing("libno-such-library-here.so.9");
    // Starts out non-null, so the null check below proves that Find itself cleared the pointer
    // when the library was missing.
    void (*function)() = &std::abort;
    missing.Find(function, "strlen");
    EXPECT_FALSE(missing.ok());
    EXPECT_EQ(function, nullptr);
    EXPECT_NE(missing.error().find("libno-such-library-here.so.9"), std::string::npos) << missing.error();

    SharedLibrary libc("libc.so.6");
    size_t (*length)(const char*) = nullptr;
    libc.Find(length, "strlen");
    libc.Find(function, "no_such_function_in_libc");
    EXPECT_FALSE(libc.ok());
    EXPECT_NE(length, nullptr);  // what was found stays usable
    EXPECT_NE(libc.error().find("no_such_function_in_libc"), std::string::npos) << libc.error();
}

}  // namespace
}  // namespace engine
