#pragma once
// The device's rumble: a game controller's haptics on the desktop when one is plugged in, else nothing.
namespace eng::Vibration {

void Vibrate(int milliseconds = 400);
int count();  // vibrations asked for since start (tests)
void Reset();

}  // namespace eng::Vibration
