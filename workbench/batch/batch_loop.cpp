#include "workbench/batch/batch_loop.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "common/solutions_file.h"
#include "platform/platform.h"
#include "workbench/frame/top_ten.h"
#include "workbench/frame/workbench_state.h"

namespace tsp {
namespace {

// Runs prepared and computed together: large enough that starting the
// threads costs nothing next to the runs, small enough to keep the memory
// of the tours low.
constexpr std::size_t kBlockRuns = 4096;
constexpr auto kPollInterval = std::chrono::milliseconds(50);

struct Job {
  std::int64_t run = 0;
  StartKind start = StartKind::Random;
  bool shuffled = false;  // the start tour is drawn by the worker
  Tour tour;
  Descent descent;
  bool done = false;
};

// The start tours of the next block, read from the solutions file in run
// order. The switch run starts from the final tour of the run before it, so
// it only opens a block; a bad tour ends the block before its run.
std::vector<Job> PrepareBlock(WorkbenchState& s, std::int64_t first, std::int64_t last,
                              std::optional<BadTour>& bad_tour) {
  std::vector<Job> jobs;
  for (std::int64_t run = first; run <= last; ++run) {
    Job job;
    job.run = run;
    if (s.random_start) {
      job.shuffled = true;
    } else {
      try {
        if (AtEndOfTours(*s.solutions_in)) {
          if (!jobs.empty()) break;
          SwitchToRandomStarts(s);
          job.start = StartKind::Switch;
          job.tour = s.tour;  // what the interactive program starts from, too
          // 2-OPT shuffles every start tour; here that is a random start.
          job.shuffled = s.variant.shuffle_every_run;
        } else {
          job.start = StartKind::File;
          job.tour = IdentityTour(kWorkbenchNodes);
          ReadCheckedTourLineBound(*s.solutions_in, job.tour, s.n);
        }
      } catch (const BadTour& e) {
        bad_tour = e;
        break;
      }
    }
    jobs.push_back(std::move(job));
  }
  return jobs;
}

// What the threads of one block share.
struct BlockWork {
  BlockWork(std::vector<Job>& j, const WorkbenchState& state, std::uint64_t sd, bool first)
      : jobs(j), s(state), seed(sd), first_block(first) {}
  std::vector<Job>& jobs;
  const WorkbenchState& s;
  std::uint64_t seed;
  bool first_block;
  std::atomic<std::size_t> next{0};
  std::atomic<std::int64_t> done{0};
  std::atomic<std::int64_t> best{std::numeric_limits<std::int64_t>::max()};
  std::atomic<bool> stop{false};
  std::mutex mutex;
  std::condition_variable finished;
  int running = 0;
};

// Takes the next job of the block and computes its descent; false when
// none is left or the block is stopped.
bool WorkOnNextJob(BlockWork& w, ImprovementStep& step) {
  // A stop leaves the runs in progress to finish; the very first run of
  // the batch is always made, so the report has a best tour.
  if (w.stop.load() && !(w.first_block && w.next.load() == 0)) return false;
  const std::size_t i = w.next.fetch_add(1);
  if (i >= w.jobs.size()) return false;
  Job& job = w.jobs[i];
  if (job.shuffled) {
    job.tour = IdentityTour(kWorkbenchNodes);
    RandomReal random(RandomReal::StreamSeed(w.seed, static_cast<std::uint64_t>(job.run)));
    ShuffleTour(job.tour, w.s.n, random);
  }
  job.descent = Descend(step, w.s.problem.matrix, job.tour, w.s.n, nullptr, {});
  std::int64_t best = w.best.load();
  while (job.descent.cost < best && !w.best.compare_exchange_weak(best, job.descent.cost)) {
  }
  job.done = true;
  w.done.fetch_add(1);
  return true;
}

void Work(BlockWork& w) {
  const std::unique_ptr<ImprovementStep> step = w.s.variant.make_step(w.s.problem.matrix, w.s.n);
  while (WorkOnNextJob(w, *step)) {
  }
  std::lock_guard<std::mutex> lock(w.mutex);
  --w.running;
  w.finished.notify_all();
}

// What the caller does between looks at the work: an interrupt stops the
// block, the listener hears the progress.
void LookIn(Platform& platform, BlockWork& w, std::int64_t done_before, std::int64_t best_before,
            const BatchListener& listener) {
  if (platform.InterruptRequested()) w.stop = true;
  if (listener.progress) listener.progress(done_before + w.done.load(), std::min(best_before, w.best.load()));
}

// One thread: the caller's own, looking in between runs at the pace the
// threads are looked in on.
void WorkHere(Platform& platform, BlockWork& w, std::int64_t done_before, std::int64_t best_before,
              const BatchListener& listener) {
  const std::unique_ptr<ImprovementStep> step = w.s.variant.make_step(w.s.problem.matrix, w.s.n);
  auto last_look = std::chrono::steady_clock::now();
  while (WorkOnNextJob(w, *step)) {
    platform.Yield();
    if (std::chrono::steady_clock::now() - last_look < kPollInterval) continue;
    LookIn(platform, w, done_before, best_before, listener);
    last_look = std::chrono::steady_clock::now();
  }
  LookIn(platform, w, done_before, best_before, listener);
}

// Computes the block's descents on `threads` threads (with one, on the
// calling thread); returns how many jobs from the front are done.
std::size_t ComputeBlock(Platform& platform, BlockWork& w, int threads, std::int64_t done_before,
                         std::int64_t& best_before, const BatchListener& listener) {
  const int count = std::max(1, std::min<int>(threads, static_cast<int>(w.jobs.size())));
  if (count == 1) {
    WorkHere(platform, w, done_before, best_before, listener);
  } else {
    w.running = count;
    std::vector<std::thread> pool;
    pool.reserve(static_cast<std::size_t>(count));
    for (int t = 0; t < count; ++t) pool.emplace_back(Work, std::ref(w));
    {
      std::unique_lock<std::mutex> lock(w.mutex);
      while (w.running > 0) {
        w.finished.wait_for(lock, kPollInterval);
        lock.unlock();
        LookIn(platform, w, done_before, best_before, listener);
        lock.lock();
      }
    }
    for (std::thread& t : pool) t.join();
  }
  best_before = std::min(best_before, w.best.load());
  std::size_t done = 0;
  while (done < w.jobs.size() && w.jobs[done].done) ++done;
  return done;
}

// The run's lines and its place on the TOP TEN storage, as TourRun and the
// run loop give them.
void LogRun(WorkbenchState& s, Job& job, const BatchListener& listener) {
  s.run_counter = job.run;
  s.tour = std::move(job.tour);
  s.move_count = job.descent.move_count;
  WriteRunLines(s, job.descent.cost);
  s.top_ten.slots[0] = TopTenSlot{job.run, static_cast<double>(job.descent.cost)};
  RankNewest(s.top_ten, {});
  if (listener.logged) listener.logged(RunRecord{job.run, job.start, job.descent});
}

}  // namespace

const char* StartKindName(StartKind kind) {
  switch (kind) {
    case StartKind::File:
      return "file";
    case StartKind::Switch:
      return "switch";
    case StartKind::Random:
      break;
  }
  return "random";
}

std::int64_t BatchLoop(Platform& platform, WorkbenchState& s, const BatchSettings& settings,
                       const BatchListener& listener) {
  EmptyTopTen(s.top_ten);
  std::int64_t made = 0;
  std::int64_t best = std::numeric_limits<std::int64_t>::max();
  while (made < settings.runs) {
    if (made > 0 && platform.InterruptRequested()) break;
    std::optional<BadTour> bad_tour;
    const std::int64_t last = std::min<std::int64_t>(settings.runs, made + static_cast<std::int64_t>(kBlockRuns));
    std::vector<Job> jobs = PrepareBlock(s, made + 1, last, bad_tour);
    BlockWork work(jobs, s, settings.seed, made == 0);
    const std::size_t done = jobs.empty() ? 0 : ComputeBlock(platform, work, settings.threads, made, best, listener);
    for (std::size_t i = 0; i < done; ++i) LogRun(s, jobs[i], listener);
    made += static_cast<std::int64_t>(done);
    if (bad_tour && done == jobs.size()) throw *bad_tour;
    if (done < jobs.size() || jobs.empty()) break;
  }
  return made;
}

}  // namespace tsp
