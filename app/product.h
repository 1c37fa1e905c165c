#pragma once
// Fixed facts about the program.

namespace Product {
inline constexpr char kName[] = "Hourloom";
inline constexpr char kVersionText[] = "v2.6.6";
// The user guide, opened by Help > User Guide.
inline constexpr char kUserGuideAddress[] = "https://hourloom.app/guide/";
}
