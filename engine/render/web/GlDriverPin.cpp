// In the browser the GL is the page's WebGL: no driver library is loaded, none to keep.
#include "engine/render/GlDriverPin.h"

namespace eng {

void PinGlDriver() {}

}  // namespace eng
