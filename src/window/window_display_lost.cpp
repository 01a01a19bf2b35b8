// Xlib's fatal-error handler for a broken connection to the X server.
//
// Xlib's own handler prints to standard error and calls exit(1). exit runs the
// handlers registered with atexit, among them SDL_Quit, and SDL's teardown
// then waits in XIfEvent for the window's UnmapNotify: the dead server never
// sends it, and Xlib, which has marked the connection broken, returns from
// every read at once, so the wait spins forever without a system call and
// SIGINT and SIGTERM, which SDL turns into events, are never seen. Nothing of
// SDL can be shut down cleanly against a dead server, and vantrel writes no
// file, so this handler ends the process with _exit and skips the teardown.
//
// SDL 2 loads libX11 itself at run time; vantrel links the same libX11, so the
// handler set here is the one in force in SDL's connections as well (SDL sets
// no handler of its own for this).
#include "window/window_display_lost.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <csignal>

#include <cstdio>

namespace {

// Xlib expects no return from this handler.
int on_connection_lost(Display* x)
{
    printf("vantrel: lost the connection to the display %s\n", XDisplayString(x));
    fflush(stdout);
    _exit(1);
}

}  // namespace

void exit_on_lost_display()
{
    // A write to the dead server's socket would otherwise end the process by
    // SIGPIPE, silently and with status 141, before Xlib sees the broken
    // connection; ignored, the write fails with EPIPE and Xlib calls the
    // handler. vantrel's own few lines on standard output are written just
    // before it ends, so nothing else depends on the signal.
    signal(SIGPIPE, SIG_IGN);
    XSetIOErrorHandler(on_connection_lost);
}
