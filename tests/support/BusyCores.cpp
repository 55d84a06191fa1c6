/*
 * Starts one spinning thread per core on construction; the destructor sets the shared stop flag,
 * then joins each thread.
 */
#include "tests/support/BusyCores.h"

#include <algorithm>

namespace testsupport {

BusyCores::BusyCores() {
    // hardware_concurrency can report 0, so at least one loop still runs.
    const unsigned cores = std::max(1U, std::thread::hardware_concurrency());
    for (unsigned core = 0; core < cores; ++core)
        m_loops.emplace_back([this] {
            while (!m_stop.load(std::memory_order_relaxed)) {
            }
        });
}

BusyCores::~BusyCores() {
    m_stop = true;
    for (std::thread& loop : m_loops)
        loop.join();
}

} // namespace testsupport
