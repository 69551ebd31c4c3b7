#include "game/server/SaveBlob.h"

#include <zlib.h>

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <type_traits>

#include "engine/core/Log.h"
#include "engine/formats/Digest.h"

namespace game {

namespace {

template <class T>
struct Plain {
    using type = T;
};
template <class T>
struct Plain<eng::Obscured<T>> {
    using type = T;
};

template <class Field>
auto ValueOf(const Field& f) {
    if constexpr (std::is_same_v<typename Plain<Field>::type, Field>)
        return f;
    else
        return f.Get();
}

// Reads one JSON value into a record field; false when its type does not fit.
template <class Field>
bool Assign(Field& field, const nlohmann::json& v) {
    using T = typename Plain<Field>::type;
    if constexpr (std::is_same_v<T, bool>) {
        if (!v.is_boolean()) return false;
        field = v.get<bool>();
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!v.is_string()) return false;
        field = v.get<std::string>();
    } else if constexpr (std::is_integral_v<T>) {
        if (!v.is_number_integer()) return false;
        if (v.is_number_unsigned()) {
            auto u = v.get<uint64_t>();
            if (u > static_cast<uint64_t>(std::numeric_limits<T>::max())) return false;
            field = static_cast<T>(u);
        } else {
            auto i = v.get<int64_t>();
            if (i < std::numeric_limits<T>::min() || i > std::numeric_limits<T>::max()) return false;
            field = static_cast<T>(i);
        }
    } else {
        static_assert(std::is_floating_point_v<T>);
        if (!v.is_number()) return false;
        field = v.get<T>();
    }
    return true;
}

}  // namespace

std::string SaveBlob::Base64Encode(const std::string& bytes) {
    return eng::Base64Encode(bytes);
}

std::optional<std::string> SaveBlob::Base64Decode(const std::string& text) {
    return eng::Base64Decode(text);
}

std::optional<std::string> SaveBlob::Gzip(const std::string& bytes) {
    z_stream z{};
    // 15 + 16: a gzip wrapper rather than zlib's own.
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return std::nullopt;
    std::string out(deflateBound(&z, static_cast<uLong>(bytes.size())) + 32, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = static_cast<uInt>(bytes.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    int rc = deflate(&z, Z_FINISH);
    size_t produced = z.total_out;
    deflateEnd(&z);
    if (rc != Z_STREAM_END) return std::nullopt;
    out.resize(produced);
    return out;
}

std::optional<std::string> SaveBlob::Gunzip(const std::string& bytes, size_t maxBytes) {
    z_stream z{};
    if (inflateInit2(&z, 15 + 16) != Z_OK) return std::nullopt;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = static_cast<uInt>(bytes.size());
    std::string out;
    char chunk[16384];
    int rc = Z_OK;
    while (rc == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(chunk);
        z.avail_out = sizeof chunk;
        rc = inflate(&z, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        out.append(chunk, sizeof chunk - z.avail_out);
        if (out.size() > maxBytes) {
            rc = Z_BUF_ERROR;
            break;
        }
        if (rc == Z_OK && z.avail_in == 0 && z.avail_out != 0) {
            rc = Z_DATA_ERROR;  // the stream ended early
            break;
        }
    }
    bool whole = rc == Z_STREAM_END && z.avail_in == 0;
    inflateEnd(&z);
    if (!whole) return std::nullopt;
    return out;
}

std::string SaveBlob::Write(const PlayerData& record) {
    nlohmann::json fields = nlohmann::json::object();
    PlayerData::VisitFields(record,
                            [&](const char* name, const auto& field) { fields[name] = ValueOf(field); });
    nlohmann::json doc = {{kEntry, fields}};
    // Text of the record that is no valid UTF-8 (an old file, a hand-edited one) is written with
    // replacement characters, so the upload still happens.
    auto packed = Gzip(doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    if (!packed) {
        eng::Log::Error("SaveBlob::Write: the record could not be compressed");
        return {};
    }
    return Base64Encode(*packed);
}

std::optional<PlayerData> SaveBlob::Read(const std::string& blob, std::string& error) {
    auto packed = Base64Decode(blob);
    if (!packed) {
        error = "not Base64";
        return std::nullopt;
    }
    auto text = Gunzip(*packed, kMaxDocumentBytes);
    if (!text) {
        error = "not a gzip stream, or larger than " + std::to_string(kMaxDocumentBytes) + " bytes";
        return std::nullopt;
    }
    nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "the document is no JSON object";
        return std::nullopt;
    }
    auto entry = doc.find(kEntry);
    if (entry == doc.end() || !entry->is_object()) {
        error = std::string("the document has no '") + kEntry + "' entry";
        return std::nullopt;
    }
    PlayerData record;
    std::string bad;
    PlayerData::VisitFields(record, [&](const char* name, auto& field) {
        auto v = entry->find(name);
        if (v == entry->end() || !bad.empty()) return;
        if (!Assign(field, *v)) bad = name;
    });
    if (!bad.empty()) {
        error = "the field '" + bad + "' has the wrong type";
        return std::nullopt;
    }
    return record;
}

}  // namespace game
