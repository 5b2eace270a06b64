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

class QWidget;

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

// Gives the display server's keyboard focus to window at once. A dialog
// that closes hands it to the window below first: otherwise, between the
// dialog going and the window manager (if any) choosing the next window, keys
// typed go to no window of the program at all.
void handKeyboardTo(QWidget* window);

// Deletes a hidden window once the window system has confirmed that it is
// no longer shown, and so has handed over every key it addressed to it: the
// toolkit drops keys for a window it no longer knows, before they could go
// where they belong.
void deleteOnceUnmapped(QWidget* window);

} // namespace platform
