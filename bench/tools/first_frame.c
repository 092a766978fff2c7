/* Starts a program on the X display and tells how long it took from exec to the first
 * picture it put into a window (the first damage the X server reports on any window it
 * created), and its peak memory a few seconds later.
 * Usage: first_frame SECONDS PROGRAM [ARGS...]   prints "FIRST_MS PEAK_KB" */
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double seconds(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

static long peakKb(pid_t pid) {
  char path[64], line[256];
  long kb = -1;
  snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
  FILE* f = fopen(path, "r");
  if (!f) return -1;
  while (fgets(line, sizeof line, f)) {
    if (strncmp(line, "VmHWM:", 6) == 0) kb = atol(line + 6);
  }
  fclose(f);
  return kb;
}

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: first_frame SECONDS PROGRAM [ARGS...]\n");
    return 2;
  }
  const double settle = atof(argv[1]);
  Display* d = XOpenDisplay(NULL);
  int damageEvent, damageError;
  if (!d || !XDamageQueryExtension(d, &damageEvent, &damageError)) {
    fprintf(stderr, "first_frame: no X display with the DAMAGE extension\n");
    return 2;
  }
  XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
  XSync(d, False);
  const double start = seconds();
  const pid_t pid = fork();
  if (pid == 0) {
    execvp(argv[2], argv + 2);
    _exit(127);
  }
  double first = -1;
  while (first < 0 && seconds() - start < 20) {
    if (!XPending(d)) {
      usleep(200);
      int status;
      if (waitpid(pid, &status, WNOHANG) == pid) break;
      continue;
    }
    XEvent e;
    XNextEvent(d, &e);
    if (e.type == CreateNotify) {
      XDamageCreate(d, e.xcreatewindow.window, XDamageReportNonEmpty);
      XFlush(d);
    } else if (e.type == damageEvent + XDamageNotify) {
      first = seconds() - start;
    }
  }
  const double until = start + settle;
  while (seconds() < until) usleep(10000);
  const long kb = peakKb(pid);
  kill(pid, SIGKILL);
  waitpid(pid, NULL, 0);
  if (first < 0) {
    fprintf(stderr, "first_frame: no picture was shown\n");
    return 1;
  }
  printf("%.1f %ld\n", first * 1000, kb);
  return 0;
}
