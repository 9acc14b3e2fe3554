// The title banner of filled discs at the top of the work screen.
#pragma once

namespace nus {

void TitleBanner();

}  // namespace nus
