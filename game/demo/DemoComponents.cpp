#include "game/demo/DemoComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/demo/DemoFill.h"
#include "game/demo/DemoPop.h"
#include "game/demo/DemoSpotlight.h"
#include "game/demo/DemoZoom.h"

namespace game {

void RegisterDemoComponents() {
    eng::ComponentRegistry::Register<DemoFill>("DemoFill");
    eng::ComponentRegistry::Register<DemoPop>("DemoPop");
    eng::ComponentRegistry::Register<DemoSpotlight>("DemoSpotlight");
    eng::ComponentRegistry::Register<DemoZoom>("DemoZoom");
}

}  // namespace game
