#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/store/Store.h"

namespace fs = std::filesystem;

namespace {

std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int indexRootPage(const fs::path& file, int& pageSize) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    int page = 0;
    const auto one = [&](const char* sql) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
        const int v = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int(s, 0) : 0;
        sqlite3_finalize(s);
        return v;
    };
    page = one("SELECT rootpage FROM sqlite_master WHERE type = 'index'");
    pageSize = one("PRAGMA page_size");
    sqlite3_close(db);
    return page;
}

// A store file whose key index has lost its entries while the rows are still
// there: the quick check passes it, yet a write of a key that is already
// stored adds a second row, and the old one is what the next run reads.
TEST(StoreIndexTest, AFileWhoseIndexLostAKeyIsMovedAsideAndTheWriteSurvives) {
    const fs::path dir =
        fs::temp_directory_path() / ("frock-store-index-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const fs::path file = dir / "prefs.db";
    std::vector<std::string> lines;
    const auto log = [&](const std::string& line) { lines.push_back(line); };
    {
        frock::Store store(file, log);
        store.setInt("Consent", 1);
        store.setInt("ConsentSet", 0);
    }
    int pageSize = 0;
    const int root = indexRootPage(file, pageSize);
    ASSERT_GT(root, 1);
    ASSERT_GT(pageSize, 0);
    {
        // An empty leaf page in place of the index's only page.
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        std::string page(static_cast<std::size_t>(pageSize), '\0');
        page[0] = 0x0a;
        page[5] = static_cast<char>((pageSize >> 8) & 0xff);
        page[6] = static_cast<char>(pageSize & 0xff);
        f.seekp(static_cast<std::streamoff>(root - 1) * pageSize);
        f.write(page.data(), pageSize);
    }
    const std::string damaged = readBytes(file);
    lines.clear();
    {
        frock::Store store(file, log);
        store.setInt("Consent", 7);
        store.setInt("ConsentSet", 1);
    }
    frock::Store reopened(file, log);
    EXPECT_EQ(reopened.getInt("Consent"), 7);
    EXPECT_EQ(reopened.getInt("ConsentSet"), 1);
    ASSERT_EQ(lines.size(), 1u) << "the damage is reported once";
    EXPECT_NE(lines[0].find(file.string() + ".corrupt-1"), std::string::npos) << lines[0];
    EXPECT_EQ(readBytes(fs::path(file) += ".corrupt-1"), damaged) << "the damaged file is kept";
    fs::remove_all(dir);
}

}  // namespace
