// Loaded into the window game by bench/start_bench.sh (LD_PRELOAD), so any build of the
// game can be timed the same way: writes the wall-clock moment of the first frame
// shown (the first SDL_GL_SwapWindow), the processor time spent by then (all the
// process's threads, and the thread that showed it), and, at exit, the process's peak
// memory (VmHWM) to the file FTS_START_PROBE_OUT names.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

bool shown = false;

void Append(const char* line) {
  const char* path = std::getenv("FTS_START_PROBE_OUT");
  if (!path) return;
  if (std::FILE* f = std::fopen(path, "a")) {
    std::fputs(line, f);
    std::fclose(f);
  }
}

__attribute__((destructor)) void AtExit() {
  std::FILE* status = std::fopen("/proc/self/status", "r");
  if (!status) return;
  char line[256];
  while (std::fgets(line, sizeof line, status)) {
    long kb = 0;
    if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1) {
      char out[64];
      std::snprintf(out, sizeof out, "peak memory: %.1f MB\n", static_cast<double>(kb) / 1024.0);
      Append(out);
    }
  }
  std::fclose(status);
}

}  // namespace

struct SDL_Window;

extern "C" void SDL_GL_SwapWindow(SDL_Window* window) {
  using Swap = void (*)(SDL_Window*);
  static Swap real = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
  if (real) real(window);
  if (shown) return;
  shown = true;
  timespec now{}, process{}, thread{};
  clock_gettime(CLOCK_REALTIME, &now);
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &process);
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &thread);
  const auto ms = [](const timespec& t) {
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
  };
  char out[128];
  std::snprintf(out, sizeof out, "first frame at %lld.%09ld\nprocessor time by then: %.1f ms, its thread %.1f ms\n",
                static_cast<long long>(now.tv_sec), now.tv_nsec, ms(process), ms(thread));
  Append(out);
}
