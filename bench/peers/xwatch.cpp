// Part of the side-by-side launch benchmark (bench/launch_peers.sh).
// Launch an X11 program and watch its window: time from launch until a top-level window whose title
// contains NAME is viewable, and until the window shows at least DARK_MIN dark pixels (text drawn).
// Then waits until the dark count is stable for STABLE_S seconds, reads the program's peak RSS (VmHWM)
// from /proc/<_NET_WM_PID or child>/status, saves a PPM of the window, and ends the program
// (SIGTERM to the process group it started, then SIGKILL).
// usage: xwatch NAME DARK_MIN TIMEOUT_S STABLE_S OUT.ppm -- CMD [ARGS...]
// prints: map_ms text_ms dark_at_text dark_final hwm_MiB rss_MiB and a timeline of dark counts to stderr.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <algorithm>
static double nowMs() { return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count(); }
static Display *dpy;
static std::string title(Window w) {
    Atom net = XInternAtom(dpy, "_NET_WM_NAME", False), utf8 = XInternAtom(dpy, "UTF8_STRING", False);
    Atom type; int fmt; unsigned long n, after; unsigned char *data = nullptr; std::string s;
    if (XGetWindowProperty(dpy, w, net, 0, 1024, False, utf8, &type, &fmt, &n, &after, &data) == Success && data) { s = (char *)data; XFree(data); }
    if (s.empty()) { char *nm = nullptr; if (XFetchName(dpy, w, &nm) && nm) { s = nm; XFree(nm); } }
    return s;
}
static long wmPid(Window w) {
    Atom a = XInternAtom(dpy, "_NET_WM_PID", False); Atom type; int fmt; unsigned long n, after; unsigned char *data = nullptr; long pid = 0;
    if (XGetWindowProperty(dpy, w, a, 0, 1, False, XA_CARDINAL, &type, &fmt, &n, &after, &data) == Success && data) { if (n) pid = *(long *)data; XFree(data); }
    return pid;
}
static Window find(Window root, const char *name, int depth) {
    Window r, p, *kids = nullptr; unsigned int nk = 0; Window found = 0;
    if (!XQueryTree(dpy, root, &r, &p, &kids, &nk)) return 0;
    for (unsigned i = 0; i < nk && !found; ++i) {
        XWindowAttributes wa;
        if (!XGetWindowAttributes(dpy, kids[i], &wa) || wa.map_state != IsViewable) continue;
        if (title(kids[i]).find(name) != std::string::npos && wa.width > 100) found = kids[i];
        else if (depth > 0) found = find(kids[i], name, depth - 1);
    }
    if (kids) XFree(kids);
    return found;
}
static int errh(Display *, XErrorEvent *) { return 0; }
static long dark(Window w, const char *ppm) {
    XWindowAttributes wa; if (!XGetWindowAttributes(dpy, w, &wa)) return -1;
    XImage *im = XGetImage(dpy, w, 0, 0, wa.width, wa.height, AllPlanes, ZPixmap);
    if (!im) return -1;
    long n = 0; FILE *f = ppm ? fopen(ppm, "wb") : nullptr;
    if (f) fprintf(f, "P6\n%d %d\n255\n", wa.width, wa.height);
    for (int y = 0; y < wa.height; ++y) for (int x = 0; x < wa.width; ++x) {
        unsigned long px = XGetPixel(im, x, y);
        int r = (px >> 16) & 255, g = (px >> 8) & 255, b = px & 255;
        if (r + g + b < 3 * 110) ++n;
        if (f) { unsigned char c[3] = {(unsigned char)r, (unsigned char)g, (unsigned char)b}; fwrite(c, 1, 3, f); }
    }
    if (f) fclose(f);
    XDestroyImage(im);
    return n;
}
static double statusMiB(long pid, const char *key) {
    char path[64]; snprintf(path, sizeof path, "/proc/%ld/status", pid);
    FILE *f = fopen(path, "r"); if (!f) return -1; char line[256]; double v = -1;
    while (fgets(line, sizeof line, f)) if (!strncmp(line, key, strlen(key))) { v = atof(line + strlen(key) + 1) / 1024.0; break; }
    fclose(f); return v;
}
int main(int argc, char **argv) {
    if (argc < 8 || strcmp(argv[6], "--")) { fprintf(stderr, "usage: xwatch NAME DARK_MIN TIMEOUT_S STABLE_S OUT.ppm -- CMD [ARGS...]\n"); return 2; }
    const char *name = argv[1]; long darkMin = atol(argv[2]); double timeout = atof(argv[3]) * 1000, stable = atof(argv[4]) * 1000; const char *ppm = argv[5];
    dpy = XOpenDisplay(nullptr); if (!dpy) { fprintf(stderr, "no display\n"); return 1; }
    XSetErrorHandler(errh);
    double t0 = nowMs();
    pid_t child = fork();
    if (child == 0) { setpgid(0, 0); execvp(argv[7], argv + 7); _exit(127); }
    setpgid(child, child);
    Window w = 0; double tMap = -1, tText = -1, tLastChange = 0; long dText = -1, last = -1, pid = child, ref = -1;
    std::vector<std::pair<double, long>> samples;
    while (nowMs() - t0 < timeout) {
        usleep(10000);
        int st; if (waitpid(child, &st, WNOHANG) == child) { fprintf(stderr, "child exited\n"); child = 0; }
        if (!w) { w = find(DefaultRootWindow(dpy), name, 2); if (!w) continue; tMap = nowMs() - t0; long p = wmPid(w); if (p) pid = p; }
        long d = dark(w, nullptr);
        double t = nowMs() - t0;
        if (d < 0) { w = 0; continue; }
        samples.push_back({t, d});
        if (last < 0 || labs(d - last) > 60) fprintf(stderr, "  t=%.0f dark=%ld\n", t, d);
        last = d;
        long tol = ref < 0 ? 0 : std::max(150L, ref / 50);
        if (ref < 0 || labs(d - ref) > tol) { ref = d; tLastChange = t; }
        if (d >= darkMin && t - tLastChange > stable) break;
    }
    // the text is "shown" from the first sample after which every sample stays within tolerance of the final count
    if (!samples.empty()) {
        long fin = samples.back().second, tol = std::max(150L, fin / 50);
        size_t k = samples.size();
        while (k > 0 && labs(samples[k - 1].second - fin) <= tol) --k;
        if (k < samples.size() && fin >= darkMin) { tText = samples[k].first; dText = samples[k].second; }
    }
    double hwm = statusMiB(pid, "VmHWM:"), rss = statusMiB(pid, "VmRSS:");
    long dFinal = w ? dark(w, ppm) : -1;
    printf("map_ms=%.0f\ttext_ms=%.0f\tdark_at_text=%ld\tdark_final=%ld\tpeak_MiB=%.0f\trss_MiB=%.0f\tpid=%ld\n", tMap, tText, dText, dFinal, hwm, rss, pid);
    if (child) { kill(-child, SIGTERM); usleep(300000); kill(-child, SIGKILL); waitpid(child, nullptr, 0); }
    if (pid != child && pid > 0 && kill(pid, 0) == 0) { fprintf(stderr, "window pid %ld outside our group still alive\n", pid); }
    return 0;
}
