#pragma once

// The name of the most derived class of a window, without namespaces ("CMainFrame"): what the program
// chooses by when it asks what kind of window is in front.

#include <string>

class QObject;

// Empty for null.
std::string RuntimeClassName(const QObject* object);
