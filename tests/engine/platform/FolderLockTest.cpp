#include "engine/platform/FolderLock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

namespace eng {
namespace {

namespace fs = std::filesystem;

TEST(FolderLock, OneHolderAtATimeAndReleasedWithItsHolder) {
    const fs::path dir = fs::temp_directory_path() / ("hf-lock-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::string error;
    {
        FolderLock first;
        ASSERT_EQ(first.Acquire(dir.string(), error), FolderLock::Result::Held) << error;
        FolderLock second;
        EXPECT_EQ(second.Acquire(dir.string(), error), FolderLock::Result::Busy);
        EXPECT_FALSE(second.held());
        first.Release();
        EXPECT_EQ(second.Acquire(dir.string(), error), FolderLock::Result::Held);
    }
    FolderLock again;  // the holders above are gone
    EXPECT_EQ(again.Acquire(dir.string(), error), FolderLock::Result::Held);
    again.Release();

    FolderLock missing;
    EXPECT_EQ(missing.Acquire((dir / "nowhere").string(), error), FolderLock::Result::Failed);
    EXPECT_NE(error.find("nowhere"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_empty(dir)) << "the lock creates no file";
    fs::remove_all(dir);
}

}  // namespace
}  // namespace eng
