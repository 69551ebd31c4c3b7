#pragma once
// The .NET type and assembly names that the standard collection records carry.
#include <string>

namespace eng::NrbfTypeNames {

inline constexpr const char* kMscorlib =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
// "[System.Double, mscorlib, ...]", a generic argument.
std::string DoubleArgument();
std::string DictionaryOfDoubles();       // Dictionary`2[[System.Double, ...],[System.Double, ...]]
std::string EqualityComparerOfDouble();  // GenericEqualityComparer`1[[System.Double, ...]]
std::string KeyValuePairOfDoubles();     // KeyValuePair`2[[System.Double, ...],[System.Double, ...]]
std::string ListOfDouble();              // List`1[[System.Double, ...]]

}  // namespace eng::NrbfTypeNames
