// The remembered window size: what is read back, and what is not trusted.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/WindowMemory.h"

namespace wp {
namespace {

namespace fs = std::filesystem;

// Gives each test an empty folder, so the first read of a test finds no file from an earlier run.
class WindowMemoryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "wp-window-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        // The closing slash is part of the path because the tests, like the calls they make, take
        // the folder as a plain prefix for file names.
        dir_ = tmpl + "/";
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string dir_;
};

TEST_F(WindowMemoryTest, ASizeWrittenAtExitIsReadAtStart) {
    EXPECT_FALSE(WindowMemory::Read(dir_));  // first start: fit the desktop
    ASSERT_TRUE((WindowMemory{480, 1000}.Write(dir_)));
    auto back = WindowMemory::Read(dir_);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->w, 480);
    EXPECT_EQ(back->h, 1000);
    // No half-written helper file may stay behind after a successful write.
    EXPECT_FALSE(fs::exists(dir_ + "window.txt.tmp"));
    EXPECT_FALSE((WindowMemory{480, 1000}.Write(dir_ + "no-such-folder/")));
}

TEST_F(WindowMemoryTest, DamagedOrAbsurdSizesAreIgnored) {
    for (const char* text : {"", "abc", "480", "480x", "x1000", "480x1000 wide", "-480x1000", "10x10",
                             "99999x1000", "480x1000x3"}) {
        // Opening truncates the file, so each text replaces the one before, and the temporary
        // stream closes before the read.
        std::ofstream(dir_ + "window.txt") << text << "\n";
        EXPECT_FALSE(WindowMemory::Read(dir_)) << text;
    }
}

}  // namespace
}  // namespace wp
