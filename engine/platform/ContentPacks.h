#pragma once
// Content that can arrive after the game starts: the browser build loads the files of the first
// screens before the game starts and the rest in the background. A screen that needs files not in
// place yet asks here, shows its own loading state and asks again a frame later; nothing waits.
// On the desktop every file is in place from the start.
#include <string_view>

namespace eng::ContentPacks {

enum class Availability { Ready, Loading, Failed };

// Whether the files of a resource path (a file without its extension, or a folder: "Atlas/X")
// are in place; when not, their download goes first. Failed: the download failed and is tried
// again (asking again tries it at once).
Availability Want(std::string_view resourcePath);
// How much of the path's download has arrived, 0 to 1 (1 when in place).
float Progress(std::string_view resourcePath);

}  // namespace eng::ContentPacks
