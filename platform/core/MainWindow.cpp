/*
 * Keeps the main window in one atomic pointer that any thread may read, and sends to it only while
 * one is set.
 */
#include "platform/core/MainWindow.h"

#include <atomic>

namespace {

std::atomic<CMessageTarget*> g_mainWindow{nullptr};

} // namespace

CMessageTarget* AfxGetMainWnd() {
    return g_mainWindow.load();
}

void SetMainWindow(CMessageTarget* window) {
    g_mainWindow.store(window);
}

LRESULT SendToMainWindow(UINT message, WPARAM wParam, LPARAM lParam) {
    CMessageTarget* window = AfxGetMainWnd();
    return window ? window->SendMessage(message, wParam, lParam) : 0;
}
