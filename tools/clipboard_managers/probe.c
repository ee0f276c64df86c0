// SPDX-License-Identifier: MIT
// What a clipboard manager does with a copy, seen from the X server and from the program that
// copied, in milliseconds from the probe's start (measure.sh runs it):
//   probe owner SELECTION            the selection's owner window, 0x0 for none
//   probe watch [SECONDS]            every change of owner of CLIPBOARD, PRIMARY and
//                                    CLIPBOARD_MANAGER, with the client that took it
//   probe copy-and-end TEXT WAIT_MS [ANSWER_MS]
//                                    owns CLIPBOARD with TEXT, serves it for WAIT_MS, then asks
//                                    the clipboard manager to save it (SAVE_TARGETS) and waits
//                                    ANSWER_MS (10000) for the answer; with RELEASE set, lets the
//                                    clipboard go when none came and says who took it up
// Build: cc -o probe probe.c -lX11 -lXfixes
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static double t0;
static double now_ms(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}
static double ms(void)
{
    return now_ms() - t0;
}

static Display* d;
static Atom A(const char* n)
{
    return XInternAtom(d, n, False);
}
static char* N(Atom a)
{
    return a ? XGetAtomName(d, a) : strdup("None");
}
static unsigned long base(Window w)
{
    return w & ~0x1fffffUL;
}

static int next_event(XEvent* e, int timeout_ms)
{
    if (XPending(d)) {
        XNextEvent(d, e);
        return 1;
    }
    struct pollfd p = { ConnectionNumber(d), POLLIN, 0 };
    if (poll(&p, 1, timeout_ms) <= 0)
        return 0;
    XNextEvent(d, e);
    return 1;
}

int main(int argc, char** argv)
{
    t0 = now_ms();
    d = XOpenDisplay(NULL);
    if (!d || argc < 2)
        return 2;
    Window root = DefaultRootWindow(d);
    Atom clipboard = A("CLIPBOARD"), manager = A("CLIPBOARD_MANAGER");
    if (!strcmp(argv[1], "owner")) {
        Window w = XGetSelectionOwner(d, A(argv[2]));
        printf("0x%lx\n", w);
        return 0;
    }
    if (!strcmp(argv[1], "watch")) { // watch [seconds]
        int ev, er;
        XFixesQueryExtension(d, &ev, &er);
        XFixesSelectSelectionInput(d, root, clipboard,
            XFixesSetSelectionOwnerNotifyMask | XFixesSelectionWindowDestroyNotifyMask
                | XFixesSelectionClientCloseNotifyMask);
        XFixesSelectSelectionInput(d, root, manager, XFixesSetSelectionOwnerNotifyMask);
        XFixesSelectSelectionInput(d, root, XA_PRIMARY, XFixesSetSelectionOwnerNotifyMask);
        printf("%8.1f start CLIPBOARD=0x%lx CLIPBOARD_MANAGER=0x%lx\n", ms(),
            XGetSelectionOwner(d, clipboard), XGetSelectionOwner(d, manager));
        fflush(stdout);
        double end = argc > 2 ? atof(argv[2]) * 1000 : 1e12;
        XEvent e;
        while (ms() < end) {
            if (!next_event(&e, 100))
                continue;
            if (e.type == ev + XFixesSelectionNotify) {
                XFixesSelectionNotifyEvent* s = (XFixesSelectionNotifyEvent*)&e;
                char* n = N(s->selection);
                printf("%8.1f %s %s owner=0x%lx (client 0x%lx) time=%lu\n", ms(),
                    s->subtype == 0       ? "set"
                        : s->subtype == 1 ? "window-destroyed"
                                          : "client-closed",
                    n, s->owner, base(s->owner), s->selection_timestamp);
                XFree(n);
                fflush(stdout);
            }
        }
        return 0;
    }
    if (!strcmp(argv[1], "copy-and-end")) { // copy-and-end TEXT WAIT_MS [TIMEOUT_MS]
        const char* text = argv[2];
        int wait = atoi(argv[3]);
        int timeout = argc > 4 ? atoi(argv[4]) : 10000;
        Window w = XCreateSimpleWindow(d, root, 0, 0, 1, 1, 0, 0, 0);
        XSelectInput(d, w, PropertyChangeMask);
        // A time stamp from the server, as a program should use.
        XChangeProperty(d, w, XA_WM_NAME, XA_STRING, 8, PropModeAppend, NULL, 0);
        XEvent e;
        Time stamp = 0;
        while (!stamp) {
            XNextEvent(d, &e);
            if (e.type == PropertyNotify)
                stamp = e.xproperty.time;
        }
        Atom utf8 = A("UTF8_STRING"), targets = A("TARGETS"), save = A("SAVE_TARGETS"),
             multiple = A("MULTIPLE"), timestamp = A("TIMESTAMP"), prop = A("_PROBE");
        XSetSelectionOwner(d, clipboard, w, stamp);
        printf("%8.1f owns CLIPBOARD=%d (window 0x%lx, client 0x%lx)\n", ms(),
            XGetSelectionOwner(d, clipboard) == w, w, base(w));
        fflush(stdout);
        int owned = 1, asked = 0, answered = 0;
        double asked_at = 0, until = ms() + wait;
        for (;;) {
            double left = (asked ? asked_at + timeout : until) - ms();
            if (left <= 0) {
                if (!asked) {
                    Window m = XGetSelectionOwner(d, manager);
                    Window c = XGetSelectionOwner(d, clipboard);
                    printf("%8.1f end: CLIPBOARD_MANAGER=0x%lx (client 0x%lx) CLIPBOARD=0x%lx "
                           "(client 0x%lx), still ours=%d\n",
                        ms(), m, base(m), c, base(c), c == w);
                    if (m == None || c != w)
                        break;
                    XConvertSelection(d, manager, save, prop, w, stamp);
                    XFlush(d);
                    asked = 1;
                    asked_at = ms();
                    printf("%8.1f SAVE_TARGETS asked\n", ms());
                    fflush(stdout);
                    continue;
                }
                printf("%8.1f no answer to SAVE_TARGETS after %d ms\n", ms(), timeout);
                if (getenv("RELEASE") && owned) {
                    XSetSelectionOwner(d, clipboard, None, stamp);
                    XSync(d, False);
                    double r = ms();
                    printf("%8.1f released CLIPBOARD\n", ms());
                    while (ms() - r < 2000) {
                        Window c = XGetSelectionOwner(d, clipboard);
                        if (c != None) {
                            printf("%8.1f taken by 0x%lx (client 0x%lx), %.1f ms after release\n",
                                ms(), c, base(c), ms() - r);
                            break;
                        }
                        struct timespec t = { 0, 500000 };
                        nanosleep(&t, NULL);
                    }
                }
                break;
            }
            if (!next_event(&e, (int)left + 1))
                continue;
            if (e.type == SelectionClear) {
                printf("%8.1f lost CLIPBOARD (time %lu, new owner 0x%lx client 0x%lx)\n", ms(),
                    e.xselectionclear.time, XGetSelectionOwner(d, clipboard),
                    base(XGetSelectionOwner(d, clipboard)));
                owned = 0;
            } else if (e.type == SelectionNotify) {
                char* n = N(e.xselection.target);
                printf("%8.1f SelectionNotify target=%s property=%s (%.1f ms after asking)\n", ms(),
                    n, e.xselection.property ? "set" : "None", ms() - asked_at);
                XFree(n);
                answered = 1;
                break;
            } else if (e.type == SelectionRequest) {
                XSelectionRequestEvent* r = &e.xselectionrequest;
                char* tn = N(r->target);
                char* sn = N(r->selection);
                printf("%8.1f request %s %s from client 0x%lx\n", ms(), sn, tn, base(r->requestor));
                XSelectionEvent n = { SelectionNotify, 0, True, d, r->requestor, r->selection,
                    r->target, None, r->time };
                Atom p = r->property ? r->property : r->target;
                if (owned && r->selection == clipboard && r->target == multiple) {
                    Atom type;
                    int format;
                    unsigned long count, after;
                    unsigned char* data = NULL;
                    XGetWindowProperty(d, r->requestor, r->property, 0, 1024, False,
                        AnyPropertyType, &type, &format, &count, &after, &data);
                    Atom* pairs = (Atom*)data;
                    for (unsigned long i = 0; i + 1 < count; i += 2) {
                        char* pn = N(pairs[i]);
                        printf("%8.1f   MULTIPLE asks %s\n", ms(), pn);
                        XFree(pn);
                        if (pairs[i] == utf8 || pairs[i] == XA_STRING)
                            XChangeProperty(d, r->requestor, pairs[i + 1], pairs[i], 8,
                                PropModeReplace, (const unsigned char*)text, strlen(text));
                        else if (pairs[i] == targets) {
                            Atom list[] = { targets, multiple, timestamp, save, utf8, XA_STRING };
                            XChangeProperty(d, r->requestor, pairs[i + 1], XA_ATOM, 32,
                                PropModeReplace, (unsigned char*)list, 6);
                        } else
                            pairs[i + 1] = None;
                    }
                    XChangeProperty(
                        d, r->requestor, r->property, type, 32, PropModeReplace, data, count);
                    XFree(data);
                    n.property = r->property;
                } else if (owned && r->selection == clipboard) {
                    if (r->target == targets) {
                        Atom list[] = { targets, multiple, timestamp, save, utf8, XA_STRING };
                        XChangeProperty(d, r->requestor, p, XA_ATOM, 32, PropModeReplace,
                            (unsigned char*)list, 6);
                        n.property = p;
                    } else if (r->target == utf8 || r->target == XA_STRING) {
                        XChangeProperty(d, r->requestor, p, r->target, 8, PropModeReplace,
                            (const unsigned char*)text, strlen(text));
                        n.property = p;
                    } else if (r->target == timestamp) {
                        long s = stamp;
                        XChangeProperty(d, r->requestor, p, XA_INTEGER, 32, PropModeReplace,
                            (unsigned char*)&s, 1);
                        n.property = p;
                    }
                }
                XSendEvent(d, r->requestor, False, 0, (XEvent*)&n);
                XFlush(d);
                XFree(tn);
                XFree(sn);
            }
            fflush(stdout);
        }
        printf("%8.1f exit (answered=%d, owned=%d)\n", ms(), answered, owned);
        return 0;
    }
    return 2;
}
