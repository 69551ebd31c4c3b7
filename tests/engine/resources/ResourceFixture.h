#pragma once
// A temporary content root for one test, files written into it, and the errors logged meanwhile.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace fs = std::filesystem;

class ResourceFixture : public ::testing::Test {
protected:
    void SetUp() override {
        auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = fs::temp_directory_path() / (std::string("hf-resources-") + std::to_string(::getpid()) + "-" +
                                             info->test_suite_name() + "-" + info->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
        eng::Resources::SetRoot(root_);
        eng::Log::SetConsoleEnabled(false);
        hook_ = eng::Log::AddHook([this](const std::string& m, const std::string&, eng::LogType t) {
            if (t == eng::LogType::Error) errors_.push_back(m);
        });
    }
    void TearDown() override {
        eng::Log::RemoveHook(hook_);
        eng::Log::SetConsoleEnabled(true);
        eng::Resources::Clear();
        fs::remove_all(root_);
    }

    fs::path Write(const std::string& relative, const std::string& text) {
        fs::path p = root_ / relative;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }

    // True when one logged error contains every part.
    bool Logged(const std::vector<std::string>& parts) const {
        for (const std::string& e : errors_) {
            bool all = true;
            for (const std::string& p : parts) all = all && e.find(p) != std::string::npos;
            if (all) return true;
        }
        return false;
    }
    std::string Errors() const {
        std::string all;
        for (auto& e : errors_) all += e + "\n";
        return all;
    }

    fs::path root_;
    std::vector<std::string> errors_;
    int hook_ = 0;
};
