#include "tests/support/XvfbDesktop.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

namespace testsupport {

namespace {

// Generous: on a machine whose every core is busy the server and the window manager start slowly.
constexpr auto kStartLimit = std::chrono::seconds(60);
constexpr std::size_t kLogTailLength = 600;

// Reads the line a starting server writes to the descriptor it was given once it takes connections.
std::string ReadLineWithin(int descriptor, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::string line;
    while (line.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd wait{descriptor, POLLIN, 0};
        if (left.count() <= 0 || poll(&wait, 1, static_cast<int>(left.count())) <= 0)
            return {};
        char buffer[64];
        const ssize_t got = read(descriptor, buffer, sizeof buffer);
        if (got <= 0)
            return {};
        line.append(buffer, static_cast<std::size_t>(got));
    }
    return line.substr(0, line.find('\n'));
}

} // namespace

XvfbDesktop::XvfbDesktop(int screenWidth, int screenHeight) {
    if (StartServer(screenWidth, screenHeight))
        StartWindowManager();
}

XvfbDesktop::~XvfbDesktop() {
    m_windows.reset();
    m_windowManager.reset();
    m_server.reset();
}

// The server picks a free display number itself and writes it to descriptor 3 when it is ready.
bool XvfbDesktop::StartServer(int screenWidth, int screenHeight) {
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0) {
        m_failure = "no pipe to hear from Xvfb";
        return false;
    }
    const std::string screen = std::to_string(screenWidth) + "x" + std::to_string(screenHeight) + "x24";
    ChildProcess::Options options;
    options.outputFile = m_folder.File("xvfb.log");
    options.descriptor3 = ready[1];
    m_server = std::make_unique<ChildProcess>(
        std::vector<std::string>{"Xvfb", "-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp"},
        options);
    close(ready[1]);
    const std::string number = m_server->Started() ? ReadLineWithin(ready[0], kStartLimit) : std::string();
    close(ready[0]);
    if (!m_server->Started())
        m_failure = "Xvfb could not be run (package xvfb)";
    else if (number.empty())
        m_failure = "Xvfb did not start: " + LogTail("xvfb.log");
    if (!m_failure.empty())
        return false;
    m_display = ":" + number;
    return true;
}

bool XvfbDesktop::StartWindowManager() {
    ChildProcess::Options options;
    // The window manager's own defaults, whatever the user running the tests has set up.
    options.environment = {"DISPLAY=" + m_display, "XDG_CONFIG_HOME=" + m_folder.Path()};
    options.outputFile = m_folder.File("openbox.log");
    m_windowManager =
        std::make_unique<ChildProcess>(std::vector<std::string>{"openbox", "--sm-disable"}, options);
    m_windows = std::make_unique<DesktopWindows>(m_display);
    if (!m_windowManager->Started())
        m_failure = "openbox could not be run (package openbox)";
    else if (!m_windows->Connected())
        m_failure = "Xvfb on " + m_display + " takes no connection";
    else if (!m_windows->WaitForWindowManager(kStartLimit))
        m_failure = "openbox did not start on " + m_display + ": " + LogTail("openbox.log");
    return m_failure.empty();
}

std::string XvfbDesktop::LogTail(const std::string& name) const {
    std::ifstream log(m_folder.File(name));
    const std::string text{std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>()};
    return text.size() > kLogTailLength ? text.substr(text.size() - kLogTailLength) : text;
}

} // namespace testsupport
