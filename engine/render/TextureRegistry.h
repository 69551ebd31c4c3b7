#pragma once
// Which Texture objects still belong to a live renderer. SDL frees every texture of a renderer when
// the renderer goes, so a Texture that outlives it must not touch its SDL_Texture again. Keyed by
// the Texture object (not the SDL pointer, which a later renderer may reuse).
#include <cstddef>

namespace eng {

class Texture;

namespace TextureRegistry {

void Add(const Texture* texture);
// True (and forgotten) when the texture was live: the caller then frees the SDL texture.
bool Remove(const Texture* texture);
bool IsLive(const Texture* texture);
// Pixel bytes (4 a pixel) of every live texture: what the GPU holds, for benchmarks.
size_t LiveBytes();
// The renderer is going away: every texture becomes inert.
void Clear();

}  // namespace TextureRegistry
}  // namespace eng
