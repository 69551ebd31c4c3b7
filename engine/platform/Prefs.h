#pragma once
// A small key-value preference store, kept as JSON in the data folder ("prefs.json").
#include <string>

namespace eng::Prefs {

int GetInt(const std::string& key, int def = 0);
void SetInt(const std::string& key, int value);
float GetFloat(const std::string& key, float def = 0);
void SetFloat(const std::string& key, float value);
std::string GetString(const std::string& key, const std::string& def = {});
void SetString(const std::string& key, const std::string& value);
bool HasKey(const std::string& key);
void DeleteKey(const std::string& key);
void DeleteAll();
// Written at once on every Set; Save exists for callers that want to be explicit.
void Save();
// Forgets the in-memory copy (the data folder changed, tests).
void Reload();

}  // namespace eng::Prefs
