#pragma once
// Real input in the tests of the application, as the keyboard and the mouse give it: the system queues it
// for this thread and picks the window it goes to only when it is read.
#include <initializer_list>

class wxWindow;

// Each press is followed by its release. The keys go to this thread's foreground window (made one of the
// program's first when another program's has it); the click goes to the centre of window on screen, which
// must not lie under another program's window.
void SendKeys(std::initializer_list<unsigned short> virtualKeys);
void SendClick(wxWindow* window);
// A click at a point of the screen, whatever window lies there.
void SendClickAt(int x, int y);
// Moves a top-level window to the screen's lower right corner, away from where other programs' windows
// open (the test programs share one desktop).
void MoveToCorner(wxWindow* window);
// Keyboard or mouse messages wait for this thread. Read from the queue's state: a peek would already
// hand a click to its window, and one over a disabled window would be eaten.
bool IsInputQueued();
// Dispatches everything that waits for this thread, the input included, as the event loop would.
void DeliverQueuedMessages();
