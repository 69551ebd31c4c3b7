#pragma once
// Tiny sound files written by hand for the audio tests.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>

namespace testwav {

inline void Put(std::string& out, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A RIFF/WAVE file of a 440 Hz tone. formatTag 1 is integer PCM, 3 is float (bits 32).
inline std::string Wav(int rate, int channels, int bits, double seconds, int formatTag = 1) {
    int frames = static_cast<int>(std::lround(rate * seconds));
    int blockAlign = channels * bits / 8;
    std::string data;
    for (int f = 0; f < frames; ++f) {
        double s = 0.5 * std::sin(2 * std::numbers::pi * 440 * f / rate);
        for (int c = 0; c < channels; ++c) {
            if (formatTag == 3) {
                float v = static_cast<float>(s);
                uint32_t u;
                std::memcpy(&u, &v, 4);
                Put(data, u, 4);
            } else if (bits == 8) {
                Put(data, static_cast<uint8_t>(128 + s * 127), 1);
            } else {
                Put(data, static_cast<uint16_t>(static_cast<int16_t>(s * 32767)), 2);
            }
        }
    }
    std::string out = "RIFF";
    Put(out, 36 + data.size(), 4);
    out += "WAVEfmt ";
    Put(out, 16, 4);
    Put(out, formatTag, 2);
    Put(out, channels, 2);
    Put(out, rate, 4);
    Put(out, rate * blockAlign, 4);
    Put(out, blockAlign, 2);
    Put(out, bits, 2);
    out += "data";
    Put(out, data.size(), 4);
    return out + data;
}

// One Ogg page (the CRC is left 0: only headers are read, nothing is decoded).
inline std::string OggPage(uint64_t granule, uint32_t serial, uint32_t seq, const std::string& packet) {
    std::string out = "OggS";
    out.push_back(0);                 // version
    out.push_back(seq == 0 ? 2 : 0);  // first page of the stream
    Put(out, granule, 8);
    Put(out, serial, 4);
    Put(out, seq, 4);
    Put(out, 0, 4);    // CRC
    out.push_back(1);  // one segment
    out.push_back(static_cast<char>(packet.size()));
    return out + packet;
}

inline void Write(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

}  // namespace testwav
