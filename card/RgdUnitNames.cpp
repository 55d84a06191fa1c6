#include "card/RgdUnitNames.h"

// Constant-initialised, so it is ready before any start-up code and needs no destruction order.
constinit const std::array<std::string_view, kRgdUnitCount> g_astrUnitNames = {
    "",    "m",    "m2",     "s",      "min",  "h",     "t",    "A",    "V",      "Hz",     "F",
    "W",   "kg",   "Pa",     "rpm",    "*C",   "m/s",   "m/s2", "m3/s", "m3/min", "m3/h",   "t/min",
    "t/h", "kg/s", "kg/min", "kg/h",   "kg/m", "kg/m2", "%",    "H",    "Ohm",    "kg/cm2", "PU",
    "VA",  "var",  "kW*h",   "kvar*h", "dB",   "Wb",    "N*m",  "*",
};
