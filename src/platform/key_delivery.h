#pragma once
// Keys typed ahead of the screen: each key goes to the control that has the
// focus once every key before it has been handled, as the overseer meant it.
//
// The toolkit hands a key to the window the display server sent it to. A key
// typed while a dialog opens may still be addressed to the window below,
// which the dialog now blocks, and one typed while a dialog closes to the
// dialog that is gone; the toolkit drops both. Here every key from the window
// system passes one gate: it is held while a dialog is ending (until the code
// that ran the dialog has finished with its result, a save included), and is
// then handed, in order, to the window that has the keyboard now.

namespace platform {

// Installs the gate for the run; once is enough, later calls do nothing.
void installKeyDelivery();

// Holds every key from the window system from now on, until the matching
// releaseKeys(). A dialog holds them from its EndDialog until the code that
// ran it has returned to the event loop.
void holdKeys();
// Ends one holdKeys(). The held keys follow from the event loop, one at a
// time, each after the one before it has been handled.
void releaseKeys();

} // namespace platform
