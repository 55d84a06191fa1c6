#pragma once

// The demonstration's files: a session to open at once and a card to convert, both of the feeder of
// DemoFeeder.h, and a firmware image for the card writer to put on the card. Each writer throws
// std::runtime_error when a file cannot be written.

#include <string>

namespace demo {

// Four seconds recorded at 5 kHz around the feeder's events, as a GV_3X pair: gvPath and its .ext.
void WriteDemoSession(const std::string& gvPath);

// A card data file as the recorder leaves it on a card the card writer formatted (8 MB, room for 50
// sessions, an extended section of 1 MB for firmware records, still empty): three sessions of device 17 at
// 2 kHz with the feeder's three voltages and currents and its four signals, recorded one after the other on a
// morning: ten seconds of base load, twenty seconds with the events a few seconds in, and a minute with the
// events half-way.
void WriteDemoCard(const std::string& path);

// A firmware image in Intel-HEX form for the example device of the card writer's device list: a reset
// vector that jumps to 0x000100, where the program waits in a loop; the card writer writes it onto the
// demonstration card.
void WriteDemoFirmware(const std::string& hexPath);

} // namespace demo
