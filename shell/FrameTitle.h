#pragma once

// The main window's title: the program's name, and the open session's .gv after it.

#include <string>

std::string FrameTitle(const std::string& sessionPath);
