#pragma once
// Keeps the GL driver libraries SDL loaded for the renderer (Mesa and its LLVM JIT) in memory until
// the process ends. The driver keeps a few allocations it never frees; once unloaded the leak
// checker cannot name it, and naming it by the engine frame instead needs slow unwinding on every
// malloc, which deadlocks inside the JIT. Tests also create many renderers: no reload each time.
namespace eng {

void PinGlDriver();

}  // namespace eng
