// libFuzzer target: the MS-NRBF reader and the readers of the three collection shapes must reject
// or accept any byte sequence without crashing, reading out of bounds or looping.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "engine/formats/NrbfDoubleDictionary.h"
#include "engine/formats/NrbfDoubleList.h"
#include "engine/formats/NrbfFlatClass.h"
#include "engine/formats/NrbfReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto result = eng::NrbfReader::Read(std::span<const uint8_t>(data, size));
    if (!result.document) return 0;
    std::string error;
    if (auto flat = eng::NrbfFlatClass::FromDocument(*result.document, error)) {
        // What was read must write and read back.
        auto again = eng::NrbfReader::Read(flat->Write());
        if (!again.document) __builtin_trap();
    }
    eng::NrbfDoubleDictionary::FromDocument(*result.document, error);
    eng::NrbfDoubleList::FromDocument(*result.document, error);
    return 0;
}
