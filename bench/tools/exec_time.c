/* Runs a program and tells how long it took from exec to its exit, in milliseconds, with
 * its output thrown away: the whole start-up and ending of a short headless run.
 * Usage: exec_time PROGRAM [ARGS...]   prints "MS STATUS" */
#include <fcntl.h>
#include <stdio.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double seconds(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: exec_time PROGRAM [ARGS...]\n");
    return 2;
  }
  const double start = seconds();
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    execv(argv[1], argv + 1);
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  const double ms = (seconds() - start) * 1000.0;
  printf("%.3f %d\n", ms, WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  return 0;
}
