#pragma once

// Every core of the machine kept busy while the object lives, as on a machine where other programs build and
// test at the same time: programs under test get the processor late and in pieces, and a test that waits for
// a fixed time instead of for what it looks for fails on such a machine.

#include <atomic>
#include <thread>
#include <vector>

namespace testsupport {

class BusyCores {
public:
    BusyCores();
    ~BusyCores();
    BusyCores(const BusyCores&) = delete;
    BusyCores& operator=(const BusyCores&) = delete;

private:
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_loops;
};

} // namespace testsupport
