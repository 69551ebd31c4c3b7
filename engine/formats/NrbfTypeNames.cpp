/*
 * Splices the assembly-qualified System.Double argument into each generic type name; the digit
 * after the backtick is the argument count, so the two-argument names call DoubleArgument twice,
 * joined by a comma without a space.
 */
#include "engine/formats/NrbfTypeNames.h"

namespace eng::NrbfTypeNames {

std::string DoubleArgument() {
    return std::string("[System.Double, ") + kMscorlib + "]";
}

std::string DictionaryOfDoubles() {
    return "System.Collections.Generic.Dictionary`2[" + DoubleArgument() + "," + DoubleArgument() + "]";
}

std::string EqualityComparerOfDouble() {
    return "System.Collections.Generic.GenericEqualityComparer`1[" + DoubleArgument() + "]";
}

std::string KeyValuePairOfDoubles() {
    return "System.Collections.Generic.KeyValuePair`2[" + DoubleArgument() + "," + DoubleArgument() + "]";
}

std::string ListOfDouble() {
    return "System.Collections.Generic.List`1[" + DoubleArgument() + "]";
}

}  // namespace eng::NrbfTypeNames
