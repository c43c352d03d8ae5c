// SPDX-License-Identifier: GPL-3.0-or-later
// Opens COUNT top-level windows on the X display in DISPLAY, spread over
// PROGRAMS processes as that many programs would own them: each process has
// its own WM_CLASS ("program7", "Program7") and _NET_WM_PID, and names its
// windows as the switcher benchmark does ("Notes 12 — Program 7"). Writes
// "ready" once every window is mapped, then waits; the processes end with
// it (SIGTERM).
//
//   orv-program-windows COUNT PROGRAMS
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

namespace {

// Blocks for one server round trip per call. An atom that doesn't exist yet is created
// (only_if_exists is 0), and a failed request yields XCB_ATOM_NONE. The reply is malloc'ed by xcb,
// hence free().
xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, uint16_t(std::char_traits<char>::length(name)), name),
        nullptr);
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return found;
}

// Format 8 makes the length a byte count, so text may hold zero bytes, which WM_CLASS needs.
void setText(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
             xcb_atom_t type, const std::string& text) {
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, property, type, 8,
                        uint32_t(text.size()), text.data());
}

// One program's windows, open until the connection or the process ends.
[[noreturn]] void runProgram(int program, int first, int count) {
    static const char* const words[] = {"Report", "Notes", "Inbox", "Terminal", "Draft"};
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    // xcb_connect returns a connection object even on failure, so the error state has to be asked
    // for. _exit leaves the forked child without running the parent's exit handlers or flushing
    // inherited stdio buffers.
    if (xcb_connection_has_error(connection))
        _exit(1);
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_atom_t netWmName = atom(connection, "_NET_WM_NAME");
    const xcb_atom_t netWmPid = atom(connection, "_NET_WM_PID");
    const xcb_atom_t utf8 = atom(connection, "UTF8_STRING");
    const std::string name = "program" + std::to_string(program);
    const std::string className = "Program" + std::to_string(program);
    // Two strings, each ended by its own zero byte: program 7 gives "program7\0Program7\0", 18
    // bytes. Appending the zeros as chars keeps them in the string's size.
    const std::string wmClass = name + '\0' + className + '\0';
    const uint32_t pid = uint32_t(getpid());
    for (int i = first; i < first + count; ++i) {
        const xcb_window_t window = xcb_generate_id(connection);
        const uint32_t values[] = {screen->white_pixel};
        // The index is global, so programs don't stack their windows on the same spots: window 45
        // lands at x 50, y 225. Positions repeat after 120 windows.
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root,
                          int16_t(10 * (i % 40)), int16_t(5 * (i % 60)), 400, 300, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL,
                          values);
        const std::string title =
            std::string(words[i % 5]) + ' ' + std::to_string(i) + " \u2014 " + className;
        setText(connection, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, title);
        setText(connection, window, netWmName, utf8, title);
        setText(connection, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, wmClass);
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, netWmPid, XCB_ATOM_CARDINAL,
                            32, 1, &pid);
        xcb_map_window(connection, window);
    }
    // Waiting for any reply flushes the queued requests and proves the server has handled them
    // all, map requests included. Without it, "mapped" could go out while they still sat in the
    // buffer.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    std::puts("mapped");
    // Stdout is a pipe here and so fully buffered; unflushed, the line would stay in this process
    // while it waits below.
    std::fflush(stdout);
    while (xcb_generic_event_t* event = xcb_wait_for_event(connection))
        std::free(event);
    _exit(0);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: orv-program-windows COUNT PROGRAMS\n");
        return 2;
    }
    const int count = std::atoi(argv[1]);
    const int programs = std::atoi(argv[2]);
    if (count < 1 || programs < 1 || programs > count) {
        std::fprintf(stderr, "orv-program-windows: 1 <= PROGRAMS <= COUNT\n");
        return 2;
    }
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return 1;
    const pid_t parent = getpid();
    for (int program = 0; program < programs; ++program) {
        // Contiguous shares that cover every index once: 10 windows over 3 programs give 0–2, 3–5
        // and 6–9.
        const int first = count * program / programs;
        const int last = count * (program + 1) / programs;
        if (fork() == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            // A parent that died before prctl took effect sends no signal, but the child has been
            // reparented by then, so its parent's pid differs.
            if (getppid() != parent)
                _exit(0);
            dup2(pipeEnds[1], STDOUT_FILENO);
            runProgram(program, first, last - first);
        }
    }
    // The parent's own write end would keep the pipe from ever reaching end of file.
    close(pipeEnds[1]);
    // One line from each program once its windows are mapped.
    FILE* reports = fdopen(pipeEnds[0], "r");
    char line[32];
    for (int mapped = 0; mapped < programs; ++mapped) {
        if (!std::fgets(line, sizeof line, reports)) {
            std::fprintf(stderr, "orv-program-windows: a program ended early\n");
            return 1;
        }
    }
    std::puts("ready");
    std::fflush(stdout);
    // Sleeps until a signal ends the process, whose death then sends SIGTERM to each child.
    pause();
    return 0;
}
