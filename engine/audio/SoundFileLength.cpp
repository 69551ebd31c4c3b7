#include "engine/audio/SoundFileLength.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <sstream>

namespace eng::SoundFileLength {

namespace {

uint64_t LE(std::string_view b, size_t at, int bytes) {
    uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<size_t>(i)]);
    return v;
}

// An Ogg page header at `at`: "OggS", version 0, and room for its segment table.
bool PageAt(std::string_view b, size_t at) {
    return at + 27 <= b.size() && b.compare(at, 4, "OggS") == 0 && b[at + 4] == 0 &&
           at + 27 + static_cast<unsigned char>(b[at + 26]) <= b.size();
}

// Walks the RIFF chunks for "fmt ", "fact" and "data"; nothing is decoded.
std::optional<double> OfWav(std::string_view b, std::string& error) {
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) {
        error = "not a RIFF/WAVE file";
        return std::nullopt;
    }
    uint64_t tag = 0, channels = 0, rate = 0, blockAlign = 0, bits = 0, factFrames = 0, dataBytes = 0;
    bool haveFmt = false, haveData = false, haveFact = false;
    for (size_t at = 12; at + 8 <= b.size();) {
        std::string_view id = b.substr(at, 4);
        uint64_t size = LE(b, at + 4, 4);
        size_t body = at + 8;
        if (id == "fmt " && size >= 16 && body + 16 <= b.size()) {
            tag = LE(b, body, 2);
            channels = LE(b, body + 2, 2);
            rate = LE(b, body + 4, 4);
            blockAlign = LE(b, body + 12, 2);
            bits = LE(b, body + 14, 2);
            // WAVE_FORMAT_EXTENSIBLE names the real format in its sub-format GUID.
            if (tag == 0xFFFE && size >= 40 && body + 26 <= b.size()) tag = LE(b, body + 24, 2);
            haveFmt = true;
        } else if (id == "fact" && size >= 4 && body + 4 <= b.size()) {
            factFrames = LE(b, body, 4);
            haveFact = true;
        } else if (id == "data") {
            // A truncated file still plays what it has.
            dataBytes = std::min<uint64_t>(size, b.size() - body);
            haveData = true;
        }
        at = body + size + (size & 1);  // chunks are padded to even sizes
    }
    if (!haveFmt || !haveData) {
        error = haveFmt ? "no data chunk" : "no fmt chunk";
        return std::nullopt;
    }
    if (rate == 0 || channels == 0 || blockAlign == 0) {
        error = "bad fmt chunk";
        return std::nullopt;
    }
    switch (tag) {
        case 1:  // PCM
        case 3:  // IEEE float
        case 6:  // A-law
        case 7:  // mu-law
            if (bits == 0) break;
            return static_cast<double>(dataBytes / blockAlign) / static_cast<double>(rate);
        case 2:     // MS ADPCM
        case 0x11:  // IMA ADPCM
            if (!haveFact) break;
            return static_cast<double>(factFrames) / static_cast<double>(rate);
        default:
            break;
    }
    error = "unsupported WAV format " + std::to_string(tag);
    return std::nullopt;
}

}  // namespace

std::optional<double> OfOgg(std::string_view b, std::string& error) {
    if (!PageAt(b, 0)) {
        error = "not an Ogg stream";
        return std::nullopt;
    }
    size_t data = 27 + static_cast<unsigned char>(b[26]);
    std::string_view packet = b.substr(data);
    uint64_t serial = LE(b, 14, 4);
    double rate = 0;
    uint64_t skip = 0;
    if (packet.size() >= 16 && packet.compare(0, 7, "\x01vorbis") == 0) {
        rate = static_cast<double>(LE(packet, 12, 4));
    } else if (packet.size() >= 16 && packet.compare(0, 8, "OpusHead") == 0) {
        rate = 48000;  // Opus granules always count 48 kHz samples
        skip = LE(packet, 10, 2);
    } else {
        error = "neither Vorbis nor Opus";
        return std::nullopt;
    }
    if (rate <= 0) {
        error = "sample rate 0";
        return std::nullopt;
    }
    // The last page of the stream carries the total sample count as its granule position.
    for (size_t at = b.rfind("OggS"); at != std::string_view::npos && at > 0; at = b.rfind("OggS", at - 1)) {
        if (!PageAt(b, at) || LE(b, at + 14, 4) != serial) continue;
        uint64_t granule = LE(b, at + 6, 8);
        if (granule == ~uint64_t{0}) continue;  // a page where no packet ends
        return granule > skip ? static_cast<double>(granule - skip) / rate : 0.0;
    }
    error = "no audio pages";
    return std::nullopt;
}

std::optional<double> OfFile(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot open the file";
        return std::nullopt;
    }
    std::stringstream all;
    all << in.rdbuf();
    std::string bytes = all.str();
    if (bytes.compare(0, 4, "OggS") == 0) return OfOgg(bytes, error);
    return OfWav(bytes, error);
}

}  // namespace eng::SoundFileLength
