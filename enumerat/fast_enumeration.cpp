#include "enumerat/fast_enumeration.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <exception>
#include <limits>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "common/text_writer.h"
#include "enumerat/counter_row.h"
#include "enumerat/subtree_kernel.h"
#include "platform/text_screen.h"
#include "platform/worker_threads.h"

namespace tsp {

CostWidth CostWidthFor(const CostMatrix& d, int n) {
  std::int64_t largest = 0;
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= n; ++j) largest = std::max(largest, std::abs(static_cast<std::int64_t>(d[i][j])));
  }
  const std::int64_t bound = n * largest;
  if (bound <= std::numeric_limits<std::int16_t>::max()) return CostWidth::k16;
  if (bound <= std::numeric_limits<std::int32_t>::max()) return CostWidth::k32;
  return CostWidth::k64;
}

std::uint64_t ToursOfEnumerate(int k) {
  std::uint64_t tours = 1;
  for (int i = 2; i < k; ++i) tours *= static_cast<std::uint64_t>(i);
  return tours;
}

namespace {

// The tree is cut below its top `levels` levels into parts that are
// Enumerate(n - levels) calls, each on an arrangement known in advance:
// the exchanges of the levels above applied to the identity.
struct TreeSplit {
  int levels;
  int root;               // n - levels
  std::uint64_t parts;    // (n - 1)(n - 2)... over the split levels
  std::uint64_t size;     // tours of each part
};

// `part_tours` (0 for none) caps a part's tours: one thread returns to its
// caller between parts, where a web page answers its keys.
TreeSplit SplitTree(int n, std::uint64_t part_tours) {
  TreeSplit s;
  // Enough parts for every thread to the end, none so small that handing
  // it out costs more than costing it.
  s.levels = n >= 12 ? 3 : 2;
  if (part_tours > 0) {
    while (n - s.levels > 3 && ToursOfEnumerate(n - s.levels) > part_tours) ++s.levels;
  }
  s.root = n - s.levels;
  s.parts = 1;
  for (int k = n; k > s.root; --k) s.parts *= static_cast<std::uint64_t>(k - 1);
  s.size = ToursOfEnumerate(s.root);
  return s;
}

// The arrangement at the start of part `index`, from the arrangement at
// the start of the whole enumeration: at level k the part's
// digit q (0..k-2, most significant level first) is Enumerate's q-th
// child, the exchange of positions q + 1 and k (none for q = 0).
Tour16 PartStart(const Tour16& start, int n, const TreeSplit& split, std::uint64_t index) {
  std::array<int, kEnumeratMaxNodes + 1> digit{};
  for (int k = split.root + 1; k <= n; ++k) {
    digit[k] = static_cast<int>(index % static_cast<std::uint64_t>(k - 1));
    index /= static_cast<std::uint64_t>(k - 1);
  }
  Tour16 p = start;
  for (int k = n; k > split.root; --k) {
    if (digit[k] > 0) std::swap(p[digit[k] + 1], p[k]);
  }
  return p;
}

// Keeps the records met; the tour of the last one is the part's record
// tour.
struct RecordSink {
  std::vector<CostedTour> records;
  Tour16 record_tour{};
  void Record(std::uint64_t tour, std::int64_t cost, const Tour16& p) {
    records.push_back({tour, cost});
    record_tour = p;
  }
};

// A worker's sink: keeps up to `limit` lines and notes whether it had to
// drop any.
struct KeptLinesSink : RecordSink {
  std::size_t limit = 0;
  std::vector<CostedTour> lines;
  bool overflowed = false;
  void Line(std::uint64_t tour, std::int64_t cost) {
    if (lines.size() < limit) {
      lines.push_back({tour, cost});
    } else {
      overflowed = true;
    }
  }
};

// The merger's sink when a part is run again: lines go to the list file.
struct ListSink : RecordSink {
  TextWriter* list = nullptr;
  std::int64_t start = 0;
  void Line(std::uint64_t tour, std::int64_t cost) {
    WriteRecordLine(*list, start + static_cast<std::int64_t>(tour), cost);
  }
};

// What a worker found in one part, before the record ahead of it is known.
struct PartResult {
  bool done = false;
  std::int64_t final_record = kNoRecord;
  std::uint64_t lines_met = 0;
  KeptLinesSink sink;
};

template <class Cost>
class ParallelEnumeration {
 public:
  ParallelEnumeration(Enumeration& e, EnumerationOutput& out, const FastEnumerationOptions& options)
      : e_(e),
        out_(out),
        options_(options),
        m_(WidenCosts<SumOf<Cost>>(e.d, e.n)),
        threads_(WorkerThreads(options.threads)),
        split_(SplitTree(e.n, threads_ == 1 ? options.one_thread_part_tours : 0)),
        results_(threads_ == 1 ? 0 : split_.parts),
        merged_record_(e.record_cost),
        record_(e.record_cost),
        start_counter_(e.tour_counter),
        live_(e.row) {
    for (int c = 1; c <= TextScreen::kColumns; ++c) row_before_[c - 1] = out.screen.at(c, kCounterRow);
    // Parts finished ahead of the merge hold their lines: bound them.
    window_ = std::max<std::uint64_t>(4 * static_cast<std::uint64_t>(threads_), 16);
  }

  ~ParallelEnumeration() { StopWorkers(); }

  void Run() {
    if (threads_ == 1) {
      RunHere();
    } else {
      RunOnWorkers();
    }
    const std::uint64_t tours = split_.parts * split_.size;
    RestoreRowUnderCounter();
    e_.row.Advance(out_.screen, start_counter_, 0, tours, true_records_);
    if (options_.show) options_.show();
    e_.tour_counter = start_counter_ + static_cast<std::int64_t>(tours);
    e_.record_cost = record_;
    if (!true_records_.empty()) e_.record_tour = record_tour_;
  }

 private:
  void RunOnWorkers() {
    for (int i = 0; i < threads_; ++i) workers_.emplace_back([this] { Work(); });
    std::uint64_t merged = 0;
    while (merged < split_.parts) {
      std::vector<PartResult> batch = TakeFinished(merged);
      for (PartResult& r : batch) Merge(merged++, r);
      {
        std::lock_guard lock(mu_);
        merged_ = merged;
        merged_record_ = record_;
      }
      work_cv_.notify_all();
      ShowProgress();
    }
    StopWorkers();
  }

  // One thread: the calling one costs the parts in order, each from the
  // true record before it, and merges each at once; row 24 follows at the
  // pace the workers' merger keeps.
  void RunHere() {
    KeptLinesSink sink;
    SubtreeKernel<KeptLinesSink, Cost> kernel(m_, e_.n, sink, &progress_, nullptr);
    auto last_show = std::chrono::steady_clock::now();
    for (std::uint64_t s = 0; s < split_.parts; ++s) {
      sink = KeptLinesSink{};
      sink.limit = options_.kept_lines;
      kernel.Run(PartStart(e_.p, e_.n, split_, s), split_.root, s * split_.size, record_);
      PartResult r;
      r.final_record = kernel.record();
      r.lines_met = kernel.lines();
      r.sink = std::move(sink);
      Merge(s, r);
      if (options_.between_parts) options_.between_parts();
      if (std::chrono::steady_clock::now() - last_show >= options_.progress_interval) {
        ShowProgress();
        last_show = std::chrono::steady_clock::now();
      }
    }
    ShowProgress();
  }

  // Waits until the next part to merge is done (or the interval passes),
  // then takes every finished part in order from it on.
  std::vector<PartResult> TakeFinished(std::uint64_t merged) {
    std::unique_lock lock(mu_);
    done_cv_.wait_for(lock, options_.progress_interval,
                      [&] { return results_[merged].done || worker_error_ != nullptr; });
    if (worker_error_ != nullptr) std::rethrow_exception(worker_error_);
    std::vector<PartResult> batch;
    for (std::uint64_t s = merged; s < split_.parts && results_[s].done; ++s) {
      batch.push_back(std::move(results_[s]));
      results_[s] = PartResult{};
    }
    return batch;
  }

  void Work() {
    try {
      KeptLinesSink sink;
      SubtreeKernel<KeptLinesSink, Cost> kernel(m_, e_.n, sink, &progress_, &stop_);
      for (;;) {
        std::uint64_t s;
        std::int64_t bound;
        {
          std::unique_lock lock(mu_);
          auto may_start = [&] { return stop_ || next_ >= split_.parts || next_ < merged_ + window_; };
          if (!may_start()) {
            // The window is full: the merger must move it on.
            if (results_[merged_].done) done_cv_.notify_one();
            work_cv_.wait(lock, may_start);
          }
          if (stop_ || next_ >= split_.parts) return;
          s = next_++;
          bound = BoundBefore(s);
        }
        sink = KeptLinesSink{};
        sink.limit = options_.kept_lines;
        kernel.Run(PartStart(e_.p, e_.n, split_, s), split_.root, s * split_.size, bound);
        if (stop_) return;
        std::lock_guard lock(mu_);
        PartResult& r = results_[s];
        r.final_record = kernel.record();
        r.lines_met = kernel.lines();
        r.sink = std::move(sink);
        r.done = true;
        if (MergeIsDue()) done_cv_.notify_one();
      }
    } catch (...) {
      std::lock_guard lock(mu_);
      if (worker_error_ == nullptr) worker_error_ = std::current_exception();
      stop_ = true;
      done_cv_.notify_one();
    }
  }

  // The merger, which otherwise looks in at each progress update, is woken
  // when it can merge and the workers wait for it: the window is full or
  // every part is handed out. Called with mu_ held.
  bool MergeIsDue() const {
    return results_[merged_].done && (next_ >= merged_ + window_ || next_ >= split_.parts);
  }

  // An upper bound of the record before part s, from what is known now:
  // lines above it can never be listed. Called with mu_ held.
  std::int64_t BoundBefore(std::uint64_t s) const {
    std::int64_t bound = merged_record_;
    for (std::uint64_t j = merged_; j < s; ++j) {
      if (results_[j].done) bound = std::min(bound, results_[j].final_record);
    }
    return bound;
  }

  // Decides part s's lines and records now that the record before it is
  // known: its kept lines are a superset of the true ones, since it ran
  // from a record at least as high.
  void Merge(std::uint64_t s, PartResult& r) {
    const std::int64_t before = record_;
    // No tour of the part reaches the record before it: nothing to list.
    if (r.lines_met == 0 || r.final_record > before) return;
    if (r.sink.overflowed) {
      RunAgain(s, before);
      return;
    }
    for (const CostedTour& line : r.sink.lines) {
      if (line.cost <= before) WriteRecordLine(out_.list, start_counter_ + static_cast<std::int64_t>(line.tour), line.cost);
    }
    for (const CostedTour& rec : r.sink.records) {
      if (rec.cost < before) true_records_.push_back(rec);
    }
    if (r.final_record < before) {
      record_ = r.final_record;
      record_tour_ = r.sink.record_tour;
      ShowRecord();
    }
  }

  // Too many lines to keep: the part is run again from the true record,
  // writing its lines straight into the list file.
  void RunAgain(std::uint64_t s, std::int64_t before) {
    ListSink sink;
    sink.list = &out_.list;
    sink.start = start_counter_;
    SubtreeKernel<ListSink, Cost> kernel(m_, e_.n, sink, nullptr, nullptr);
    kernel.Run(PartStart(e_.p, e_.n, split_, s), split_.root, s * split_.size, before);
    true_records_.insert(true_records_.end(), sink.records.begin(), sink.records.end());
    if (kernel.record() < before) {
      record_ = kernel.record();
      record_tour_ = sink.record_tour;
      ShowRecord();
    }
  }

  // While the workers run, row 24 shows the latest count with the record
  // known so far behind it. It may differ from the plain enumeration's row
  // on the way; the row is rebuilt at the end.
  void ShowRecord() {
    shown_ = std::max(shown_, true_records_.back().tour);
    live_.ShowRecord(out_.screen, start_counter_ + static_cast<std::int64_t>(shown_), record_);
  }

  void ShowProgress() {
    const std::uint64_t costed = progress_.load(std::memory_order_relaxed);
    if (costed <= shown_) return;
    shown_ = costed;
    live_.ShowCounter(out_.screen, start_counter_ + static_cast<std::int64_t>(costed));
    if (options_.show) options_.show();
  }

  // Row 24 behind column 9 as it stood before the run, for the rebuild
  // to start from what the plain enumeration started from.
  void RestoreRowUnderCounter() {
    TextScreen& screen = out_.screen;
    const Attribute attribute = screen.attribute();
    screen.GotoXY(kCounterColumn, kCounterRow);
    for (int c = kCounterColumn; c <= TextScreen::kColumns; ++c) {
      screen.SetAttribute(row_before_[c - 1].attr);
      screen.WriteChar(row_before_[c - 1].ch);
    }
    screen.SetAttribute(attribute);
  }

  void StopWorkers() {
    {
      std::lock_guard lock(mu_);
      stop_ = true;
    }
    work_cv_.notify_all();
    for (std::thread& t : workers_) {
      if (t.joinable()) t.join();
    }
    workers_.clear();
  }

  Enumeration& e_;
  EnumerationOutput& out_;
  const FastEnumerationOptions& options_;
  const SumMatrix<SumOf<Cost>> m_;
  const int threads_;
  const TreeSplit split_;
  std::uint64_t window_ = 16;

  std::mutex mu_;
  std::condition_variable work_cv_;  // workers wait for the merge window
  std::condition_variable done_cv_;  // the merger waits for finished parts
  std::vector<PartResult> results_;
  std::uint64_t next_ = 0;           // next part to hand out
  std::uint64_t merged_ = 0;         // parts merged so far
  std::int64_t merged_record_;       // the true record after them
  std::atomic<bool> stop_{false};
  std::exception_ptr worker_error_;
  std::vector<std::thread> workers_;
  std::atomic<std::uint64_t> progress_{0};

  // The merger's own state.
  std::int64_t record_;
  Tour16 record_tour_{};
  std::vector<CostedTour> true_records_;
  const std::int64_t start_counter_;
  std::uint64_t shown_ = 0;  // the tours counted on the live row
  CounterRow live_;
  std::array<Cell, TextScreen::kColumns> row_before_{};
};

}  // namespace

void EnumerateFast(Enumeration& e, EnumerationOutput& out, const FastEnumerationOptions& options) {
  switch (CostWidthFor(e.d, e.n)) {
    case CostWidth::k16:
      ParallelEnumeration<std::int16_t>(e, out, options).Run();
      break;
    case CostWidth::k32:
      ParallelEnumeration<std::int32_t>(e, out, options).Run();
      break;
    case CostWidth::k64:
      ParallelEnumeration<std::int64_t>(e, out, options).Run();
      break;
  }
}

}  // namespace tsp
