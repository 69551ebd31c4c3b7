#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/TimeState.h"

using namespace eng;

namespace {

std::vector<std::string> calls;

// Records every lifecycle call as "<object>.<step>".
class Recorder : public Component {
public:
    std::string Tag(const char* step) const { return gameObject()->name() + "." + step; }
    void Awake() override { calls.push_back(Tag("Awake")); }
    void OnEnable() override { calls.push_back(Tag("OnEnable")); }
    void Start() override { calls.push_back(Tag("Start")); }
    void Update() override { calls.push_back(Tag("Update")); }
    void OnDisable() override { calls.push_back(Tag("OnDisable")); }
    void OnDestroy() override { calls.push_back(Tag("OnDestroy")); }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        calls.clear();
        Time::SetFixedStep(0.1);
        ComponentRegistry::Register<Recorder>("Recorder");
    }
    TimeState clock;  // the test's own, fresh each time; it outlives the scene
    Scene scene;
};

TEST_F(LifecycleTest, AwakeAndEnableAtCreationStartBeforeFirstUpdate) {
    GameObject* a = scene.CreateObject("a");
    a->AddComponent<Recorder>();
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    calls.clear();
    scene.Frame();
    scene.Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Start", "a.Update", "a.Update"}));
}

TEST_F(LifecycleTest, HiddenObjectWaitsForItsFirstActivation) {
    GameObject* parent = scene.CreateObject("p");
    GameObject* child = scene.CreateObject("c", parent);
    parent->SetActive(false);
    child->AddComponent<Recorder>();
    scene.Frame();
    EXPECT_TRUE(calls.empty()) << "nothing runs on an object that was never active";

    parent->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    calls.clear();
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"c.OnDisable", "c.OnEnable"})) << "Awake runs once";
    calls.clear();
    scene.Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"c.Start", "c.Update"}));
}

TEST_F(LifecycleTest, ActivationRunsParentsBeforeChildrenAndSkipsInactiveChildren) {
    GameObject* root = GameObject::CreateDetached(scene, "root");
    GameObject* kid = GameObject::CreateDetached(scene, "kid");
    GameObject* off = GameObject::CreateDetached(scene, "off");
    kid->SetParent(root);
    off->SetParent(root);
    off->SetActive(false);
    for (GameObject* g : {root, kid, off}) g->AddComponent<Recorder>();
    EXPECT_TRUE(calls.empty()) << "a detached tree is not active yet";
    root->SetParent(nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"root.Awake", "root.OnEnable", "kid.Awake", "kid.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentGetsNoUpdateAndNoStartUntilEnabled) {
    GameObject* a = scene.CreateObject("a");
    auto* r = a->AddComponent<Recorder>();
    r->SetEnabled(false);
    calls.clear();
    scene.Frame();
    EXPECT_TRUE(calls.empty());
    r->SetEnabled(true);
    scene.Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"a.OnEnable", "a.Start", "a.Update"}));
}

TEST_F(LifecycleTest, DestroyNullsHandlesAtOnceAndFreesAtEndOfFrame) {
    GameObject* a = scene.CreateObject("a");
    GameObject* b = scene.CreateObject("b", a);
    auto* rb = b->AddComponent<Recorder>();
    Handle<GameObject> ha(a), hb(b);
    Handle<Recorder> hr(rb);
    calls.clear();

    GameObject::Destroy(a);
    EXPECT_FALSE(ha);
    EXPECT_FALSE(hb);
    EXPECT_FALSE(hr);
    EXPECT_EQ(calls, (std::vector<std::string>{"b.OnDisable", "b.OnDestroy"}));
    EXPECT_EQ(scene.rootCount(), 0) << "a destroyed object leaves the tree at once";
    scene.Frame();
    EXPECT_EQ(calls.size(), 2u) << "no Update after destruction";
}

TEST_F(LifecycleTest, DestroyDuringUpdateIsSafe) {
    struct Killer : Component {
        Handle<GameObject> victim;
        void Update() override { GameObject::Destroy(victim.get()); }
    };
    GameObject* a = scene.CreateObject("a");
    GameObject* b = scene.CreateObject("b");
    a->AddComponent<Killer>()->victim = b;
    b->AddComponent<Recorder>();
    scene.Frame();  // a's Update destroys b before b's Update in the same frame
    EXPECT_EQ(calls,
              (std::vector<std::string>{"b.Awake", "b.OnEnable", "b.Start", "b.OnDisable", "b.OnDestroy"}));
}

TEST_F(LifecycleTest, DestroyComponentOnly) {
    GameObject* a = scene.CreateObject("a");
    auto* r = a->AddComponent<Recorder>();
    Handle<Recorder> h(r);
    calls.clear();
    GameObject::Destroy(r);
    EXPECT_FALSE(h);
    EXPECT_EQ(a->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, FindByPathAndSiblingOrder) {
    GameObject* ui = scene.CreateObject("UI");
    GameObject* bg = scene.CreateObject("BG", ui);
    GameObject* top = scene.CreateObject("Top", bg);
    GameObject* home = scene.CreateObject("btnHome", top);
    GameObject* other = scene.CreateObject("btnOther", top);
    EXPECT_EQ(ui->Find("BG/Top/btnHome"), home);
    EXPECT_EQ(ui->Find("BG/Top/#1"), other);
    EXPECT_EQ(ui->Find("BG/Missing"), nullptr);
    EXPECT_EQ(home->Path(), "UI/BG/Top/btnHome");

    home->SetAsLastSibling();
    EXPECT_EQ(home->GetSiblingIndex(), 1);
    EXPECT_EQ(top->GetChild(0), other);
    home->SetSiblingIndex(0);
    EXPECT_EQ(top->GetChild(0), home);

    EXPECT_EQ(scene.FindByPathSuffix("Top/btnOther"), other);
    other->SetActive(false);
    EXPECT_EQ(scene.FindByPathSuffix("Top/btnOther"), nullptr) << "only active objects by default";
    EXPECT_EQ(scene.FindByPathSuffix("BG/Top/#0"), home);
}

TEST_F(LifecycleTest, InstantiateClonesTreeAndRemapsReferences) {
    struct Linker : Component {
        Handle<GameObject> target;
        void RemapRefs(const CloneMap& map) override { target = map.Remap(target); }
    };
    ComponentRegistry::Register<Linker>("Linker");
    GameObject* src = scene.CreateObject("src");
    GameObject* kid = scene.CreateObject("kid", src);
    kid->transform().anchoredPosition = {3, 4};
    auto* link = src->AddComponent<Linker>();
    link->target = kid;
    src->AddComponent<Recorder>();
    calls.clear();

    GameObject* copy = GameObject::Instantiate(src, nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "src(Clone)");
    GameObject* copyKid = copy->Find("kid");
    ASSERT_NE(copyKid, nullptr);
    EXPECT_EQ(copyKid->transform().anchoredPosition, (Vec2{3, 4}));
    EXPECT_EQ(copy->GetComponent<Linker>()->target.get(), copyKid) << "references point into the copy";
    EXPECT_EQ(calls, (std::vector<std::string>{"src(Clone).Awake", "src(Clone).OnEnable"}));
}

TEST_F(LifecycleTest, SetParentRejectsCycles) {
    GameObject* a = scene.CreateObject("a");
    GameObject* b = scene.CreateObject("b", a);
    b->SetParent(b);
    a->SetParent(b);
    EXPECT_EQ(b->parent(), a);
    EXPECT_EQ(a->parent(), nullptr);
}

}  // namespace

namespace {

// OnDestroy that reshapes its parent's children while the parent is being destroyed.
struct Reshaper : Component {
    Handle<GameObject> sibling;
    bool spawn = false;
    void OnDestroy() override {
        GameObject::Destroy(sibling.get());
        if (spawn)
            for (int i = 0; i < 8; ++i) GameObject::Create("spawned", gameObject()->parent());
    }
};

TEST(LifecycleEdge, OnDestroyThatDestroysOrAddsSiblingsIsSafe) {
    for (bool spawn : {false, true}) {
        Scene scene;
        GameObject* p = scene.CreateObject("p");
        GameObject* a = scene.CreateObject("a", p);
        GameObject* b = scene.CreateObject("b", p);
        scene.CreateObject("c", p);
        auto* r = a->AddComponent<Reshaper>();
        r->sibling = b;
        r->spawn = spawn;
        Handle<GameObject> hp(p), hb(b);
        GameObject::Destroy(p);
        EXPECT_FALSE(hp);
        EXPECT_FALSE(hb);
        scene.Frame();
    }
}

TEST(LifecycleEdge, InstantiateUnderADestroyedParentGivesNull) {
    Scene scene;
    GameObject* src = scene.CreateObject("src");
    GameObject* dead = scene.CreateObject("dead");
    GameObject::Destroy(dead);
    Log::SetConsoleEnabled(false);
    EXPECT_EQ(GameObject::Instantiate(src, dead), nullptr);
    Log::SetConsoleEnabled(true);
}

}  // namespace
