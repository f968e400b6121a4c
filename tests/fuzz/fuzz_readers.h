#pragma once
// What each fuzz target does with one input: the reader of one file kind,
// as one program calls it. Refusals (ProgramExit), failed reads (IoError)
// and bad tours are defined outcomes; anything the sanitizers see is a
// finding. The unit tests run the same functions over the seeds and the
// inputs that once failed, so a finding stays mended.
#include <cstddef>
#include <cstdint>

#include "common/coordinates.h"
#include "common/distance_matrix.h"
#include "common/io_error.h"
#include "common/program_exit.h"
#include "common/solutions_file.h"
#include "common/text_reader.h"
#include "common/text_writer.h"
#include "fuzz_file.h"
#include "platform/test_backend.h"

namespace tsp {

// One platform for the whole run: building its screen and framebuffer for
// each input would cost more than the read.
inline Platform& FuzzPlatform() {
  static TestPlatform tp;
  return tp.platform();
}

inline void FuzzMatrix(const MatrixFormat& format, const std::uint8_t* data, std::size_t size) {
  const std::string& path = TheFuzzFile().Hold(data, size);
  try {
    const Problem p = ReadDistanceMatrix(FuzzPlatform(), path, format);
    // Every entry the reader promises is there.
    std::int64_t sum = 0;
    for (int i = 1; i <= p.n; ++i) {
      for (int j = 1; j <= p.n; ++j) sum += p.matrix(i, j);
    }
    (void)sum;
  } catch (const ProgramExit&) {
  } catch (const IoError&) {
  } catch (const RefusedInput&) {
  }
}

// The workbench's echo goes to /dev/null, through one writer for the
// whole run; the viewer reads with graphics already on.
inline void FuzzCoordinates(CoordinateUser user, const std::uint8_t* data, std::size_t size) {
  const std::string& path = TheFuzzFile().Hold(data, size);
  Platform& platform = FuzzPlatform();
  try {
    static TextWriter echo("/dev/null", "list file", TextWriter::Mode::Create);
    if (user == CoordinateUser::Display && !platform.graphics().active()) StartGraphics(platform, false);
    (void)ReadCoordinates(platform, path, user, user == CoordinateUser::Workbench ? &echo : nullptr);
  } catch (const ProgramExit&) {
  } catch (const IoError&) {
  } catch (const RefusedInput&) {
  }
}

// The reads of a solutions file: checked tours one per line (the
// workbench and bbtsp, up to 100 nodes; for a first byte from 100 to 199
// the strict one-line form of the viewer's pictures) and the plain stream
// of the tour viewer (up to 200). The first byte chooses the node count.
inline void FuzzTours(bool checked, const std::uint8_t* data, std::size_t size) {
  if (size == 0) return;
  const int n = 1 + data[0] % (checked ? 100 : 200);
  const bool one_line = checked && data[0] / 100 == 1;
  const std::string& path = TheFuzzFile().Hold(data + 1, size - 1);
  try {
    TextReader in(path, "solutions file");
    Tour t;
    while (!AtEndOfTours(in)) {
      if (!checked) {
        ReadTourStream(in, t, n);
        (void)TourFault(t, n);
        continue;
      }
      try {
        if (one_line) {
          ReadCheckedTourLine(in, t, n);
        } else {
          ReadCheckedTourLineBound(in, t, n);
        }
        (void)TourText(t, n);
      } catch (const BadTour& e) {
        // Every program stops at its first bad tour.
        (void)BadTourMessage(e);
        break;
      }
    }
  } catch (const IoError&) {
  } catch (const RefusedInput&) {
  }
}

inline void FuzzMatrixWorkbench(const std::uint8_t* d, std::size_t s) { FuzzMatrix(kWorkbenchMatrix, d, s); }
inline void FuzzMatrixBbtsp(const std::uint8_t* d, std::size_t s) { FuzzMatrix(kBbtspMatrix, d, s); }
inline void FuzzMatrixEnumerat(const std::uint8_t* d, std::size_t s) { FuzzMatrix(kEnumeratMatrix, d, s); }
inline void FuzzXyWorkbench(const std::uint8_t* d, std::size_t s) { FuzzCoordinates(CoordinateUser::Workbench, d, s); }
inline void FuzzXyDisplay(const std::uint8_t* d, std::size_t s) { FuzzCoordinates(CoordinateUser::Display, d, s); }
inline void FuzzToursChecked(const std::uint8_t* d, std::size_t s) { FuzzTours(true, d, s); }
inline void FuzzToursStream(const std::uint8_t* d, std::size_t s) { FuzzTours(false, d, s); }

// The targets, each with the folder of its seeds and regression inputs.
struct FuzzReader {
  const char* target;
  const char* kind;  // matrix, xy or tours
  void (*run)(const std::uint8_t*, std::size_t);
};
inline constexpr FuzzReader kFuzzReaders[] = {
    {"fuzz_matrix_workbench", "matrix", FuzzMatrixWorkbench},
    {"fuzz_matrix_bbtsp", "matrix", FuzzMatrixBbtsp},
    {"fuzz_matrix_enumerat", "matrix", FuzzMatrixEnumerat},
    {"fuzz_xy_workbench", "xy", FuzzXyWorkbench},
    {"fuzz_xy_display", "xy", FuzzXyDisplay},
    {"fuzz_tours_checked", "tours", FuzzToursChecked},
    {"fuzz_tours_stream", "tours", FuzzToursStream},
};

}  // namespace tsp
