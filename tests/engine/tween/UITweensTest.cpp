#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/TimeState.h"
#include "engine/resources/Material.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UITweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

using namespace eng;

namespace {

class UITweensTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::SetFixedStep(0.5);
        obj = scene.CreateObject("panel");
    }
    TimeState clock;  // the test's own, fresh each time; it outlives the scene
    Scene scene;
    GameObject* obj = nullptr;
};

TEST_F(UITweensTest, FadesFillAndMaterialFloatsReachTheirTargets) {
    auto* image = obj->AddComponent<Image>();
    auto* group = obj->AddComponent<CanvasGroup>();
    auto material = std::make_shared<Material>();
    material->SetFloat("_Silder", 100);
    image->fillAmount = 0;
    Tweens::Fade(image, 0.f, 1)->SetEase(Ease::Linear);
    Tweens::Fade(group, 0.5f, 1)->SetEase(Ease::Linear);
    Tweens::FillAmount(image, 1, 1)->SetEase(Ease::OutBack);
    Tweens::Float(obj, material, "_Silder", 300, 1)->SetEase(Ease::Linear);
    scene.Frame();
    EXPECT_FLOAT_EQ(image->color.a, 0.5f);
    EXPECT_FLOAT_EQ(group->alpha, 0.75f);
    EXPECT_FLOAT_EQ(material->GetFloat("_Silder"), 200);
    scene.Frame();
    EXPECT_FLOAT_EQ(image->color.a, 0);
    EXPECT_FLOAT_EQ(group->alpha, 0.5f);
    EXPECT_FLOAT_EQ(image->fillAmount, 1);
    EXPECT_FLOAT_EQ(material->GetFloat("_Silder"), 300);
}

TEST_F(UITweensTest, FillStaysInRangeThroughAnOvershoot) {
    auto* image = obj->AddComponent<Image>();
    image->fillAmount = 0;
    Time::SetFixedStep(0.1);
    Tweens::FillAmount(image, 1, 1)->SetEase(Ease::OutBack);
    for (int i = 0; i < 12; ++i) {
        scene.Frame();
        EXPECT_LE(image->fillAmount, 1);
    }
}

TEST_F(UITweensTest, RemovedComponentEndsItsTween) {
    auto* image = obj->AddComponent<Image>();
    int completed = 0;
    auto t = Tweens::Fade(image, 0.f, 1)->OnComplete([&] { ++completed; });
    scene.Frame();
    GameObject::Destroy(image);
    scene.Frame();
    scene.Frame();
    EXPECT_FALSE(t->IsActive());
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(obj->activeInHierarchy()) << "the object itself lives on";

    Log::SetConsoleEnabled(false);
    EXPECT_FALSE(Tweens::Fade(static_cast<Graphic*>(nullptr), 1, 1)->IsActive());
    EXPECT_FALSE(Tweens::Float(obj, nullptr, "_Silder", 1, 1)->IsActive());
    Log::SetConsoleEnabled(true);
}

}  // namespace
