#pragma once
// How many threads long work runs on.

namespace tsp {

// `asked` threads, or one per core when asked is 0 or less. In a web page
// always one: the page's own, since the programs there start no others.
int WorkerThreads(int asked);

}  // namespace tsp
