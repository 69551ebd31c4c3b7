#include "engine/audio/SoundFileLength.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>

#include "TestWav.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

class SoundFileLengthTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("hf-soundlen-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::optional<double> Of(const std::string& bytes) {
        testwav::Write(dir / "f", bytes);
        error.clear();
        return SoundFileLength::OfFile(dir / "f", error);
    }
    fs::path dir;
    std::string error;
};

TEST_F(SoundFileLengthTest, WavFormats) {
    struct Case {
        int rate, channels, bits, tag;
        double seconds;
    };
    const Case cases[] = {
        {22050, 1, 16, 1, 0.5},
        {44100, 2, 8, 1, 0.25},
        {8000, 1, 32, 3, 1.0},
        {48000, 2, 16, 1, 0.0},
    };
    for (const auto& c : cases) {
        auto len = Of(testwav::Wav(c.rate, c.channels, c.bits, c.seconds, c.tag));
        ASSERT_TRUE(len) << c.rate << " Hz: " << error;
        EXPECT_NEAR(*len, c.seconds, 1e-4) << c.rate << " Hz " << c.channels << " ch " << c.bits << " bit";
    }
}

TEST_F(SoundFileLengthTest, WavChunkWalking) {
    std::string wav = testwav::Wav(22050, 1, 16, 0.5);
    // An odd-sized chunk before "fmt " is padded to an even size.
    std::string padded = wav.substr(0, 12) + std::string("junk\x03\0\0\0abc\0", 12) + wav.substr(12);
    auto len = Of(padded);
    ASSERT_TRUE(len) << error;
    EXPECT_NEAR(*len, 0.5, 1e-4);
    // A file cut inside its data plays what it has.
    len = Of(wav.substr(0, 44 + 11024));
    ASSERT_TRUE(len) << error;
    EXPECT_NEAR(*len, 0.25, 1e-4);
}

TEST_F(SoundFileLengthTest, OggLengthFromTheLastPageGranule) {
    std::string vorbis("\x01vorbis", 7);
    testwav::Put(vorbis, 0, 4);      // version
    vorbis.push_back(2);             // channels
    testwav::Put(vorbis, 32000, 4);  // sample rate
    vorbis += std::string(16, '\0');
    std::string stream = testwav::OggPage(0, 7, 0, vorbis) + testwav::OggPage(32000, 7, 1, "a") +
                         testwav::OggPage(~uint64_t{0}, 7, 2, "b") +  // no packet ends here
                         testwav::OggPage(999999, 8, 0, "other stream") + testwav::OggPage(48000, 7, 3, "c");
    // The last page of stream 7 wins; the page of stream 8 and the open page are skipped.
    auto len = Of(stream);
    ASSERT_TRUE(len) << error;
    EXPECT_DOUBLE_EQ(*len, 1.5);

    std::string opus = "OpusHead";
    opus.push_back(1);
    opus.push_back(2);
    testwav::Put(opus, 312, 2);  // pre-skip
    testwav::Put(opus, 44100, 4);
    opus += std::string(4, '\0');
    len = Of(testwav::OggPage(0, 1, 0, opus) + testwav::OggPage(48000 + 312, 1, 1, "x"));
    ASSERT_TRUE(len) << error;
    EXPECT_DOUBLE_EQ(*len, 1.0) << "Opus counts 48 kHz samples after the pre-skip";
}

TEST_F(SoundFileLengthTest, MalformedFilesGiveAReason) {
    const std::string bad[] = {
        "",
        "RIFF\x10\0\0\0WAVEjunk",
        testwav::Wav(22050, 1, 16, 0.5).substr(0, 30),
        testwav::OggPage(0, 1, 0, "\x01vorbis"),  // header too short, no audio pages
        "OggS",
    };
    for (const auto& b : bad) {
        EXPECT_FALSE(Of(b)) << "bytes of size " << b.size();
        EXPECT_FALSE(error.empty());
    }
    error.clear();
    EXPECT_FALSE(SoundFileLength::OfFile(dir / "missing.wav", error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
