// SPDX-License-Identifier: MIT
// What the Wine trials ask of Windows itself about Cartivo's windows and its installer's boxes.
//   probe.exe frame TITLE   the style of the top-level window TITLE and whether it has the
//                           minimise box: "style 0x..., minimise-box yes|no"
//   probe.exe taskbar TITLE what a click on the window's task-bar button sends: SC_RESTORE when
//                           it is minimised, else SC_MINIMIZE once it is in front; then waits
//                           (10 s at most) and prints "minimised" or "restored"
//   probe.exe box OK|CANCEL waits (30 s at most) for a message box, prints its title and texts
//                           one a line, and answers it with that button
// Its exit status is 0 when it did what was asked.
#include <windows.h>

#include <stdio.h>
#include <string.h>

static void print_text(HWND window)
{
    wchar_t text[1024];
    char utf8[4096];
    if (GetWindowTextW(window, text, 1024) <= 0)
        return;
    if (WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof utf8, NULL, NULL) > 0)
        printf("%s\n", utf8);
}

static BOOL CALLBACK print_child(HWND child, LPARAM unused)
{
    (void)unused;
    print_text(child);
    return TRUE;
}

static HWND box_found;

static BOOL CALLBACK find_box(HWND window, LPARAM unused)
{
    (void)unused;
    char class_name[16];
    if (IsWindowVisible(window) && GetClassNameA(window, class_name, sizeof class_name)
        && strcmp(class_name, "#32770") == 0) {
        box_found = window;
        return FALSE;
    }
    return TRUE;
}

int main(int argc, char** argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: probe.exe frame|taskbar TITLE | box OK|CANCEL\n");
        return 2;
    }
    if (strcmp(argv[1], "box") == 0) {
        for (int tries = 0; tries < 300 && !box_found; ++tries) {
            EnumWindows(find_box, 0);
            if (!box_found)
                Sleep(100);
        }
        if (!box_found) {
            fprintf(stderr, "probe: no message box\n");
            return 1;
        }
        print_text(box_found);
        EnumChildWindows(box_found, print_child, 0);
        fflush(stdout);
        WPARAM button = strcmp(argv[2], "OK") == 0 ? IDOK : IDCANCEL;
        PostMessageW(box_found, WM_COMMAND, button, 0);
        return 0;
    }
    HWND window = FindWindowA(NULL, argv[2]);
    if (!window) {
        fprintf(stderr, "probe: no window %s\n", argv[2]);
        return 1;
    }
    if (strcmp(argv[1], "frame") == 0) {
        LONG style = GetWindowLongW(window, GWL_STYLE);
        printf("style 0x%08lx, minimise-box %s\n", (unsigned long)style,
            (style & WS_MINIMIZEBOX) ? "yes" : "no");
        return 0;
    }
    if (strcmp(argv[1], "taskbar") == 0) {
        BOOL was_minimised = IsIconic(window);
        if (was_minimised) {
            SendMessageW(window, WM_SYSCOMMAND, SC_RESTORE, 0);
        } else {
            SetForegroundWindow(window);
            SendMessageW(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        }
        for (int tries = 0; tries < 100 && IsIconic(window) == was_minimised; ++tries)
            Sleep(100);
        if (IsIconic(window) == was_minimised) {
            fprintf(stderr, "probe: the window stayed %s\n", was_minimised ? "minimised" : "up");
            return 1;
        }
        printf("%s\n", was_minimised ? "restored" : "minimised");
        return 0;
    }
    fprintf(stderr, "probe: %s?\n", argv[1]);
    return 2;
}
