#pragma once
// Tweens of UI values; each is bound to the component's object and to the component itself.
#include <string>

#include "engine/resources/Material.h"
#include "engine/tween/Tween.h"

namespace eng {

class Graphic;
class CanvasGroup;
class Image;
class GameObject;

namespace Tweens {

TweenPtr Fade(Graphic* graphic, float alpha, float duration);  // color.a
TweenPtr Fade(CanvasGroup* group, float alpha, float duration);
TweenPtr Color(Graphic* graphic, eng::Color to, float duration);
TweenPtr FillAmount(Image* image, float amount, float duration);
// A float property of a material by name ("_Silder", the spotlight's radius), bound to obj.
TweenPtr Float(GameObject* obj, MaterialPtr material, const std::string& property, float to, float duration);

}  // namespace Tweens
}  // namespace eng
