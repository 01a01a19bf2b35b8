// Ending vantrel when the connection to its X display is lost (the server
// died, or the user logged out of the desktop under a running game).
#pragma once

// From now on a broken connection to the X server prints one line, "vantrel:
// lost the connection to the display ...", and ends the process with status 1
// at once. Call before SDL opens the display, so that start-up is covered too.
void exit_on_lost_display();
