#include "game/levels/AniCoin.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace game {

void AniCoin::Load(const Fields& f) {
    if (f.Has("imgCoin")) imgCoin = f.Ref<Image>("imgCoin");
}

void AniCoin::RemapRefs(const CloneMap& map) {
    imgCoin = map.Remap(imgCoin);
}

void AniCoin::Awake() {
    if (!imgCoin) imgCoin = GetComponent<Image>();
    if (!imgCoin) Log::Error("AniCoin on '" + gameObject()->Path() + "': no image to animate (imgCoin)");
    spriteAtlas = Resources::LoadAtlas(kAtlas);  // logged when missing
}

void AniCoin::OnEnable() {
    if (imgCoin && spriteAtlas) StartRoutine(Spin());
}

Routine AniCoin::Spin() {
    for (;;) {
        ShowNext();
        co_await WaitForSeconds{kFrameSeconds};
    }
}

void AniCoin::ShowNext() {
    if (index < 1 || index > kPictures) index = 1;
    const std::string name = std::to_string(index);
    SpritePtr picture;
    for (const SpritePtr& s : spriteAtlas->sprites)
        if (s && s->name == name) picture = s;
    if (picture) {
        imgCoin->sprite = picture;
    } else if (!reported_) {
        reported_ = true;
        Log::Error(std::string("AniCoin: the atlas ") + kAtlas + " has no picture '" + name + "'");
    }
    index = index % kPictures + 1;
}

}  // namespace game
