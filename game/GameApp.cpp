#include "game/GameApp.h"

#include "engine/resources/Resources.h"
#include "game/demo/DemoComponents.h"

namespace game {

eng::App::Config MakeAppConfig() {
    eng::App::Config c;
    c.title = "QuirkQuest";
    c.identifier = "com.quirkquest.and";
    c.version = "1.0.0";
    c.registerComponents = [] { RegisterDemoComponents(); };
    // Until the game's own start-up lands, the program opens on the engine demo screen.
    c.boot = [](eng::App& app) {
        eng::GameObject* canvas = app.CreateRootCanvas("Canvas", 0);
        eng::Resources::Instantiate("Prefabs/Demo/UIDemo", canvas);
    };
    return c;
}

}  // namespace game
