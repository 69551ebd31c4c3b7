#pragma once
// A short description of the device for diagnostics: its name, model, operating system and
// graphics device.
#include <string>

namespace eng::SystemInfo {

std::string deviceName();          // the host name
std::string deviceModel();         // the machine's product name, else its architecture
std::string operatingSystem();     // "Linux 6.1.0-18-amd64 (x86_64)"
std::string graphicsDeviceName();  // set by the renderer when it opens; "" before
void SetGraphicsDeviceName(const std::string& name);

}  // namespace eng::SystemInfo
