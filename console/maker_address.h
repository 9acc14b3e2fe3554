// The maker's web address, shown by the presentation, flashing on the work
// screen's footer, and (with "/download") in the footer and on the last help
// page. One constant, so the four places can never disagree. It is the
// console's, so the presentation, the work screen and the help texts take it
// from below them rather than from each other.
#pragma once
#include <string_view>

namespace nus {

inline constexpr std::string_view MAKER_ADDRESS = "nusteligon.example";
inline constexpr std::string_view MAKER_DOWNLOAD_ADDRESS = "nusteligon.example/download";

// The footer's layout and the flashing address assume these lengths.
static_assert(MAKER_ADDRESS.size() == 18);
static_assert(MAKER_DOWNLOAD_ADDRESS.size() == 27);
static_assert(MAKER_DOWNLOAD_ADDRESS.substr(0, 18) == MAKER_ADDRESS);

}  // namespace nus
