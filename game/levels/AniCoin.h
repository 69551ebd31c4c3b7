#pragma once
// A spinning coin: while active, its image shows the pictures "1" to "9" of the atlas
// "Atlas/AniCoin" in turn, a tenth of a second each. The place in the turn survives a
// deactivation, so the spin resumes where it stopped. Prefab field: "imgCoin" (object path of the
// image; default the image on its own object).
#include <cstdint>
#include <string>

#include "engine/core/Routine.h"
#include "engine/resources/Sprite.h"
#include "engine/ui/Image.h"
#include "game/Game.h"

namespace game {

class AniCoin : public Component {
public:
    static constexpr const char* kAtlas = "Atlas/AniCoin";
    static constexpr int kPictures = 9;
    static constexpr double kFrameSeconds = 0.1;

    Handle<Image> imgCoin;
    AtlasPtr spriteAtlas;
    int32_t index = 1;  // the next picture

    void Load(const Fields& f) override;
    void RemapRefs(const CloneMap& map) override;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    Routine Spin();
    void ShowNext();
    bool reported_ = false;  // a missing picture is logged once
};

}  // namespace game
