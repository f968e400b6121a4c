#include "platform/worker_threads.h"

#include <algorithm>
#include <thread>

namespace tsp {

int WorkerThreads(int asked) {
#ifdef __EMSCRIPTEN__
  (void)asked;
  return 1;
#else
  return asked > 0 ? asked : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
#endif
}

}  // namespace tsp
