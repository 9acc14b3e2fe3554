// The services the program takes from its machine besides the screen, as one
// include for code written before they had a header each.
#pragma once
#include "console/beep.h"
#include "console/clock.h"
#include "console/keys.h"
#include "console/random.h"
#include "console/run_counters.h"
