#pragma once

// Messages between threads on Qt. Installed once on the GUI thread after the application object exists;
// from then on, for targets owned by the GUI thread:
// - a send from another thread waits until the GUI thread's event loop has handled it, and answers what the
//   handler answered, as a synchronous window message does (a send from the GUI thread itself is a direct
//   call and never comes here);
// - a post from any thread, the GUI thread included, is queued and handled in the order posts arrive;
// - a message whose target is gone by its turn is dropped (a send answers 0), even when a new target lives at
//   the same address.
// Other threads run no message loop: a send to a target they own, from a thread other than the owner,
// answers 0 at once and a post to it is refused (PostMessage answers FALSE).
//
// The delivery goes away with the application object; a worker must not send while the application is being
// destroyed (the GUI thread never waits for a worker that may still send to it).

namespace platform {

// Throws std::logic_error when there is no application object or when called off its thread. Calling it
// again while installed does nothing.
void InstallQtMessageDelivery();

} // namespace platform
