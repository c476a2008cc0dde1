// window-map-timer PROGRAM [ARG...]
//
// Starts PROGRAM and measures how long it takes from the moment before its exec to the moment
// its first top-level window becomes viewable on the X display: mapped, inside a frame the
// window manager has mapped too. Prints one line "<pid> <window id> <microseconds>" when that
// happens, then waits for PROGRAM to end and exits with its status (128 + the signal number when
// a signal ended it). It does not poll: it listens to the X server's structure events, so the
// figure is late only by the delivery of one event (tens of microseconds), and the clock is
// CLOCK_MONOTONIC. The window is known by its _NET_WM_PID, never by its caption.
#include <xcb/xcb.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// How often the wait for the window also checks that the program is still alive.
constexpr int liveCheckMilliseconds = 100;

template <typename Reply>
using ReplyPointer = std::unique_ptr<Reply, decltype(&std::free)>;

std::int64_t nowMicroseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t{now.tv_sec} * 1'000'000 + now.tv_nsec / 1'000;
}

int statusOf(int waitStatus)
{
    if (WIFEXITED(waitStatus)) {
        return WEXITSTATUS(waitStatus);
    }
    return 128 + WTERMSIG(waitStatus);
}

int waitForExit(pid_t pid)
{
    int waitStatus = 0;
    while (waitpid(pid, &waitStatus, 0) < 0) {
        if (errno != EINTR) {
            std::perror("window-map-timer: waitpid");
            return 1;
        }
    }
    return statusOf(waitStatus);
}

class Display {
public:
    Display()
        : connection_(xcb_connect(nullptr, nullptr))
    {
    }
    ~Display() { xcb_disconnect(connection_); }
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    bool isOpen() const { return xcb_connection_has_error(connection_) == 0; }
    xcb_connection_t* connection() const { return connection_; }
    xcb_window_t root() const { return xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root; }

    xcb_atom_t atom(const char* name, std::uint16_t length) const
    {
        ReplyPointer<xcb_intern_atom_reply_t> reply(
            xcb_intern_atom_reply(connection_, xcb_intern_atom(connection_, 0, length, name), nullptr),
            &std::free);
        return reply ? reply->atom : xcb_atom_t{XCB_NONE};
    }

    bool listen(xcb_window_t window, std::uint32_t mask) const
    {
        const std::uint32_t values[] = {mask};
        xcb_generic_error_t* error = xcb_request_check(
            connection_, xcb_change_window_attributes_checked(connection_, window, XCB_CW_EVENT_MASK, values));
        std::free(error);
        return error == nullptr;
    }

    bool isViewable(xcb_window_t window) const
    {
        ReplyPointer<xcb_get_window_attributes_reply_t> reply(
            xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, window), nullptr),
            &std::free);
        return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    }

    bool belongsTo(xcb_window_t window, xcb_atom_t pidAtom, pid_t pid) const
    {
        ReplyPointer<xcb_get_property_reply_t> reply(
            xcb_get_property_reply(
                connection_, xcb_get_property(connection_, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr),
            &std::free);
        if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 4) {
            return false;
        }
        const auto* value = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
        return *value == static_cast<std::uint32_t>(pid);
    }

private:
    xcb_connection_t* connection_;
};

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 2) {
        std::fputs("usage: window-map-timer PROGRAM [ARG...]\n", stderr);
        return 2;
    }
    Display display;
    if (!display.isOpen()) {
        std::fputs("window-map-timer: cannot open the display\n", stderr);
        return 1;
    }
    const xcb_atom_t pidAtom = display.atom("_NET_WM_PID", 11);
    // Every window created on the root, and every frame mapped there, is reported to us.
    if (pidAtom == XCB_NONE || !display.listen(display.root(), XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY)) {
        std::fputs("window-map-timer: cannot watch the root window\n", stderr);
        return 1;
    }
    const int displayFd = xcb_get_file_descriptor(display.connection());
    fcntl(displayFd, F_SETFD, FD_CLOEXEC);

    pid_t pid = 0;
    const std::int64_t start = nowMicroseconds();
    const int spawnError = posix_spawnp(&pid, argv[1], nullptr, nullptr, argv + 1, environ);
    if (spawnError != 0) {
        errno = spawnError;
        std::perror("window-map-timer: cannot start the program");
        return 127;
    }

    // Top-level windows seen so far; the program's is the one that becomes viewable with its pid.
    std::vector<xcb_window_t> candidates;
    std::int64_t mapped = -1;
    xcb_window_t window = XCB_NONE;
    while (mapped < 0) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(display.connection())) {
            const std::int64_t received = nowMicroseconds();
            const auto type = event->response_type & 0x7f;
            if (type == XCB_CREATE_NOTIFY) {
                const xcb_window_t created = reinterpret_cast<xcb_create_notify_event_t*>(event)->window;
                // Its own map inside a frame is reported only to those who listen to it.
                if (display.listen(created, XCB_EVENT_MASK_STRUCTURE_NOTIFY)) {
                    candidates.push_back(created);
                }
            }
            const bool mayHaveBecomeViewable = type == XCB_CREATE_NOTIFY || type == XCB_MAP_NOTIFY;
            for (const xcb_window_t candidate : candidates) {
                if (mapped < 0 && mayHaveBecomeViewable && display.isViewable(candidate) &&
                    display.belongsTo(candidate, pidAtom, pid)) {
                    mapped = received;
                    window = candidate;
                }
            }
            std::free(event);
        }
        if (mapped >= 0) {
            break;
        }
        if (xcb_connection_has_error(display.connection()) != 0) {
            std::fputs("window-map-timer: lost the display\n", stderr);
            return 1;
        }
        int waitStatus = 0;
        if (waitpid(pid, &waitStatus, WNOHANG) == pid) {
            std::fprintf(stderr, "window-map-timer: the program ended with status %d before showing a window\n",
                         statusOf(waitStatus));
            return 1;
        }
        pollfd readable{displayFd, POLLIN, 0};
        poll(&readable, 1, liveCheckMilliseconds);
    }
    std::printf("%d 0x%x %lld\n", static_cast<int>(pid), static_cast<unsigned>(window),
                static_cast<long long>(mapped - start));
    std::fflush(stdout);
    return waitForExit(pid);
}
