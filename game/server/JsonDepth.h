#pragma once
// How deeply a JSON text nests its arrays and objects, read without parsing it: an answer nested
// past the limit is refused before the JSON reader and every later copy or walk of the tree, all
// of which recurse, can run out of stack.
#include <cstddef>
#include <string_view>

namespace game::TalvikFW {

// The deepest nesting of [ and { outside strings; counting stops once past `limit`, so the
// result is at most limit + 1.
size_t JsonNestingDepth(std::string_view text, size_t limit);

}  // namespace game::TalvikFW
