#pragma once
// Content that can arrive after the game starts: the browser build loads the files of the first
// screens before the game starts and the rest in the background or when asked. A screen that needs
// files not in place yet asks here, shows its own loading state and asks again a frame later;
// nothing waits. On the desktop every file is in place from the start.
//
// A path is a resource path under the content root (a file without its extension, or a folder:
// "Atlas/X"), or a file's absolute path ("/fonts/x.ttf").
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng::ContentPacks {

enum class Availability { Ready, Loading, Failed };

// Whether the files of a path are in place; when not, their download starts now (a screen polls
// this each frame while it waits). Failed: the download failed; it is tried again later and later,
// or at once by Retry.
Availability Want(std::string_view path);
// What a player's "try again" does: a failed download of the path starts again now.
void Retry(std::string_view path);
// How much of the path's download has arrived, 0 to 1 (1 when in place).
float Progress(std::string_view path);
// Whether the path's files are still to come (nothing is fetched by asking).
bool Coming(std::string_view path);
// Names (without extension) of the resources in a content folder still to come, sorted: a
// listing of the folder on disk lacks them until they are in place.
std::vector<std::string> ComingIn(std::string_view folder);
// Counts the downloads put in place so far: a change means new files are there.
int Placed();

// Tests of the desktop build stand in for the browser's downloads: `answer` gives a path's state
// and progress (Want and Progress), `retried` hears Retry. Empty functions: every file in place.
struct TestAnswer {
    Availability state = Availability::Ready;
    float progress = 1;
};
void SetForTests(std::function<TestAnswer(std::string_view)> answer,
                 std::function<void(std::string_view)> retried);

}  // namespace eng::ContentPacks
