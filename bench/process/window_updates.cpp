// Counts how often vantrel's window is written on the X server, from outside:
// the server's own damage reports for the window named "Vantrel" on $DISPLAY.
// Every present of the picture is one write of the window. Waits up to 5 s
// for the window, counts for the given number of seconds and prints one line,
// "<writes per second>".
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

Window find_named(Display* x, Window w, const char* name)
{
    char* title = nullptr;
    if (XFetchName(x, w, &title) && title) {
        const bool match = strcmp(title, name) == 0;
        XFree(title);
        if (match)
            return w;
    }
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(x, w, &root, &parent, &children, &count))
        return None;
    Window found = None;
    for (unsigned i = 0; i < count && found == None; ++i)
        found = find_named(x, children[i], name);
    if (children)
        XFree(children);
    return found;
}

}  // namespace

int main(int argc, char** argv)
{
    const double seconds = argc > 1 ? atof(argv[1]) : 10.0;
    Display* x = XOpenDisplay(nullptr);
    if (!x) {
        printf("vantrel: cannot open the display\n");
        return 1;
    }
    int event_base = 0, error_base = 0;
    if (!XDamageQueryExtension(x, &event_base, &error_base)) {
        printf("vantrel: the X server has no DAMAGE extension\n");
        return 1;
    }
    using Clock = std::chrono::steady_clock;
    Window window = None;
    for (auto give_up = Clock::now() + std::chrono::seconds(5); window == None && Clock::now() < give_up;) {
        window = find_named(x, DefaultRootWindow(x), "Vantrel");
        if (window == None)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (window == None) {
        printf("vantrel: no window named Vantrel\n");
        return 1;
    }
    // One report per rectangle written: a present writes the window once.
    XDamageCreate(x, window, XDamageReportRawRectangles);
    XSync(x, False);
    while (XPending(x)) {
        XEvent e;
        XNextEvent(x, &e);
    }

    long writes = 0;
    const auto start = Clock::now();
    const auto end = start + std::chrono::duration<double>(seconds);
    pollfd pfd = {ConnectionNumber(x), POLLIN, 0};
    while (Clock::now() < end) {
        while (XPending(x)) {
            XEvent e;
            XNextEvent(x, &e);
            if (e.type == event_base + XDamageNotify)
                ++writes;
        }
        poll(&pfd, 1, 10);
    }
    const std::chrono::duration<double> elapsed = Clock::now() - start;
    printf("%.1f\n", writes / elapsed.count());
    return 0;
}
