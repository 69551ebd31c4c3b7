#pragma once
// A dictionary double -> double that keeps insertion order (the level order: level number ->
// board number). Like .NET's Dictionary it counts its modifications in Version(), which the file
// format stores.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <unordered_map>
#include <utility>
#include <vector>

namespace game {

class LevelConfigMap {
public:
    using Entry = std::pair<double, double>;

    LevelConfigMap() = default;
    LevelConfigMap(std::initializer_list<Entry> entries) {
        for (const auto& [k, v] : entries) Set(k, v);
    }

    size_t Count() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    bool ContainsKey(double key) const { return index_.count(key) != 0; }
    // The value of key, or nullptr.
    const double* Find(double key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }
    bool TryGetValue(double key, double& value) const {
        const double* v = Find(key);
        if (v) value = *v;
        return v != nullptr;
    }
    // Adds key at the end, or replaces its value in place.
    void Set(double key, double value) {
        Bump();
        auto [it, added] = index_.try_emplace(key, entries_.size());
        if (added)
            entries_.emplace_back(key, value);
        else
            entries_[it->second].second = value;
    }
    // Adds key at the end; false (and no change) when it is already there.
    bool Add(double key, double value) {
        if (ContainsKey(key)) return false;
        Set(key, value);
        return true;
    }
    void Clear() {
        if (!entries_.empty()) Bump();
        entries_.clear();
        index_.clear();
    }

    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }
    const std::vector<Entry>& Entries() const { return entries_; }

    int32_t Version() const { return version_; }
    void SetVersion(int32_t version) { version_ = version; }

    // Same entries in the same order.
    friend bool operator==(const LevelConfigMap& a, const LevelConfigMap& b) {
        return a.entries_ == b.entries_;
    }

private:
    // A stored counter may sit at INT32_MAX: it wraps to INT32_MIN as .NET's unchecked int does.
    void Bump() { version_ = static_cast<int32_t>(static_cast<uint32_t>(version_) + 1u); }

    // Keys compare as .NET's Double.Equals: NaN equals NaN, -0 equals 0.
    struct KeyHash {
        size_t operator()(double k) const {
            return std::isnan(k) ? 0x7ff8u : std::hash<double>{}(k == 0 ? 0.0 : k);
        }
    };
    struct KeyEq {
        bool operator()(double a, double b) const { return a == b || (std::isnan(a) && std::isnan(b)); }
    };

    std::vector<Entry> entries_;
    std::unordered_map<double, size_t, KeyHash, KeyEq> index_;
    int32_t version_ = 0;
};

}  // namespace game
