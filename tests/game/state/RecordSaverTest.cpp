// The saver thread: asks in one frame are one write, a newer record replaces one still waiting, a
// save that must be on disk waits for it, a failed write keeps the old file, and a process killed
// at any moment of its saves leaves a whole record holding at least every save it was told is done.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <latch>
#include <random>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/GameReset.h"
#include "game/state/DataManager.h"
#include "game/state/RecordFile.h"
#include "game/state/RecordSaver.h"
#include "game/state/StateFormats.h"

using namespace game;
namespace fs = std::filesystem;

namespace {

class RecordSaverTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGame();
        dir_ = fs::temp_directory_path() / ("hf-saver-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        path_ = (dir_ / "PlayerData.txt").string();
        eng::Log::SetConsoleEnabled(false);
        hook_ = eng::Log::AddHook([this](const std::string& m, const std::string&, eng::LogType t) {
            if (t == eng::LogType::Error) errors_.push_back(m);
        });
    }
    void TearDown() override {
        RecordSaver::Stop(this);
        RecordFile::SetFaultHookForTests(nullptr);
        eng::Log::RemoveHook(hook_);
        eng::Log::SetConsoleEnabled(true);
        std::error_code ec;
        fs::remove_all(dir_, ec);
        ResetGame();
    }
    // The tips count of the record on disk, or -1 when the file is not a whole record.
    double OnDisk() const {
        RecordFile::ReadResult r = RecordFile::Read(path_);
        PlayerData d;
        std::string error;
        if (r.status != RecordFile::ReadStatus::Ok || !StateFormats::Deserialize(r.bytes, d, error))
            return -1;
        return d.TipsNum;
    }
    PlayerData& record() { return DataManager::Instance().playerData; }

    eng::Scene scene_;  // outlives TearDown's stop
    fs::path dir_;
    std::string path_;
    std::vector<std::string> errors_;
    int hook_ = 0;
};

TEST_F(RecordSaverTest, AsksOfOneFrameAreOneWriteOfTheLatestRecord) {
    RecordSaver::Start(this, scene_, path_);
    for (double tips : {1.0, 2.0, 3.0, 4.0}) {
        record().TipsNum = tips;
        EXPECT_TRUE(RecordSaver::Request());
    }
    EXPECT_EQ(OnDisk(), -1) << "nothing written before the frame ends";
    scene_.Frame();
    RecordSaver::Wait();
    EXPECT_EQ(RecordSaver::WritesForTests(), 1);
    EXPECT_EQ(OnDisk(), 4);

    scene_.Frame();  // nothing asked: nothing written
    RecordSaver::Wait();
    EXPECT_EQ(RecordSaver::WritesForTests(), 1);

    record().TipsNum = 5;
    RecordSaver::Request();
    RecordSaver::Stop(this);  // writes what is marked before it ends
    EXPECT_EQ(OnDisk(), 5);
    EXPECT_FALSE(RecordSaver::running());
    EXPECT_FALSE(RecordSaver::Request()) << "no saver: the caller saves itself";
    EXPECT_TRUE(errors_.empty());
}

// A slow disk: records handed over while one is being written wait in one place, the newest
// replacing the older, so the disk sees the first and the last.
TEST_F(RecordSaverTest, NewerRecordReplacesOneStillWaiting) {
    std::latch inWrite(1), release(1);
    std::atomic<bool> first{true};
    RecordFile::SetFaultHookForTests([&](std::string_view call, const std::string&) {
        if (call == "fsync" && first.exchange(false)) {
            inWrite.count_down();
            release.wait();
        }
        return 0;
    });
    RecordSaver::Start(this, scene_, path_);
    record().TipsNum = 1;
    RecordSaver::Request();
    scene_.Frame();
    inWrite.wait();
    for (double tips : {2.0, 3.0, 4.0}) {
        record().TipsNum = tips;
        RecordSaver::Request();
        scene_.Frame();
    }
    release.count_down();
    RecordSaver::Wait();
    EXPECT_EQ(RecordSaver::WritesForTests(), 2);
    EXPECT_EQ(OnDisk(), 4);
}

TEST_F(RecordSaverTest, SaveNowIsOnDiskWhenItReturnsAndAFailedWriteKeepsTheOldFile) {
    RecordSaver::Start(this, scene_, path_);
    record().TipsNum = 7;
    ASSERT_TRUE(RecordSaver::SaveNow());
    EXPECT_EQ(OnDisk(), 7);

    RecordFile::SetFaultHookForTests(
        [](std::string_view call, const std::string&) { return call == "rename" ? EIO : 0; });
    record().TipsNum = 8;
    EXPECT_FALSE(RecordSaver::SaveNow());
    RecordFile::SetFaultHookForTests(nullptr);
    EXPECT_EQ(OnDisk(), 7);
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("save failed, the old file is kept"), std::string::npos) << errors_[0];
}

// A thousand runs killed (SIGKILL) at random moments of their saves, some handed to the thread and
// not yet written, some waited for: the file is always a whole record, never older than the last
// save the run was told is on disk.
TEST_F(RecordSaverTest, KilledAtAnyMomentNoRecordIsLost) {
    std::mt19937 rng(20270102);
    double lastDurable = 0;
    for (int run = 0; run < 1000; ++run) {
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const double base = lastDurable;
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            RecordFile::RemoveLeftoverTemps(path_);  // as the game's load at start does
            eng::Scene scene;
            RecordSaver::Start(&scene, scene, path_);  // the child's own
            for (double tips = base + 1;; ++tips) {
                DataManager::Instance().playerData.TipsNum = tips;
                RecordSaver::Request();
                scene.Frame();
                if (static_cast<int64_t>(tips) % 3 == 0 && RecordSaver::SaveNow() &&
                    ::write(pipeFds[1], &tips, sizeof tips) != sizeof tips)
                    ::_exit(2);
            }
        }
        ::close(pipeFds[1]);
        // Let the run tell of 0 to 2 saves on disk, then kill it somewhere in what follows.
        const int acks = static_cast<int>(rng() % 3);
        double told = lastDurable;
        for (int i = 0; i < acks; ++i) ASSERT_EQ(::read(pipeFds[0], &told, sizeof told), sizeof told);
        ::usleep(rng() % 1500);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(pipeFds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "run " << run << " ended by itself";
        const double onDisk = OnDisk();
        if (onDisk == -1 && lastDurable == 0 && !fs::exists(path_)) continue;  // killed before any save
        ASSERT_GE(onDisk, told) << "run " << run << ": the record on disk is older than a save that was done";
        lastDurable = onDisk;
    }
}

}  // namespace
