#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

// A fresh, empty folder of the running test's own under the temporary folder,
// named after the process and the test, so that tests run side by side (ctest
// -j, parameterised cases) never share one.
inline std::filesystem::path freshTestFolder(const std::string& prefix) {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "-" + test->name();
    for (char& c : name)
        if (c == '/') c = '_';
    const auto dir = std::filesystem::temp_directory_path() /
                     (prefix + "-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// Root reads and writes anywhere: a check of what a user may not touch runs as
// nobody while one of these lives, and is root again at the end of its block,
// whatever happens in it. `was` says whether it could stop being root.
struct AsNobody {
    bool was = ::geteuid() == 0 && ::seteuid(65534) == 0;
    AsNobody() = default;
    AsNobody(const AsNobody&) = delete;
    AsNobody& operator=(const AsNobody&) = delete;
    ~AsNobody() {
        if (was) {
            EXPECT_EQ(::seteuid(0), 0);
        }
    }
};
