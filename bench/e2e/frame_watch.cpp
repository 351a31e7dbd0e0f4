// Counts the frames a window shows on the X screen: every time the window's
// contents are damaged, its pixels are read back and compared with the last
// frame's, and only a change counts. Damage that lands within a couple of
// milliseconds of the previous one is the same frame drawn in pieces.
//
//   frame_watch WINDOW SECONDS
//
// Prints one JSON line: frames, seconds, fps, the longest gap between two
// frames in ms (the start and the end of the window count as frames), and
// how many gaps were longer than 70 ms.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double ms_between(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// The window's pixels through shared memory; the copy of the last frame.
struct Snapshot {
    Display* display;
    Window window;
    XImage* image = nullptr;
    XShmSegmentInfo shm{};
    std::vector<char> last;

    Snapshot(Display* d, Window w, int width, int height) : display(d), window(w) {
        XWindowAttributes attributes{};
        XGetWindowAttributes(display, window, &attributes);
        image = XShmCreateImage(display, attributes.visual, static_cast<unsigned>(attributes.depth),
                                ZPixmap, nullptr, &shm, static_cast<unsigned>(width),
                                static_cast<unsigned>(height));
        shm.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(image->bytes_per_line) * height,
                           IPC_CREAT | 0600);
        shm.shmaddr = image->data = static_cast<char*>(shmat(shm.shmid, nullptr, 0));
        shm.readOnly = False;
        XShmAttach(display, &shm);
        XSync(display, False);
        shmctl(shm.shmid, IPC_RMID, nullptr);
    }
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;
    ~Snapshot() {
        XShmDetach(display, &shm);
        XDestroyImage(image);
        shmdt(shm.shmaddr);
    }

    // Whether the window shows something else than at the last call.
    bool changed() {
        if (XShmGetImage(display, window, image, 0, 0, AllPlanes) == False) {
            return false;
        }
        const size_t size = static_cast<size_t>(image->bytes_per_line) * image->height;
        if (last.size() == size && std::memcmp(last.data(), image->data, size) == 0) {
            return false;
        }
        last.assign(image->data, image->data + size);
        return true;
    }
};

// Counts frames for `seconds` and prints the figures.
void watch(Display* display, Window window, double seconds, int damage_event) {
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, window, &attributes);
    Snapshot snapshot(display, window, attributes.width, attributes.height);
    snapshot.changed();
    const Damage damage = XDamageCreate(display, window, XDamageReportNonEmpty);

    constexpr double k_same_frame_ms = 2.0;
    constexpr double k_long_gap_ms = 70.0;
    const auto begin = Clock::now();
    const auto end =
        begin + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    std::vector<Clock::time_point> frames{begin};
    auto last_damage = begin - std::chrono::seconds(1);
    pollfd fd{ConnectionNumber(display), POLLIN, 0};
    while (Clock::now() < end) {
        if (XPending(display) == 0) {
            const int wait = static_cast<int>(std::max(1.0, ms_between(Clock::now(), end)));
            poll(&fd, 1, wait);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != damage_event + XDamageNotify) {
            continue;
        }
        XDamageSubtract(display, damage, None, None);
        const auto now = Clock::now();
        const bool same_frame = ms_between(last_damage, now) < k_same_frame_ms;
        last_damage = now;
        if (snapshot.changed() && !same_frame) {
            frames.push_back(now);
        }
    }
    const auto stop = Clock::now();
    frames.push_back(stop);
    double longest = 0;
    int long_gaps = 0;
    for (size_t i = 1; i < frames.size(); ++i) {
        const double gap = ms_between(frames[i - 1], frames[i]);
        longest = std::max(longest, gap);
        long_gaps += gap > k_long_gap_ms ? 1 : 0;
    }
    const double elapsed = ms_between(begin, stop) / 1000;
    const auto shown = frames.size() - 2;
    std::printf(
        "{\"frames\": %zu, \"seconds\": %.3f, \"fps\": %.2f, \"max_gap_ms\": %.1f, "
        "\"gaps_over_70ms\": %d}\n",
        shown, elapsed, static_cast<double>(shown) / elapsed, longest, long_gaps);
    XDamageDestroy(display, damage);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: frame_watch WINDOW SECONDS\n");
        return 2;
    }
    const Window window = std::strtoul(argv[1], nullptr, 0);
    const double seconds = std::atof(argv[2]);
    Display* display = XOpenDisplay(nullptr);
    int damage_event = 0;
    int damage_error = 0;
    if (display == nullptr || XDamageQueryExtension(display, &damage_event, &damage_error) == 0 ||
        XShmQueryExtension(display) == False) {
        std::fprintf(stderr, "frame_watch: no display with the Damage and MIT-SHM extensions\n");
        return 1;
    }
    watch(display, window, seconds, damage_event);
    XCloseDisplay(display);
    return 0;
}
