// Starts a program and watches its top-level X window from outside, as a
// user would see it: when the window that stays mapped appeared, when its
// first content (more than a plain fill) was on screen, and when the table
// first showed with a card face on it (a window drawn in parts, or one whose
// card art is still loading, has content but no table yet). Used by
// compare.sh; build: cc -O2 -o xwatch xwatch.c -lX11
//
// usage: xwatch SECONDS PROGRAM [ARGS...]
// prints: pid=N mapped_ms=T content_ms=T table_ms=T window=0xID   (-1: never seen)
// The program keeps running; the caller ends it.
#define _GNU_SOURCE
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static double Now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static int IgnoreErrors(Display* d, XErrorEvent* e) { (void)d; (void)e; return 0; }

static long WindowPid(Display* d, Window w, Atom pidAtom) {
    Atom type; int format; unsigned long n, after; unsigned char* data = NULL; long pid = -1;
    if (XGetWindowProperty(d, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &n, &after, &data) == Success &&
        data && n == 1)
        pid = (long)*(unsigned long*)data;
    if (data) XFree(data);
    return pid;
}

// The viewable top-level window (or its first viewable child, under a
// window manager) whose _NET_WM_PID is pid.
static Window FindWindow(Display* d, long pid, Atom pidAtom) {
    Window root = DefaultRootWindow(d), parent, *kids = NULL, found = 0;
    unsigned n = 0;
    if (!XQueryTree(d, root, &root, &parent, &kids, &n)) return 0;
    for (unsigned i = n; i-- > 0 && !found;) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(d, kids[i], &a) || a.map_state != IsViewable) continue;
        if (WindowPid(d, kids[i], pidAtom) == pid) found = kids[i];
    }
    if (kids) XFree(kids);
    return found;
}

// Distinct colours on a 32×32 grid of the window: a plain fill has one or two.
static int Colours(Display* d, Window w) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, w, &a) || a.width < 2 || a.height < 2) return 0;
    XImage* img = XGetImage(d, w, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
    if (!img) return 0;
    unsigned long seen[64]; int count = 0;
    for (int j = 0; j < 32 && count < 64; ++j)
        for (int i = 0; i < 32 && count < 64; ++i) {
            unsigned long p = XGetPixel(img, i * (a.width - 1) / 31, j * (a.height - 1) / 31) & 0xffffff;
            int k = 0;
            while (k < count && seen[k] != p) ++k;
            if (k == count) seen[count++] = p;
        }
    XDestroyImage(img);
    return count;
}

// A card face: near white (every channel at least 225, little tint).
static int IsCardWhite(unsigned long p) {
    int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
    int lo = r < g ? (r < b ? r : b) : (g < b ? g : b), hi = r > g ? (r > b ? r : b) : (g > b ? g : b);
    return lo >= 225 && hi - lo <= 24;
}

// The table with a card face on it: on a 64×64 grid, at least 4 squares of
// 2×2 samples all of card white (a white area at least ~1/32 of the window
// wide and tall: a face, not the strokes of a white label), not counting
// grid rows that are more than half white (menu, tool and status bars span
// the window; cards do not).
static int ShowsCardFace(Display* d, Window w) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, w, &a) || a.width < 2 || a.height < 2) return 0;
    XImage* img = XGetImage(d, w, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
    if (!img) return 0;
    char white[64][64];
    for (int j = 0; j < 64; ++j) {
        int row = 0;
        for (int i = 0; i < 64; ++i)
            row += white[j][i] = (char)IsCardWhite(XGetPixel(img, i * (a.width - 1) / 63, j * (a.height - 1) / 63));
        if (row > 32)
            for (int i = 0; i < 64; ++i) white[j][i] = 0;
    }
    XDestroyImage(img);
    int squares = 0;
    for (int j = 0; j + 1 < 64; ++j)
        for (int i = 0; i + 1 < 64; ++i) squares += white[j][i] && white[j][i + 1] && white[j + 1][i] && white[j + 1][i + 1];
    return squares >= 4;
}

int main(int argc, char** argv) {
    if (argc < 3) { fprintf(stderr, "usage: xwatch SECONDS PROGRAM [ARGS...]\n"); return 2; }
    double limit = atof(argv[1]) * 1e3;
    Display* d = XOpenDisplay(NULL);
    if (!d) { fprintf(stderr, "xwatch: no display\n"); return 2; }
    XSetErrorHandler(IgnoreErrors);
    Atom pidAtom = XInternAtom(d, "_NET_WM_PID", False);
    double start = Now();
    pid_t pid = fork();
    if (pid == 0) {
        setsid();
        // The caller reads this program's output: the child must not hold it open.
        freopen("/dev/null", "w", stdout);
        freopen("/dev/null", "w", stderr);
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    Window current = 0;
    double mapped = -1, content = -1, table = -1;
    while (Now() - start < limit) {
        Window w = FindWindow(d, pid, pidAtom);
        double t = Now() - start;
        if (w != current) { current = w; mapped = w ? t : -1; content = table = -1; }
        if (w && content < 0 && Colours(d, w) >= 4) content = Now() - start;
        if (w && content >= 0 && table < 0 && ShowsCardFace(d, w)) table = Now() - start;
        usleep(1000);
    }
    printf("pid=%d mapped_ms=%.1f content_ms=%.1f table_ms=%.1f window=0x%lx\n", (int)pid, mapped, content, table,
           (unsigned long)current);
    return 0;
}
