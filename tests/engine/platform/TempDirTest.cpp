// Temporary folders: a new one per object under the system's temporary folder, removed with its contents; a move
// hands the folder over; no usable temporary folder leaves the path empty.
#include "engine/platform/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using engine::TempDir;

TEST(TempDir, EachObjectMakesItsOwnFolderAndRemovesItWithItsContents) {
    fs::path first, second;
    {
        TempDir a("gearsaw-tempdir-"), b("gearsaw-tempdir-");
        first = a.Path();
        second = b.Path();
        ASSERT_TRUE(fs::is_directory(first));
        ASSERT_TRUE(fs::is_directory(second));
        EXPECT_NE(first, second);
        EXPECT_EQ(first.parent_path(), fs::temp_directory_path());
        EXPECT_TRUE(first.filename().string().starts_with("gearsaw-tempdir-")) << first;
        fs::create_directories(first / "data" / "gearsaw");
        std::ofstream(first / "data" / "gearsaw" / "progress.db") << "saved";
    }
    EXPECT_FALSE(fs::exists(first)) << "removed with what was written into it";
    EXPECT_FALSE(fs::exists(second));
}

TEST(TempDir, AMoveHandsTheFolderOverAndAnAssignmentRemovesTheOldOne) {
    std::optional<TempDir> from(std::in_place, "gearsaw-tempdir-");
    const fs::path moved = from->Path();
    TempDir to(std::move(*from));
    EXPECT_EQ(to.Path(), moved);
    EXPECT_TRUE(from->Path().empty());
    from.reset();
    EXPECT_TRUE(fs::is_directory(moved)) << "the moved-from object removes nothing";

    TempDir other("gearsaw-tempdir-");
    const fs::path replaced = other.Path();
    other = std::move(to);
    EXPECT_FALSE(fs::exists(replaced)) << "the folder held before the assignment";
    EXPECT_EQ(other.Path(), moved);
    EXPECT_TRUE(fs::is_directory(moved));
}

// The system's temporary folder comes from TMPDIR; a file there instead of a folder leaves nothing to make it in.
TEST(TempDir, WithoutAUsableTemporaryFolderThePathIsEmpty) {
    TempDir scratch("gearsaw-tempdir-");
    const fs::path file = scratch.Path() / "not-a-folder";
    std::ofstream(file) << "x";
    const char* saved = std::getenv("TMPDIR");
    const std::string previous = saved ? saved : "";
    setenv("TMPDIR", file.c_str(), 1);
    TempDir none("gearsaw-tempdir-");
    if (saved)
        setenv("TMPDIR", previous.c_str(), 1);
    else
        unsetenv("TMPDIR");
    EXPECT_TRUE(none.Path().empty()) << none.Path();
}
