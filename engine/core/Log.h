#pragma once
// The debug log. Every message goes to stderr and to the registered hooks (the game forwards
// errors to its server through one). Hooks may be called from any thread.
#include <functional>
#include <string>
#include <string_view>

namespace eng {

enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

const char* LogTypeName(LogType type);

namespace Log {

using Hook = std::function<void(const std::string& message, const std::string& stackTrace, LogType type)>;

void Write(LogType type, std::string_view message);
inline void Info(std::string_view message) {
    Write(LogType::Log, message);
}
inline void Warning(std::string_view message) {
    Write(LogType::Warning, message);
}
inline void Error(std::string_view message) {
    Write(LogType::Error, message);
}
inline void Exception(std::string_view message) {
    Write(LogType::Exception, message);
}
inline void Assert(std::string_view message) {
    Write(LogType::Assert, message);
}

// Returns an id for RemoveHook.
int AddHook(Hook hook);
// Once these return, the hooks removed run no more: a call under way on another thread is waited
// for. A hook may remove itself (its own call ends when it returns).
void RemoveHook(int id);
void ClearHooks();
// Test seam: called (under the log's lock, so it must not log) when a removal starts waiting for a
// hook running on another thread. Null removes it.
void SetRemoveWaitsObserverForTests(std::function<void()> observer);

// Turns printing to stderr on or off; hooks get every message either way. Tests keep the
// console quiet this way.
void SetConsoleEnabled(bool enabled);

}  // namespace Log
}  // namespace eng
