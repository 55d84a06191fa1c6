#pragma once

// The viewer application: start-up (paths beside the executable, the database and settings checks, the
// settings, the document and the main window, the session named on the command line) and the keyboard
// shortcuts taken from every key press of the program.

#include "platform/core/Types.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CMainFrame;
class CTavikDoc;
class KeyboardShortcuts;

// The exit status of a program that did not start: a script or launcher that ran it sees the failure.
inline constexpr int kStartupFailedStatus = 1;

class CTavikApp {
public:
    // exePath: the running executable; arguments: the command line without the program's name.
    CTavikApp(std::string exePath, std::vector<std::string> arguments);
    ~CTavikApp();
    CTavikApp(const CTavikApp&) = delete;
    CTavikApp& operator=(const CTavikApp&) = delete;

    // TRUE to enter the event loop, FALSE to end the program: its reason has been shown.
    BOOL InitInstance();

    // Starts the program and runs its event loop until the main window closes; answers the program's exit
    // status: the event loop's, or kStartupFailedStatus when start-up ended with its reason shown.
    int Run();

    // Shows the help topic of a context; the help itself is not part of the program, so this asks the
    // handler set for it, if any.
    void WinHelp(UINT context);
    void SetHelpHandler(std::function<void(UINT context)> handler) { m_helpHandler = std::move(handler); }

    CTavikDoc* GetDocument() const { return m_document.get(); }
    CMainFrame* GetMainFrame() const { return m_frame.get(); }

private:
    // Steps of InitInstance.
    bool CheckDatabase();
    bool CheckSettingsFile();
    bool CreateDocumentAndFrame();
    void OpenCommandLinePath();

    std::string m_exePath;
    std::vector<std::string> m_arguments;
    std::function<void(UINT)> m_helpHandler;
    // The frame's views show the document: the frame goes first.
    std::unique_ptr<CTavikDoc> m_document;
    std::unique_ptr<CMainFrame> m_frame;
    std::unique_ptr<KeyboardShortcuts> m_shortcuts;
};

// The running application; null before it is made and after it is gone.
CTavikApp* AfxGetApp();
