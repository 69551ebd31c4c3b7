#pragma once
// Where a line may break inside one paragraph (no '\n' in it): after spaces, between CJK
// characters (not before closing or after opening punctuation), and at the word breaks libthai
// finds inside Thai runs.
#include <string_view>
#include <vector>

namespace eng::LineBreaker {

// result[i] is true when a line may start at character i (i > 0); result has text.size() + 1
// entries and result[0] is false.
std::vector<bool> Opportunities(std::u32string_view text);
// Releases libthai's dictionary.
void Shutdown();

}  // namespace eng::LineBreaker
