// The committed kit is exactly what tools/make-kit writes: regenerating into a temporary folder
// changes no byte and leaves no file out (the pictures are changed in the generator, not by hand).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::set<std::string> Files(const fs::path& dir) {
    std::set<std::string> out;
    if (!fs::is_directory(dir)) return out;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file()) out.insert(fs::relative(e.path(), dir).generic_string());
    return out;
}

TEST(KitRegeneration, SameBytesAsCommitted) {
    fs::path python = HF_PYTHON3;
    if (python.empty() || !fs::exists(python)) GTEST_SKIP() << "no python3";
    std::random_device rd;
    fs::path out = fs::temp_directory_path() / ("qq-kit-" + std::to_string(rd()));
    fs::path source = HF_SOURCE_DIR;
    std::string cmd = "\"" + python.string() + "\" \"" +
                      (source / "tools" / "make-kit" / "make-kit").string() + "\" --out \"" + out.string() +
                      "\" > /dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    for (const char* folder : {"Atlas/UIMain", "Atlas/Level", "Atlas/Guide", "Atlas/AniCoin", "Atlas/Shop",
                               "Atlas/Setting", "Prefabs/Kit"}) {
        fs::path made = out / "content" / folder, committed = source / "content" / folder;
        std::set<std::string> madeFiles = Files(made), committedFiles = Files(committed);
        EXPECT_FALSE(madeFiles.empty()) << folder;
        EXPECT_EQ(madeFiles, committedFiles)
            << folder << ": the generator and the committed files differ in names";
        for (const std::string& f : madeFiles) {
            if (!committedFiles.count(f)) continue;
            EXPECT_TRUE(Read(made / f) == Read(committed / f))
                << folder << "/" << f << " differs from what make-kit writes";
        }
    }
    std::error_code ec;
    fs::remove_all(out, ec);
}

}  // namespace
