#pragma once
// Keeps the memory a frame's drawing allocates with the process between frames. The software GL
// driver bins every frame's triangles into megabytes of small blocks and frees them when the frame
// is done; glibc gave the top of the heap back to the system each time and took it again the next
// frame, a page fault per 4 KB (about 1,700 a frame on a dense board, and an unmap that interrupts
// every driver thread). The heap's top is now given back only past a margin larger than a frame's
// blocks. Process-wide; nothing where the allocator is another one (sanitisers, the web).
namespace eng {

void KeepFrameMemory();

}  // namespace eng
